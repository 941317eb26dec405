/*
 * Checks in which order, and in which pass, EventQueue hands global events to its listeners, and
 * what happens when listeners or events are added in the middle of a delivery. Recorder objects
 * write a line per received event into one shared log, and the tests compare that log with the
 * expected sequence. PostEvent stores an event until ProcessQueue runs, while SendEvent delivers
 * at once. An event name must be registered before events of that name are delivered.
 */
#include "base/events/EventQueue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Qor::EventQueue;
using Qor::tGlobalEvent;

// Writes "name:id", with "/text" added when there is a text, and then runs react. The entry is
// made first, so it stands before anything that react causes.
class Recorder : public Qor::IGlobalEventListener {
 public:
  Recorder(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  std::function<void(const tGlobalEvent&)> react = [](const tGlobalEvent&) {};
  void OnGlobalEvent(const tGlobalEvent& e) override {
    log_->push_back(name_ + ":" + std::to_string(e.id) + (e.text.empty() ? "" : "/" + e.text));
    react(e);
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

// The queue registers two events of its own, so the first free id is 3. Registering a name again
// returns its id, and one UnregisterEvent call ends both registrations. "A" then gets 5 and not
// its old 3, so a stored id cannot come to mean another event.
TEST(EventQueue, IdsStartAfterTheQueuesOwnAndAreNeverReused) {
  EventQueue queue;
  EXPECT_EQ(queue.GetEventId("Queue.AddListener"), 1);
  EXPECT_EQ(queue.GetEventId("Queue.RemoveListener"), 2);
  EXPECT_EQ(queue.RegisterEvent("A"), 3);
  EXPECT_EQ(queue.RegisterEvent("A"), 3);
  queue.UnregisterEvent(3);
  EXPECT_EQ(queue.GetEventId("A"), -1);
  EXPECT_EQ(queue.RegisterEvent("B"), 4);
  EXPECT_EQ(queue.RegisterEvent("A"), 5);
  queue.UnregisterEvent(4);
  queue.UnregisterEvent(5);
}

// SetUp registers "E", which gets id 3 and explains the ":3" in the expected logs. Only first and
// second are listed at the start; third is there for tests that add it.
struct QueueFixture : ::testing::Test {
  EventQueue queue;
  std::vector<std::string> log;
  Recorder first{"first", &log}, second{"second", &log}, third{"third", &log};
  int e = 0;
  void SetUp() override {
    e = queue.RegisterEvent("E");
    queue.AddListener(&first);
    queue.AddListener(&second);
  }
  void TearDown() override { queue.UnregisterEvent(e); }
  std::string Id(int n) { return std::to_string(n); }
};

// The first listener receives the whole batch before the second receives anything, so the events
// are not interleaved between listeners.
TEST_F(QueueFixture, DeliveryIsListenerMajorInPostingOrder) {
  queue.PostEvent("E", "one", 0, 0, 0, 0);
  queue.PostEvent("E", "two", 0, 0, 0, 0);
  queue.PostEvent("Unknown", 1, 2, 3, 4);  // ignored
  EXPECT_TRUE(log.empty());
  queue.ProcessQueue();
  EXPECT_EQ(log, (std::vector<std::string>{"first:3/one", "first:3/two", "second:3/one", "second:3/two"}));
}

// Without this rule a listener that answers each event with a new one would keep a single pass
// running without end.
TEST_F(QueueFixture, EventPostedDuringDeliveryWaitsForTheNextPass) {
  first.react = [&](const tGlobalEvent& ev) {
    if (ev.text == "ping") queue.PostEvent("E", "pong", 0, 0, 0, 0);
  };
  queue.PostEvent("E", "ping", 0, 0, 0, 0);
  queue.ProcessQueue();
  EXPECT_EQ(log, (std::vector<std::string>{"first:3/ping", "second:3/ping"}));
  log.clear();
  queue.ProcessQueue();
  EXPECT_EQ(log, (std::vector<std::string>{"first:3/pong", "second:3/pong"}));
}

// A removal acts at once: first gets "a" but not "b" or "c". An added listener waits for the next
// pass, so late misses "d" and receives "e".
TEST_F(QueueFixture, ListenerChangesDuringDelivery) {
  queue.AddListener(&third);
  first.react = [&](const tGlobalEvent&) {
    queue.RemoveListener(&first);
    queue.AddListener(&third);  // already listed: nothing
  };
  for (const char* t : {"a", "b", "c"}) queue.PostEvent("E", t, 0, 0, 0, 0);
  queue.ProcessQueue();
  EXPECT_EQ(log, (std::vector<std::string>{"first:3/a", "second:3/a", "second:3/b", "second:3/c", "third:3/a",
                                           "third:3/b", "third:3/c"}));
  log.clear();
  Recorder late("late", &log);
  second.react = [&](const tGlobalEvent&) { queue.AddListener(&late); };
  queue.PostEvent("E", "d", 0, 0, 0, 0);
  queue.ProcessQueue();
  EXPECT_EQ(log, (std::vector<std::string>{"second:3/d", "third:3/d"}));
  log.clear();
  second.react = [](const tGlobalEvent&) {};
  queue.PostEvent("E", "e", 0, 0, 0, 0);
  queue.ProcessQueue();
  EXPECT_EQ(log, (std::vector<std::string>{"second:3/e", "third:3/e", "late:3/e"}));
  // late is a local object, destroyed before the fixture's queue, which would otherwise keep a
  // pointer to it.
  queue.RemoveListener(&late);
}

TEST_F(QueueFixture, QueueEventsAddAndRemoveListenersByAddress) {
  queue.PostEvent("Queue.RemoveListener", reinterpret_cast<Qor::EventParam>(&first), 0, 0, 0);
  queue.PostEvent("Queue.AddListener", reinterpret_cast<Qor::EventParam>(&third), 0, 0, 0);
  // third is added during this pass and so records neither event; it first appears in the send
  // below.
  queue.ProcessQueue();
  // The queue handles them as the first listener: "first" is gone before it would see them.
  EXPECT_EQ(log, (std::vector<std::string>{"second:2", "second:1"}));
  log.clear();
  queue.SendEvent("E", "now", 0, 0, 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"second:3/now", "third:3/now"}));
}

// Here first removes second before its turn, so second must not be called. The event is passed in
// without an id, and the recorded 3 shows that it comes from the name.
TEST_F(QueueFixture, SentEventsArriveAtOnceAndSurviveListChanges) {
  first.react = [&](const tGlobalEvent&) { queue.RemoveListener(&second); };
  tGlobalEvent event;
  event.param1 = static_cast<Qor::EventParam>(INTPTR_MAX);
  queue.SendEvent("E", event);
  EXPECT_EQ(log, (std::vector<std::string>{"first:3"}));
}

}  // namespace
