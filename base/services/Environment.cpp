/*
 * Maps names to services, tells the other services and the listeners about each change, and routes
 * text messages by name. A service gets its environment before OnServiceInit and loses it after
 * OnServiceExit, so it can send messages in both calls. Listeners hear of a change last, when the
 * map already shows it.
 */
#include "base/services/Environment.h"

#include <algorithm>
#include <cstdio>

#include "base/log/DebugLog.h"

namespace Qor {

IEnvironment* GetEnvironment() {
  // Statics whose constructors call this are destroyed before the registry, so they can still
  // unregister at exit.
  static Service::Environment environment;
  return &environment;
}

namespace Service {

void Environment::SetService(const char* name, IService* service) {
  // emplace keeps an existing entry: a second service under a taken name is only logged, and gets
  // neither environment nor init call.
  auto inserted = services_.emplace(HeapString(name), service);
  if (!inserted.second) {
    DebugLogF("IEnvironment::SetService Service %s already registered!", name);
    return;
  }
  if (service) {
    service->SetEnvironment(this);
    service->OnServiceInit();
  }
  for (auto& entry : services_)
    if (entry.second && entry.second != service) entry.second->OnServiceAdded(name, service);
  NotifyListeners(ServiceRegistered, name, "", service);
}

void Environment::RemoveService(const char* name) {
  auto found = services_.find(HeapString(name));
  if (found == services_.end()) return;
  // Keep the name alive: the caller's text may be the entry's own.
  const std::string key(found->first.c_str());
  IService* service = found->second;
  if (service) {
    service->OnServiceExit();
    service->SetEnvironment(nullptr);
  }
  for (auto& entry : services_)
    if (entry.second && entry.second != service) entry.second->OnServiceRemoved(key.c_str(), service);
  // During the callbacks above the name can still be looked up. Erasing by key does not rely on
  // the iterator found before they ran.
  services_.erase(HeapString(key.c_str()));
  NotifyListeners(ServiceRemoved, key.c_str(), "", service);
}

IService* Environment::GetService(const char* name) {
  auto found = services_.find(HeapString(name));
  return found == services_.end() ? nullptr : found->second;
}

const char* Environment::GetServiceName(IService* service) {
  // A service held under several names yields the first in map order.
  for (auto& entry : services_)
    if (entry.second == service) return entry.first.c_str();
  return "";
}

bool Environment::NotifyService(const char* target, const char* message, IService* sender) {
  IService* service = GetService(target);
  // GetService gives null for an unknown name and for a name registered with null; only the
  // unknown one is an error.
  if (!service && services_.find(HeapString(target)) == services_.end()) {
    DebugLogF("IEnvironment::NotifyService Service %s unknown!", target);
    return false;
  }
  char text[2048];
  // The receiver gets at most 2047 characters, cut without notice; listeners get the message whole
  // and without the sender's name.
  std::snprintf(text, sizeof text, "%s.%s", GetServiceName(sender), message);
  bool answer = service ? service->OnServiceMessage(text, sender) : false;
  NotifyListeners(ServiceMessageDelivered, target, message, service);
  return answer;
}

void Environment::AddListener(EnvironmentListener listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void Environment::RemoveListener(EnvironmentListener listener) { listeners_.remove(listener); }

void Environment::NotifyListeners(int kind, const char* name, const char* message, IService* service) {
  // A copy, so that a listener may add or remove listeners while this runs.
  const std::list<EnvironmentListener> current = listeners_;
  // A listener removed during this loop is still called in this round; an added one waits for the
  // next.
  for (const auto& listener : current)
    if (!listener.IsEmpty()) listener(kind, name, message, service);
}

}  // namespace Service
}  // namespace Qor
