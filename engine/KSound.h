#pragma once
// The sound and music plug-ins' objects as the program calls them, and the silent
// stand-ins used when a plug-in is missing or fails. Shared by the program and the
// plug-ins: keep the operations in this order.

#include "base/EventQueue.h"
#include "base/Service.h"

namespace Korvo {

class KSound : public Qor::IGlobalEventListener, public Qor::Service::Service {
 public:
  // False: the plug-in is unloaded and the silent object used.
  virtual bool Init(Qor::IEnvironment* environment, int channels) = 0;
  virtual bool Exit() = 0;
  // Volume 0 to 100.
  virtual bool SetVolume(int volume, int group) = 0;
  // Plays the object that a "Sound" asset carries.
  virtual bool Play(void* sound, int flags) = 0;
  virtual bool StopAll() = 0;
};

class KMusic : public Qor::Service::Service {
 public:
  // False: the plug-in is unloaded and the silent object used.
  virtual bool Init(Qor::IEnvironment* environment, void* mainWindow) = 0;
  virtual bool Exit() = 0;
  // Volume 0 to 100.
  virtual bool SetVolume(int volume) = 0;
};

// Answers every call without effect. One object, made on first use.
class KNullSound : public KSound {
 public:
  static KNullSound* Instance();
  void OnGlobalEvent(const Qor::tGlobalEvent&) override {}
  bool Init(Qor::IEnvironment*, int) override { return true; }
  bool Exit() override { return true; }
  bool SetVolume(int, int) override { return true; }
  bool Play(void*, int) override { return true; }
  bool StopAll() override { return true; }
};

class KNullMusic : public KMusic {
 public:
  static KNullMusic* Instance();
  bool Init(Qor::IEnvironment*, void*) override { return true; }
  bool Exit() override { return true; }
  bool SetVolume(int) override { return true; }
};

}  // namespace Korvo
