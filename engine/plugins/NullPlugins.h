#pragma once
// The silent sound and music objects used when a plug-in is missing or fails.

#include "base/plugin_border/KSound.h"

namespace Korvo {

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
