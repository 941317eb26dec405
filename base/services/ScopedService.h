#pragma once
// Service registrations that end with their owner. A registration removes its name
// again only while the registry still holds its own service under that name, so a
// name that another object holds by then is left alone.

#include <list>
#include <string>

#include "base/plugin_border/Service.h"

namespace Qor::Service {

class ScopedService {
 public:
  // Registers the service under the name.
  ScopedService(const char* name, IService* service, IEnvironment* environment = GetEnvironment());
  ~ScopedService() { Release(); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

  // Removes the registration now; later calls do nothing.
  void Release();
  // True while the registry holds this service under the name.
  bool IsRegistered() const;

 private:
  IEnvironment* environment_;
  std::string name_;
  IService* service_;
};

// Registrations that end together, in the order in which they were made.
class ServiceRegistrations {
 public:
  ServiceRegistrations() = default;
  ~ServiceRegistrations() { Release(); }
  ServiceRegistrations(const ServiceRegistrations&) = delete;
  ServiceRegistrations& operator=(const ServiceRegistrations&) = delete;

  void Add(const char* name, IService* service, IEnvironment* environment = GetEnvironment()) {
    entries_.emplace_back(name, service, environment);
  }
  // Removes every registration, the first one first.
  void Release();

 private:
  std::list<ScopedService> entries_;
};

}  // namespace Qor::Service
