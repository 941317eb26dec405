/*
 * Ties a registration to an object's lifetime by comparing the registry's current entry with its
 * own service before removing it.
 */
#include "base/services/ScopedService.h"

namespace Qor::Service {

ScopedService::ScopedService(const char* name, IService* service, IEnvironment* environment)
    : environment_(environment), name_(name), service_(service) {
  environment_->SetService(name_.c_str(), service_);
}

bool ScopedService::IsRegistered() const {
  return service_ && environment_->GetService(name_.c_str()) == service_;
}

void ScopedService::Release() {
  if (IsRegistered()) environment_->RemoveService(name_.c_str());
  service_ = nullptr;
}

// Popping from the front runs each entry's destructor, which unregisters it, in the order of
// adding.
void ServiceRegistrations::Release() {
  while (!entries_.empty()) entries_.pop_front();
}

}  // namespace Qor::Service
