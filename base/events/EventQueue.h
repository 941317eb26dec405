/*
 * Declares the event record, the listener interface, the abstract queue service and its one
 * implementation here. Callers register a name, keep the id and compare it with the id of the
 * events they receive. Listeners are held as plain pointers and not owned, so each must be removed
 * before it is destroyed. The two delivery flags and the pending lists belong together: they keep
 * listeners_ and queue_ unchanged while ProcessQueue iterates over them.
 */
#pragma once
// The global queue of named events: posted events are delivered once per frame by
// ProcessQueue, listener by listener; sent events are delivered at once.

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>

#include "base/memory/ProcessHeapAllocator.h"
#include "base/plugin_border/Service.h"

namespace Qor {

// Parameters are pointer-wide: param1 may carry an object's address.
using EventParam = std::intptr_t;

struct tGlobalEvent {
  // The overloads taking a name overwrite this in their own copy. Registered ids start at 1, so 0
  // matches none.
  int id = 0;
  EventParam param1 = 0;
  EventParam param2 = 0;
  EventParam param3 = 0;
  EventParam param4 = 0;
  std::string text;
  std::map<std::string, std::string> params;
};

class IGlobalEventListener {
 public:
  virtual ~IGlobalEventListener() = default;
  virtual void OnGlobalEvent(const tGlobalEvent& event) = 0;

  // Maintained by the queue: set when a removal has to wait for the end of a pass, cleared when
  // the listener is added.
  bool removed = false;
};

class IEventQueue : public Service::Service {
 public:
  virtual int RegisterEvent(const char* name) = 0;
  virtual void UnregisterEvent(int id) = 0;
  virtual int GetEventId(const char* name) = 0;
  virtual void AddListener(IGlobalEventListener* listener) = 0;
  virtual void RemoveListener(IGlobalEventListener* listener) = 0;
  virtual void PostEvent(const char* name, EventParam p1, EventParam p2, EventParam p3, EventParam p4) = 0;
  virtual void PostEvent(const char* name, const char* text, EventParam p1, EventParam p2, EventParam p3,
                         EventParam p4) = 0;
  virtual void PostEvent(const char* name, const tGlobalEvent& event) = 0;
  virtual void PostEvent(const tGlobalEvent& event) = 0;
  virtual void SendEvent(const char* name, const tGlobalEvent& event) = 0;
  virtual void SendEvent(const char* name, const char* text, EventParam p1, EventParam p2, EventParam p3,
                         EventParam p4) = 0;
  virtual void SendEvent(const tGlobalEvent& event) = 0;
  virtual void ProcessQueue() = 0;
};

class EventQueue : public IGlobalEventListener, public IEventQueue {
 public:
  EventQueue();
  ~EventQueue() override;

  int RegisterEvent(const char* name) override;
  void UnregisterEvent(int id) override;
  int GetEventId(const char* name) override;
  void AddListener(IGlobalEventListener* listener) override;
  void RemoveListener(IGlobalEventListener* listener) override;
  void PostEvent(const char* name, EventParam p1, EventParam p2, EventParam p3, EventParam p4) override;
  void PostEvent(const char* name, const char* text, EventParam p1, EventParam p2, EventParam p3,
                 EventParam p4) override;
  void PostEvent(const char* name, const tGlobalEvent& event) override;
  void PostEvent(const tGlobalEvent& event) override;
  void SendEvent(const char* name, const tGlobalEvent& event) override;
  void SendEvent(const char* name, const char* text, EventParam p1, EventParam p2, EventParam p3,
                 EventParam p4) override;
  void SendEvent(const tGlobalEvent& event) override;
  void ProcessQueue() override;

  void OnGlobalEvent(const tGlobalEvent& event) override;

  // Includes the queue itself and listeners whose removal is pending, but not those waiting to be
  // added.
  std::size_t ListenerCount() const { return listeners_.size(); }
  // During a pass the batch being delivered still counts in full, as it is cleared only at the
  // end.
  std::size_t QueuedCount() const { return queue_.size() + lateQueue_.size(); }

 private:
  template <class T>
  using HeapList = std::list<T, ProcessHeapAllocator<T>>;
  using ListenerSet = std::set<IGlobalEventListener*, std::less<IGlobalEventListener*>,
                               ProcessHeapAllocator<IGlobalEventListener*>>;

  // The id given out last; it only grows.
  int counter_ = 0;
  int addListenerId_ = 0;
  int removeListenerId_ = 0;
  // The order of adding is the order of delivery.
  HeapList<IGlobalEventListener*> listeners_;
  HeapList<IGlobalEventListener*> pendingAdds_;
  ListenerSet pendingRemovals_;
  HeapList<tGlobalEvent> queue_;
  // Events posted during a pass, moved to queue_ when it ends.
  HeapList<tGlobalEvent> lateQueue_;
  HeapMap<HeapString, int> names_;
  bool delivering_ = false;
  // Set by list changes during a pass, so that ProcessQueue searches pendingRemovals_ after an
  // event only when something changed.
  bool changed_ = false;
};

// The one queue of the process, made on first use.
EventQueue* GetEventQueue();

}  // namespace Qor
