/*
 * Exercises a chain of named message handlers that ends in a default procedure. Dispatch starts at
 * the front, and each handler either returns its own result or passes the message on with
 * Callnext, whose result travels back up. Handlers and default procedure append to one shared log,
 * which the fixture clears before each test, so the tests can compare the exact path of a message.
 */
#include "engine/window/SubclassManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Korvo::MessageResult;
using Korvo::SubclassManager;
using Korvo::WindowHandle;

std::vector<std::string> calls;

// The result carries the message number, so 1005 shows that message 5 got here and that its result
// came back through the chain.
MessageResult DefaultProcedure(void*, WindowHandle, unsigned message, std::uintptr_t, std::intptr_t) {
  calls.push_back("default");
  return 1000 + message;
}

struct Handler {
  std::string name;
  SubclassManager* chain;
  bool passOn = true;
  bool removeSelf = false;
  static MessageResult Call(void* data, WindowHandle w, unsigned m, std::uintptr_t wp, std::intptr_t lp) {
    auto* self = static_cast<Handler*>(data);
    calls.push_back(self->name);
    // Removal comes before Callnext on purpose: the walk must still find the next handler from an
    // entry that has just been removed.
    if (self->removeSelf) self->chain->RemoveHandler(self->name.c_str());
    return self->passOn ? self->chain->Callnext(w, m, wp, lp) : 7;
  }
};

struct SubclassTest : ::testing::Test {
  SubclassManager chain{DefaultProcedure};
  Handler first{"first", &chain}, second{"second", &chain};
  void SetUp() override {
    calls.clear();
    chain.AddHandler("second", &second, Handler::Call);
    chain.AddHandler("first", &first, Handler::Call);  // new handlers go to the front
  }
};

TEST_F(SubclassTest, MessagesWalkTheChainToTheDefaultProcedure) {
  EXPECT_EQ(chain.Dispatch(nullptr, 5, 0, 0), 1005);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "default"}));
  calls.clear();
  second.passOn = false;
  EXPECT_EQ(chain.Dispatch(nullptr, 5, 0, 0), 7);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SubclassTest, EmptyChainUsesTheDefaultProcedure) {
  SubclassManager empty(DefaultProcedure);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.Dispatch(nullptr, 1, 0, 0), 1001);
  EXPECT_EQ(empty.Callnext(nullptr, 1, 0, 0), 0);  // outside a dispatch: logged, 0
}

TEST_F(SubclassTest, HandlerRemovingItselfStaysUntilTheDispatchEnds) {
  first.removeSelf = true;
  chain.Dispatch(nullptr, 5, 0, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "default"}));
  calls.clear();
  chain.Dispatch(nullptr, 5, 0, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "default"}));
}

TEST_F(SubclassTest, AddingUnderAnExistingNameKeepsItsPlace) {
  Handler replacement{"replacement", &chain};
  // The entry is found by its registered name, "second"; the handler's own name only shows up in
  // the log.
  chain.AddHandler("second", &replacement, Handler::Call);
  chain.Dispatch(nullptr, 5, 0, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "replacement", "default"}));
}

TEST_F(SubclassTest, NestedDispatchFromAHandler) {
  struct Nester {
    SubclassManager* chain;
    int depth = 0;
    static MessageResult Call(void* data, WindowHandle w, unsigned m, std::uintptr_t wp, std::intptr_t lp) {
      auto* self = static_cast<Nester*>(data);
      calls.push_back("nester");
      // Only the first call nests, otherwise the recursion would never end. The inner walk carries
      // message 6 and its result, 1006, is dropped.
      if (self->depth++ == 0) self->chain->Dispatch(w, m + 1, wp, lp);
      // The outer walk must resume at its own place after the inner one has run to the end, so
      // "first", "second" and "default" are logged twice and the outer result is still 1005.
      return self->chain->Callnext(w, m, wp, lp);
    }
  } nester{&chain};
  chain.AddHandler("nester", &nester, Nester::Call);
  EXPECT_EQ(chain.Dispatch(nullptr, 5, 0, 0), 1005);
  EXPECT_EQ(calls, (std::vector<std::string>{"nester", "nester", "first", "second", "default", "first", "second",
                                             "default"}));
}

}  // namespace
