/*
 * Covers two ways of distributing events: EventProducer with listener objects, and EventHandler
 * with delegates to methods. Both can deliver at once or hold events back, and both must cope with
 * callbacks that change the list being walked. EventProducer keeps posted events in a queue per
 * listener, while EventHandler works through one queue event by event. The tests log each call and
 * compare the sequence; the cases with list changes are tables that run on fresh objects.
 */
#include "base/events/Events.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Qor::EventListener;
using Qor::EventProducer;

// A listener whose reaction to an event is set by the test.
class ScriptedListener : public EventListener<int> {
 public:
  ScriptedListener(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  std::function<bool(int)> onEvent = [](int) { return false; };
  // Logs before calling onEvent, so nested deliveries show up after the call that caused them. The
  // value returned is the "handled" answer to the producer.
  bool ProcessEvent(const int& e) override {
    log_->push_back(name_ + ":" + std::to_string(e));
    return onEvent(e);
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

// Kept free of the test framework so that a table case can create its own; Fixture adds it to a
// test class. AddAll fixes the order a, b, c on which the expected logs depend.
struct World {
  std::vector<std::string> log;
  EventProducer<int> producer;
  ScriptedListener a{"a", &log}, b{"b", &log}, c{"c", &log};
  void AddAll() {
    producer.AddListener(&a);
    producer.AddListener(&b);
    producer.AddListener(&c);
  }
};

struct Fixture : ::testing::Test, World {};

// One listener that returns true makes SendEvent return true, but does not stop an event sent
// directly: c still gets 7 after b has handled it.
TEST_F(Fixture, SendReachesEveryListenerAndReportsHandled) {
  EXPECT_FALSE(producer.SendEvent(1));  // no listeners
  AddAll();
  producer.AddListener(&a);  // already listed: nothing
  b.onEvent = [](int) { return true; };
  EXPECT_TRUE(producer.SendEvent(7));
  EXPECT_EQ(log, (std::vector<std::string>{"a:7", "b:7", "c:7"}));
}

TEST_F(Fixture, ListChangesDuringDelivery) {
  // arrange prepares the listeners, first is the log expected from event 1, and second the log
  // from event 2 with the changed list.
  struct Case {
    const char* what;
    std::function<void(World&)> arrange;
    std::vector<std::string> first, second;
  };
  const std::vector<Case> cases = {
      {"a listener removing itself is gone for the rest and the next event",
       [](World& f) { f.b.onEvent = [&f](int) { f.producer.RemoveListener(&f.b); return false; }; },
       {"a:1", "b:1", "c:1"}, {"a:2", "c:2"}},
      {"a listener removed by an earlier one is not called after its removal",
       [](World& f) { f.a.onEvent = [&f](int) { f.producer.RemoveListener(&f.c); return false; }; },
       {"a:1", "b:1"}, {"a:2", "b:2"}},
      {"remove-all ends the delivery after the current listener and empties the list",
       [](World& f) { f.a.onEvent = [&f](int) { f.producer.RemoveAllListeners(); return false; }; },
       {"a:1"}, {}},
      {"a listener added during a delivery first receives the next event",
       [](World& f) {
         // c has to leave the list first so that adding it during event 1 is a real change. Adding
         // it again during event 2 has no effect.
         f.producer.RemoveListener(&f.c);
         f.a.onEvent = [&f](int) { f.producer.AddListener(&f.c); return false; };
       },
       {"a:1", "b:1"}, {"a:2", "b:2", "c:2"}},
      {"a nested send on the same producer does not disturb the outer walk",
       [](World& f) {
         // The check for 1 stops the recursion, since a also receives the nested event 10. The
         // order is a:1, then a:10 and c:10 without the removed b, and then the outer walk goes on
         // with c:1.
         f.a.onEvent = [&f](int e) {
           if (e == 1) { f.producer.RemoveListener(&f.b); f.producer.SendEvent(10); }
           return false;
         };
       },
       {"a:1", "a:10", "c:10", "c:1"}, {"a:2", "c:2"}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    // A new World for each case, so list changes do not carry over; the fixture's own members are
    // not used here.
    World f;
    f.AddAll();
    tc.arrange(f);
    f.producer.SendEvent(1);
    EXPECT_EQ(f.log, tc.first);
    f.log.clear();
    f.producer.SendEvent(2);
    EXPECT_EQ(f.log, tc.second);
  }
}

// Posting puts the event into the queue of each listener, and SendEvent passes by what is waiting
// there. ProcessQueues empties one listener's queue after the other. A handled event stops only
// that listener's queue: b ends after 3 and keeps 4, while a and c get 1, 3 and 4.
TEST_F(Fixture, PostedEventsWaitForProcessQueuesAndStopAfterHandled) {
  AddAll();
  producer.PostEvent(1);
  producer.SendEvent(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2", "c:2"}));
  log.clear();
  producer.PostEvent(3);
  producer.PostEvent(4);
  b.onEvent = [](int e) { return e == 3; };
  producer.ProcessQueues();
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:3", "a:4", "b:1", "b:3", "c:1", "c:3", "c:4"}));
  EXPECT_EQ(b.QueuedCount(), 1u);
}

// Other stores the negated value, so one vector shows which of the two methods was called.
struct HandlerTarget {
  std::vector<int> seen;
  void On(const int& e) { seen.push_back(e); }
  void Other(const int& e) { seen.push_back(-e); }
};

TEST(EventHandler, DelegatesAreCalledInOrderAndCompareByObjectAndMethod) {
  Qor::EventHandler<int> handler;
  HandlerTarget t1, t2;
  handler.AddHandler(Qor::MakeDelegate(&t1, &HandlerTarget::On));
  handler.AddHandler(Qor::MakeDelegate(&t1, &HandlerTarget::On));  // equal: once
  handler.AddHandler(Qor::MakeDelegate(&t1, &HandlerTarget::Other));
  handler.AddHandler(Qor::MakeDelegate(&t2, &HandlerTarget::On));
  // Returns false although three delegates were called; these methods return nothing that could
  // report the event as handled.
  EXPECT_FALSE(handler.SendEvent(3));
  EXPECT_EQ(t1.seen, (std::vector<int>{3, -3}));
  EXPECT_EQ(t2.seen, (std::vector<int>{3}));

  handler.QueueEvent(4);
  handler.QueueEvent(5);
  // The removal comes after queueing but before processing, so it applies to the waiting events:
  // no -4 or -5 appears.
  handler.RemoveHandler(Qor::MakeDelegate(&t1, &HandlerTarget::Other));
  handler.ProcessQueuedEvents();
  EXPECT_EQ(t1.seen, (std::vector<int>{3, -3, 4, 5}));
  handler.ProcessQueuedEvents();  // the queue is empty afterwards
  EXPECT_EQ(t2.seen, (std::vector<int>{3, 4, 5}));
}

// A handler list whose handlers change it while a queue of two events is processed.
struct ChangingHandlers {
  Qor::EventHandler<int> handler;
  HandlerTarget early, late;
  // Builds a new delegate on each call. Removing a handler this way works because delegates are
  // equal when object and method are equal.
  Qor::EventHandler<int>::Handler Early() { return Qor::MakeDelegate(&early, &HandlerTarget::On); }
  Qor::EventHandler<int>::Handler Late() { return Qor::MakeDelegate(&late, &HandlerTarget::On); }
  // Runs change once, from inside the first event's delivery (after early saw it).
  void OnFirst(const int& e) {
    if (e == 1 && change) change(*this);
  }
  std::function<void(ChangingHandlers&)> change;
};

// Additions wait for the next pass, removals take effect at the next event. In the last case the
// removal also takes out OnFirst, and late, added straight afterwards, still does not see event 2
// but only 3.
TEST(EventHandler, ChangesDuringAQueuedPassWaitForTheNextPass) {
  struct Case {
    const char* what;
    std::function<void(ChangingHandlers&)> change;
    std::vector<int> earlySeen, lateSeen;
  };
  const std::vector<Case> cases = {
      {"a handler added during event 1 of 2 receives neither, only the next pass",
       [](ChangingHandlers& h) { h.handler.AddHandler(h.Late()); }, {1, 2, 3}, {3}},
      {"a handler removed during event 1 of 2 is not called for event 2",
       [](ChangingHandlers& h) { h.handler.RemoveHandler(h.Early()); }, {1}, {}},
      {"remove-all during event 1 of 2 calls nobody for event 2",
       [](ChangingHandlers& h) {
         h.handler.RemoveAllHandlers();
         h.handler.AddHandler(h.Late());
       },
       {1}, {3}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    ChangingHandlers h;
    h.change = tc.change;
    h.handler.AddHandler(h.Early());
    // Registered after early, so early has already received event 1 when the change runs. That is
    // why its list starts with 1 even in the cases that remove it.
    h.handler.AddHandler(Qor::MakeDelegate(&h, &ChangingHandlers::OnFirst));
    h.handler.QueueEvent(1);
    h.handler.QueueEvent(2);
    h.handler.ProcessQueuedEvents();
    h.handler.QueueEvent(3);
    h.handler.ProcessQueuedEvents();
    EXPECT_EQ(h.early.seen, tc.earlySeen);
    EXPECT_EQ(h.late.seen, tc.lateSeen);
  }
}

}  // namespace
