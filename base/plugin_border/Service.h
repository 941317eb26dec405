#pragma once
// Named services and the one process-wide registry through which every part of the
// program, and its plug-ins, find each other. These interfaces cross module borders:
// keep their operations in this order. Plug-ins are built with the same mingw-w64 g++ as
// the program, whose class layout and slot order (a destructor takes two entries) these
// tables rely on.

#include "base/events/Delegate.h"

namespace Qor {

class IEnvironment;

class IService {
 public:
  virtual ~IService() = default;
  // A message routed by NotifyService: the sender's service name, ".", the message.
  virtual bool OnServiceMessage(const char* text, IService* sender) = 0;
  virtual void OnServiceAdded(const char* name, IService* service) = 0;
  virtual void OnServiceRemoved(const char* name, IService* service) = 0;
  virtual void OnServiceInit() = 0;
  virtual void OnServiceExit() = 0;
  virtual bool SendServiceMessage(const char* target, const char* message) = 0;
  virtual void SetEnvironment(IEnvironment* environment) = 0;
};

// Called with (kind, name, message, service): kind 1 registered, 2 removed, 3 message delivered.
using EnvironmentListener = Delegate<void(int, const char*, const char*, IService*)>;

enum EnvironmentEvent { ServiceRegistered = 1, ServiceRemoved = 2, ServiceMessageDelivered = 3 };

class IEnvironment {
 public:
  virtual ~IEnvironment() = default;
  virtual void SetService(const char* name, IService* service) = 0;
  virtual void RemoveService(const char* name) = 0;
  virtual IService* GetService(const char* name) = 0;
  virtual const char* GetServiceName(IService* service) = 0;
  virtual bool NotifyService(const char* target, const char* message, IService* sender) = 0;
  virtual void AddListener(EnvironmentListener listener) = 0;
  virtual void RemoveListener(EnvironmentListener listener) = 0;
  virtual void NotifyListeners(int kind, const char* name, const char* message, IService* service) = 0;
};

// The registry of this process, made on first use.
IEnvironment* GetEnvironment();

namespace Service {

// Default bodies of the service operations for a class whose own interface T already
// derives from IService.
template <class T>
class ServiceImpl : public T {
 public:
  bool OnServiceMessage(const char*, IService*) override { return false; }
  void OnServiceAdded(const char*, IService*) override {}
  void OnServiceRemoved(const char*, IService*) override {}
  void OnServiceInit() override {}
  void OnServiceExit() override {}
  bool SendServiceMessage(const char* target, const char* message) override {
    return environment ? environment->NotifyService(target, message, this) : false;
  }
  void SetEnvironment(IEnvironment* env) override { environment = env; }

 protected:
  IEnvironment* environment = nullptr;
};

using Service = ServiceImpl<IService>;

}  // namespace Service
}  // namespace Qor
