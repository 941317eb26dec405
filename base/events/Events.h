#pragma once
// Typed events between objects: the producer/listener pair, and the handler list that
// calls member-function delegates. Listeners added or removed while a delivery runs
// take effect when the outermost delivery on that producer ends; a listener removed
// during a delivery is not called again in it.

#include <algorithm>
#include <list>
#include <vector>

#include "base/events/Delegate.h"

namespace Qor {

// The receiver list with its pending changes, shared by producers and handler lists.
template <class Entry>
class DeliveryList {
 public:
  void Add(const Entry& entry) {
    if (Contains(entries_, entry)) {
      // Re-adding one that waits for removal keeps it.
      if (depth_ > 0) Erase(pendingRemove_, entry);
      return;
    }
    if (depth_ == 0) {
      entries_.push_back(entry);
    } else if (!Contains(pendingAdd_, entry)) {
      pendingAdd_.push_back(entry);
      changed_ = true;
    }
  }

  void Remove(const Entry& entry) {
    if (depth_ > 0 && Erase(pendingAdd_, entry)) return;
    if (!Contains(entries_, entry)) return;
    if (depth_ == 0) {
      Erase(entries_, entry);
    } else if (!Contains(pendingRemove_, entry)) {
      pendingRemove_.push_back(entry);
      changed_ = true;
    }
  }

  void RemoveAll() {
    if (depth_ == 0) {
      entries_.clear();
      return;
    }
    pendingAdd_.clear();
    pendingRemove_ = entries_;
    changed_ = true;
    stop_ = true;
  }

  // Calls visit(entry) for each live entry in order; visit returns true for "handled".
  // The walk ends early when every entry was removed meanwhile.
  template <class Visit>
  bool Deliver(Visit visit) {
    bool handled = false;
    Hold([&] {
      for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (stop_) break;
        if (changed_ && Contains(pendingRemove_, entries_[i])) continue;
        Entry entry = entries_[i];
        if (visit(entry)) handled = true;
      }
    });
    return handled;
  }

  // Runs pass() as one delivery: list changes made meanwhile wait until it ends.
  template <class Pass>
  void Hold(Pass pass) {
    ++depth_;
    pass();
    if (--depth_ == 0) ApplyPending();
  }

  const std::vector<Entry>& Entries() const { return entries_; }
  bool IsDelivering() const { return depth_ > 0; }

 private:
  static bool Contains(const std::vector<Entry>& list, const Entry& entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
  }
  static bool Erase(std::vector<Entry>& list, const Entry& entry) {
    auto it = std::find(list.begin(), list.end(), entry);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
  }

  void ApplyPending() {
    stop_ = false;
    if (!changed_) return;
    for (const Entry& entry : pendingRemove_) Erase(entries_, entry);
    for (const Entry& entry : pendingAdd_)
      if (!Contains(entries_, entry)) entries_.push_back(entry);
    pendingAdd_.clear();
    pendingRemove_.clear();
    changed_ = false;
  }

  std::vector<Entry> entries_;
  std::vector<Entry> pendingAdd_;
  std::vector<Entry> pendingRemove_;
  bool changed_ = false;
  bool stop_ = false;
  int depth_ = 0;
};

template <class T>
class IEventListener {
 public:
  virtual ~IEventListener() = default;
  virtual void QueueEvent(const T& event) = 0;
  virtual bool ProcessEvent(const T& event) = 0;
  virtual void ProcessQueue() = 0;
};

template <class T>
class IEventProducer {
 public:
  virtual ~IEventProducer() = default;
  virtual void AddListener(IEventListener<T>* listener) = 0;
  virtual void RemoveListener(IEventListener<T>* listener) = 0;
  virtual void RemoveAllListeners() = 0;
  virtual void PostEvent(const T& event) = 0;
  virtual bool SendEvent(const T& event) = 0;
  virtual void ProcessQueues() = 0;
};

template <class T>
class EventProducer : public IEventProducer<T> {
 public:
  void AddListener(IEventListener<T>* listener) override { listeners_.Add(listener); }
  void RemoveListener(IEventListener<T>* listener) override { listeners_.Remove(listener); }
  void RemoveAllListeners() override { listeners_.RemoveAll(); }

  void PostEvent(const T& event) override {
    listeners_.Deliver([&](IEventListener<T>* l) {
      l->QueueEvent(event);
      return false;
    });
  }

  bool SendEvent(const T& event) override {
    return listeners_.Deliver([&](IEventListener<T>* l) { return l->ProcessEvent(event); });
  }

  void ProcessQueues() override {
    listeners_.Deliver([](IEventListener<T>* l) {
      l->ProcessQueue();
      return false;
    });
  }

  const std::vector<IEventListener<T>*>& Listeners() const { return listeners_.Entries(); }

 private:
  DeliveryList<IEventListener<T>*> listeners_;
};

// Queues what it receives and processes the queue oldest first, stopping after the
// first event that it handles. ProcessEvent is the concrete listener's.
template <class T>
class EventListener : public IEventListener<T> {
 public:
  void QueueEvent(const T& event) override { queue_.push_back(event); }

  void ProcessQueue() override {
    while (!queue_.empty()) {
      T event = queue_.front();
      queue_.pop_front();
      if (this->ProcessEvent(event)) break;
    }
  }

  std::size_t QueuedCount() const { return queue_.size(); }

 private:
  std::list<T> queue_;
};

template <class T>
class IEventHandler {
 public:
  using Handler = Delegate<void(const T&)>;
  virtual ~IEventHandler() = default;
  virtual void AddHandler(Handler handler) = 0;
  virtual void RemoveHandler(Handler handler) = 0;
  virtual void RemoveAllHandlers() = 0;
  virtual void QueueEvent(const T& event) = 0;
  virtual bool SendEvent(const T& event) = 0;
  virtual void ProcessQueuedEvents() = 0;
};

template <class T>
class EventHandler : public IEventHandler<T> {
 public:
  using Handler = typename IEventHandler<T>::Handler;

  void AddHandler(Handler handler) override { handlers_.Add(handler); }
  void RemoveHandler(Handler handler) override { handlers_.Remove(handler); }
  void RemoveAllHandlers() override { handlers_.RemoveAll(); }
  void QueueEvent(const T& event) override { queue_.push_back(event); }

  bool SendEvent(const T& event) override {
    Call(event);
    return false;
  }

  // The whole queue is one delivery: a handler added or removed while it is processed
  // takes part from the next pass on.
  void ProcessQueuedEvents() override {
    handlers_.Hold([&] {
      while (!queue_.empty()) {
        T event = queue_.front();
        queue_.pop_front();
        Call(event);
      }
    });
  }

 private:
  void Call(const T& event) {
    handlers_.Deliver([&](const Handler& h) {
      h(event);
      return false;
    });
  }

  std::list<T> queue_;
  DeliveryList<Handler> handlers_;
};

}  // namespace Qor
