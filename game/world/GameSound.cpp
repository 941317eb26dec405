#include "game/world/GameSound.h"

#include <cstdint>
#include <cstdlib>

#include "base/plugin_border/KSound.h"
#include "base/services/Environment.h"
#include "base/services/ServiceNames.h"
#include "base/text/PositionalFormat.h"
#include "engine/assets/FrameAssets.h"

namespace {

Korvo::KSound* SoundService() {
  return static_cast<Korvo::KSound*>(Qor::GetEnvironment()->GetService(Qor::ServiceName::Sound));
}

}  // namespace

void PlayGameSound(const char* name) {
  Korvo::KSound* service = SoundService();
  if (service == nullptr) return;
  void* sound = Korvo::FrameAssets::Sound(name);
  if (sound != nullptr) service->Play(sound, 0);
}

void PlayGameSoundVariant(const char* format) {
  // The choice is made even without a sound service, so the random sequence of a game
  // does not depend on the plug-ins.
  const std::int32_t variant = std::rand() % 2 + 1;
  PlayGameSound((Qor::PositionalFormat(format) % variant).Str().c_str());
}

void StopAllGameSounds() {
  if (Korvo::KSound* service = SoundService()) service->StopAll();
}
