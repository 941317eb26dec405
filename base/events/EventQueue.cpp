/*
 * Maps event names to numeric ids and hands events to listeners, either at once through SendEvent
 * or collected through PostEvent until ProcessQueue runs. The overloads taking a name look up the
 * id and forward to the one taking a finished event. While ProcessQueue walks its lists,
 * delivering_ diverts new events to lateQueue_ and listener changes to pendingAdds_ and
 * pendingRemovals_; all of them are merged when the walk ends. The queue is also its own listener,
 * so its two control events can add and remove listeners.
 */
#include "base/events/EventQueue.h"

#include <algorithm>
#include <vector>

#include "base/log/DebugLog.h"

namespace Qor {

namespace {

tGlobalEvent MakeEvent(int id, const char* text, EventParam p1, EventParam p2, EventParam p3, EventParam p4) {
  tGlobalEvent event;
  event.id = id;
  // A std::string must not be built from a null pointer.
  event.text = text ? text : "";
  event.param1 = p1;
  event.param2 = p2;
  event.param3 = p3;
  event.param4 = p4;
  return event;
}

}  // namespace

EventQueue* GetEventQueue() {
  static EventQueue queue;
  return &queue;
}

EventQueue::EventQueue() {
  addListenerId_ = RegisterEvent("Queue.AddListener");
  removeListenerId_ = RegisterEvent("Queue.RemoveListener");
  // Being first in the list, the queue sees a whole batch before the other listeners. A posted
  // "Queue.RemoveListener" therefore keeps its target from getting even the events posted before
  // it.
  AddListener(this);
}

EventQueue::~EventQueue() {
  // The queue's own two names go first, so that what is left was registered by others.
  UnregisterEvent(addListenerId_);
  UnregisterEvent(removeListenerId_);
  if (!names_.empty()) {
    DebugLogF("EventQueue %d Events not unregistered!", static_cast<int>(names_.size()));
    for (const auto& entry : names_) DebugLogF("Event %s", entry.first.c_str());
  }
}

// Registering a known name returns its existing id. There is no use count, so a single
// UnregisterEvent drops the name for everyone. Ids start at 1 and are not reused: a name
// registered anew gets a higher one.
int EventQueue::RegisterEvent(const char* name) {
  auto found = names_.find(HeapString(name));
  if (found != names_.end()) return found->second;
  names_.emplace(HeapString(name), ++counter_);
  return counter_;
}

void EventQueue::UnregisterEvent(int id) {
  auto found = std::find_if(names_.begin(), names_.end(), [id](const auto& entry) { return entry.second == id; });
  if (found != names_.end()) names_.erase(found);
}

int EventQueue::GetEventId(const char* name) {
  auto found = names_.find(HeapString(name));
  return found == names_.end() ? -1 : found->second;
}

void EventQueue::AddListener(IGlobalEventListener* listener) {
  if (!listener) return;
  bool listed = std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
  if (delivering_) {
    if (pendingRemovals_.erase(listener)) {
      // Removed and added again within one delivery: it stays.
      listener->removed = false;
      return;
    }
    if (listed || std::find(pendingAdds_.begin(), pendingAdds_.end(), listener) != pendingAdds_.end()) return;
    listener->removed = false;
    pendingAdds_.push_back(listener);
    changed_ = true;
  } else if (!listed) {
    listener->removed = false;
    listeners_.push_back(listener);
  }
}

void EventQueue::RemoveListener(IGlobalEventListener* listener) {
  if (!listener) return;
  if (delivering_) {
    auto pending = std::find(pendingAdds_.begin(), pendingAdds_.end(), listener);
    if (pending != pendingAdds_.end()) pendingAdds_.erase(pending);
    // The entry stays in listeners_ until the pass ends; this flag makes SendEvent skip it until
    // then.
    listener->removed = true;
    changed_ = true;
    pendingRemovals_.insert(listener);
  } else {
    listeners_.remove(listener);
  }
}

void EventQueue::PostEvent(const char* name, EventParam p1, EventParam p2, EventParam p3, EventParam p4) {
  int id = GetEventId(name);
  // An unknown name is dropped silently here, whereas the overload with text logs it.
  if (id >= 0) PostEvent(MakeEvent(id, nullptr, p1, p2, p3, p4));
}

void EventQueue::PostEvent(const char* name, const char* text, EventParam p1, EventParam p2, EventParam p3,
                           EventParam p4) {
  int id = GetEventId(name);
  if (id < 0) {
    DebugLogF("Event %s not found (%d Events registered)", name, static_cast<int>(names_.size()));
    return;
  }
  PostEvent(MakeEvent(id, text, p1, p2, p3, p4));
}

void EventQueue::PostEvent(const char* name, const tGlobalEvent& event) {
  int id = GetEventId(name);
  if (id < 0) return;
  tGlobalEvent copy = event;
  copy.id = id;
  PostEvent(copy);
}

// An event posted from a listener during a pass waits for the next ProcessQueue, so a listener
// that keeps posting cannot prolong the current one.
void EventQueue::PostEvent(const tGlobalEvent& event) {
  (delivering_ ? lateQueue_ : queue_).push_back(event);
}

void EventQueue::SendEvent(const char* name, const tGlobalEvent& event) {
  int id = GetEventId(name);
  if (id < 0) return;
  tGlobalEvent copy = event;
  copy.id = id;
  SendEvent(copy);
}

void EventQueue::SendEvent(const char* name, const char* text, EventParam p1, EventParam p2, EventParam p3,
                           EventParam p4) {
  int id = GetEventId(name);
  if (id >= 0) SendEvent(MakeEvent(id, text, p1, p2, p3, p4));
}

void EventQueue::SendEvent(const tGlobalEvent& event) {
  // Walk a snapshot, so that listeners may change the list; one removed meanwhile
  // gets nothing more.
  const std::vector<IGlobalEventListener*> current(listeners_.begin(), listeners_.end());
  for (IGlobalEventListener* listener : current) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) continue;
    if (!listener->removed) listener->OnGlobalEvent(event);
  }
}

// With listeners A and B and events 1 and 2 the order is A1, A2, B1, B2: each listener gets the
// whole batch before the next one starts.
void EventQueue::ProcessQueue() {
  delivering_ = true;
  for (IGlobalEventListener* listener : listeners_) {
    if (pendingRemovals_.count(listener)) continue;
    for (const tGlobalEvent& event : queue_) {
      listener->OnGlobalEvent(event);
      // Ends the batch for a listener that was removed by its own handling of an event or by
      // something that handling called.
      if (changed_ && pendingRemovals_.count(listener)) break;
    }
  }
  queue_.clear();
  // queue_ is empty by now, so the late events keep their posting order and open the next batch.
  queue_.splice(queue_.end(), lateQueue_);
  listeners_.splice(listeners_.end(), pendingAdds_);
  for (IGlobalEventListener* listener : pendingRemovals_) listeners_.remove(listener);
  pendingRemovals_.clear();
  delivering_ = false;
  changed_ = false;
}

void EventQueue::OnGlobalEvent(const tGlobalEvent& event) {
  // param1 must hold the address of the IGlobalEventListener part; with several base classes that
  // can differ from the object's own address. Zero becomes null, which both calls ignore.
  auto* listener = reinterpret_cast<IGlobalEventListener*>(event.param1);
  if (event.id == addListenerId_) AddListener(listener);
  else if (event.id == removeListenerId_) RemoveListener(listener);
}

}  // namespace Qor
