#pragma once
// The sound and music plug-ins' objects as the program calls them. Shared by the program
// and the plug-ins: keep the operations in this order.

#include "base/events/EventQueue.h"
#include "base/plugin_border/Service.h"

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

}  // namespace Korvo
