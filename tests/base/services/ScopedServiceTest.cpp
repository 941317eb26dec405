/*
 * Tests that a scoped registration gives its name back when it is released or destroyed, but only
 * while its own service still holds that name. The fixture's listener is attached before each test
 * starts and keeps registrations and removals in one sequence, which shows superfluous removals as
 * well as a wrong order.
 */
#include "base/services/ScopedService.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/services/Environment.h"

namespace {

using Qor::Service::ScopedService;

// The registry's registrations and removals, as "+name" and "-name".
struct Changes {
  std::vector<std::string> seen;
  void OnEvent(int kind, const char* name, const char*, Qor::IService*) {
    // Events of other kinds, such as messages, leave no entry.
    if (kind == Qor::ServiceRegistered) seen.push_back(std::string("+") + name);
    if (kind == Qor::ServiceRemoved) seen.push_back(std::string("-") + name);
  }
};

struct ScopedServices : ::testing::Test {
  // The members are already constructed when this body runs, although they are declared below it.
  ScopedServices() { env.AddListener(Qor::MakeDelegate(&changes, &Changes::OnEvent)); }
  Qor::Service::Environment env;
  Changes changes;
  Qor::Service::Service mine, other;
};

TEST_F(ScopedServices, RemovesItsRegistrationOnceWhenReleasedOrDestroyed) {
  {
    ScopedService scoped("A", &mine, &env);
    EXPECT_EQ(env.GetService("A"), &mine);
    EXPECT_TRUE(scoped.IsRegistered());
  }
  EXPECT_EQ(env.GetService("A"), nullptr);

  ScopedService scoped("A", &mine, &env);
  scoped.Release();
  EXPECT_FALSE(scoped.IsRegistered());
  // The name is free again: a new owner's registration outlives the old scope.
  env.SetService("A", &other);
  scoped.Release();
  EXPECT_EQ(env.GetService("A"), &other);
  // Two scoped registrations and their removals give the first four entries, the new owner the
  // fifth. The second release adds nothing.
  EXPECT_EQ(changes.seen, (std::vector<std::string>{"+A", "-A", "+A", "-A", "+A"}));
}

TEST_F(ScopedServices, LeavesANameThatAnotherObjectHolds) {
  struct Case {
    const char* name;
    // The first function runs before the scoped registration is attempted, the second while it
    // exists.
    std::function<void(Qor::Service::Environment&, Qor::IService*)> before, during;
  };
  const Case cases[] = {
      {"held before the registration", [](auto& env, auto* other) { env.SetService("A", other); },
       [](auto&, auto*) {}},
      {"taken over while registered",
       [](auto&, auto*) {},
       [](auto& env, auto* other) {
         env.RemoveService("A");
         env.SetService("A", other);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.before(env, &other);
    {
      ScopedService scoped("A", &mine, &env);
      c.during(env, &other);
      // Covers a refused registration as well as one whose name has since passed to another
      // service.
      EXPECT_FALSE(scoped.IsRegistered());
    }
    EXPECT_EQ(env.GetService("A"), &other);
    // Both cases use the same registry, so the name must be free before the next one starts.
    env.RemoveService("A");
  }
}

TEST_F(ScopedServices, RegistrationsEndInTheOrderTheyWereMade) {
  {
    Qor::Service::ServiceRegistrations registrations;
    registrations.Add("B", &mine, &env);
    registrations.Add("A", &other, &env);
    registrations.Add("C", &mine, &env);
  }
  // Removal runs first in, first out, not in the reverse order in which C++ destroys local
  // objects. The names are added out of alphabetical order, so sorted removal would fail too.
  EXPECT_EQ(changes.seen, (std::vector<std::string>{"+B", "+A", "+C", "-B", "-A", "-C"}));
}

}  // namespace
