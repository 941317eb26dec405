/*
 * Declares the registry's shared state: a name map and a listener list. The services are borrowed,
 * so whoever registers one must remove it before destroying it.
 */
#pragma once
// The one implementation of the service registry.

#include <list>
#include <string>

#include "base/memory/ProcessHeapAllocator.h"
#include "base/plugin_border/Service.h"

namespace Qor::Service {

class Environment : public IEnvironment {
 public:
  void SetService(const char* name, IService* service) override;
  void RemoveService(const char* name) override;
  IService* GetService(const char* name) override;
  const char* GetServiceName(IService* service) override;
  bool NotifyService(const char* target, const char* message, IService* sender) override;
  void AddListener(EnvironmentListener listener) override;
  void RemoveListener(EnvironmentListener listener) override;
  void NotifyListeners(int kind, const char* name, const char* message, IService* service) override;

 private:
  // Holds no two equal listeners; they are called in the order in which they were added.
  std::list<EnvironmentListener> listeners_;
  // A null service is a valid entry that keeps its name taken.
  HeapMap<HeapString, IService*> services_;
};

}  // namespace Qor::Service
