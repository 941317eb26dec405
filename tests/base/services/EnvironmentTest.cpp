/*
 * Tests the service registry through services and a listener that turn each call they receive into
 * a string, so that one comparison covers both what was reported and in which order. The services
 * write into vectors owned by the test, and the listener formats each registry event as kind, name
 * and message. The edge cases share one registry and run in table order: a later case relies on
 * the registrations that earlier ones left behind, so they can't be reordered or run alone.
 */
#include "base/services/Environment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Qor::IService;

// Records every call it receives, in order.
class RecordingService : public Qor::Service::Service {
 public:
  // The log isn't owned and must outlive the service. The answer is what this service returns for
  // every message it receives.
  explicit RecordingService(std::vector<std::string>* log, bool answer = false) : log_(log), answer_(answer) {}
  bool OnServiceMessage(const char* text, IService*) override {
    log_->push_back(std::string("message ") + text);
    return answer_;
  }
  void OnServiceAdded(const char* name, IService*) override { log_->push_back(std::string("added ") + name); }
  void OnServiceRemoved(const char* name, IService*) override { log_->push_back(std::string("removed ") + name); }
  void OnServiceInit() override { log_->push_back("init"); }
  // Reads the registry pointer at the moment of the call, so the log shows whether it was still
  // set while the service was leaving.
  void OnServiceExit() override { log_->push_back(environment ? "exit with registry" : "exit without registry"); }
  Qor::IEnvironment* Registry() const { return environment; }

 private:
  std::vector<std::string>* log_;
  bool answer_;
};

struct ListenerLog {
  std::vector<std::string> calls;
  // An event without a message keeps the separating blank at its end, as in "1 A ".
  void OnEvent(int kind, const char* name, const char* message, IService*) {
    calls.push_back(std::to_string(kind) + " " + name + " " + message);
  }
};

TEST(Environment, RegisterTellsEarlierServicesOnlyAndListeners) {
  Qor::Service::Environment env;
  std::vector<std::string> a, b;
  RecordingService serviceA(&a), serviceB(&b);
  ListenerLog listener;
  env.AddListener(Qor::MakeDelegate(&listener, &ListenerLog::OnEvent));

  env.SetService("A", &serviceA);
  env.SetService("B", &serviceB);

  // A hears of B because it was there first. B hears neither of A, which it could look up, nor of
  // itself.
  EXPECT_EQ(a, (std::vector<std::string>{"init", "added B"}));
  EXPECT_EQ(b, (std::vector<std::string>{"init"}));
  EXPECT_EQ(serviceB.Registry(), &env);
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"1 A ", "1 B "}));

  env.RemoveService("A");
  // The exit call comes while the registry pointer is still set; only afterwards is it cleared,
  // which the next check shows.
  EXPECT_EQ(a.back(), "exit with registry");
  EXPECT_EQ(serviceA.Registry(), nullptr);
  EXPECT_EQ(b.back(), "removed A");
  EXPECT_EQ(env.GetService("A"), nullptr);
  EXPECT_EQ(listener.calls.back(), "2 A ");
}

TEST(Environment, EdgeCases) {
  Qor::Service::Environment env;
  std::vector<std::string> log, outsiderLog;
  RecordingService target(&log, true), outsider(&outsiderLog);
  ListenerLog listener;
  auto delegate = Qor::MakeDelegate(&listener, &ListenerLog::OnEvent);

  // The lambdas capture by reference, so they see the registry and the logs as they are when the
  // case runs, not when the table is built.
  struct Case {
    const char* what;
    std::function<void()> act;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"an unregistered sender's text begins with the point",
       [&] { env.SetService("T", &target); env.NotifyService("T", "Hello", &outsider); },
       [&] { EXPECT_EQ(log.back(), "message .Hello"); }},
      {"a registered sender's text carries its name",
       [&] { env.SetService("Out", &outsider); env.NotifyService("T", "Hi", &outsider); },
       [&] { EXPECT_EQ(log.back(), "message Out.Hi"); }},
      {"a null service is stored, refused again and not announced",
       [&] { env.SetService("Null", nullptr); env.SetService("Null", &outsider); env.SetService("Z", &target); },
       [&] {
         // The null pointer occupies the name, so the second registration under it is refused and
         // outsider is still known as "Out".
         EXPECT_EQ(env.GetService("Null"), nullptr);
         EXPECT_STREQ(env.GetServiceName(&outsider), "Out");
       }},
      {"a listener added twice is called once",
       [&] { env.AddListener(delegate); env.AddListener(delegate); env.NotifyService("T", "M", nullptr); },
       [&] { EXPECT_EQ(listener.calls, (std::vector<std::string>{"3 T M"})); }},
      {"the target's answer comes back and listeners run after it, also on false",
       [&] { listener.calls.clear(); EXPECT_FALSE(env.NotifyService("Out", "Q", &target)); },
       [&] {
         // By now target is registered both as "T" and as "Z"; the message carries "T".
         EXPECT_EQ(outsiderLog.back(), "message T.Q");
         EXPECT_EQ(listener.calls, (std::vector<std::string>{"3 Out Q"}));
       }},
      {"an unknown target answers false and calls no listener",
       [&] { listener.calls.clear(); EXPECT_FALSE(env.NotifyService("Nobody", "M", &target)); },
       [&] { EXPECT_TRUE(listener.calls.empty()); }},
      {"a service's own send goes through its registry",
       [&] { EXPECT_TRUE(outsider.SendServiceMessage("T", "Ping")); },
       [&] { EXPECT_EQ(log.back(), "message Out.Ping"); }},
      {"removing an unknown name does nothing",
       [&] { listener.calls.clear(); env.RemoveService("Nobody"); },
       [&] { EXPECT_TRUE(listener.calls.empty()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    c.check();
  }
  // One removal is enough although the delegate was added twice. The last case cleared the calls,
  // so a size of zero means that the message below no longer reached the listener.
  env.RemoveListener(delegate);
  env.NotifyService("T", "M", nullptr);
  EXPECT_EQ(listener.calls.size(), 0u);
}

TEST(Environment, GlobalRegistryIsOneObject) { EXPECT_EQ(Qor::GetEnvironment(), Qor::GetEnvironment()); }

}  // namespace
