#pragma once
// Hears the game's sounds in host tests: while it lives it is the "Sound" service, the
// named "Sound" assets of the asset project carry objects that it knows, and every
// sound played is recorded by name, in order.

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/plugin_border/KSound.h"
#include "base/services/Environment.h"
#include "base/services/ServiceNames.h"
#include "engine/assets/KAssetLoader.h"

namespace GameTest {

class SoundRecorder : public Korvo::KSound {
 public:
  explicit SoundRecorder(std::initializer_list<const char*> names) {
    Qor::IEnvironment* environment = Qor::GetEnvironment();
    if (environment->GetService(Qor::ServiceName::AssetLoader) == nullptr)
      environment->SetService(Qor::ServiceName::AssetLoader, Korvo::Asset::GetAssetLoader());
    for (const char* name : names) AddSound(name);
    environment->SetService(Qor::ServiceName::Sound, this);
  }
  ~SoundRecorder() override {
    Qor::GetEnvironment()->RemoveService(Qor::ServiceName::Sound);
    Korvo::Asset::KAssetLoader* loader = Korvo::Asset::GetAssetLoader();
    for (const auto& sound : sounds_) {
      const int index = IndexOf(sound->name);
      if (index >= 0) loader->SetData(Korvo::Asset::AssetSound, index, nullptr);
    }
  }
  SoundRecorder(const SoundRecorder&) = delete;
  SoundRecorder& operator=(const SoundRecorder&) = delete;

  // How often the sound of that name was played.
  int Count(const std::string& name) const { return static_cast<int>(std::count(played.begin(), played.end(), name)); }

  void OnGlobalEvent(const Qor::tGlobalEvent&) override {}
  bool Init(Qor::IEnvironment*, int) override { return true; }
  bool Exit() override { return true; }
  bool SetVolume(int, int) override { return true; }
  bool Play(void* sound, int) override {
    played.push_back(static_cast<RecordedSound*>(sound)->name);
    return true;
  }
  bool StopAll() override {
    ++stops;
    return true;
  }

  std::vector<std::string> played;
  int stops = 0;

 private:
  // The asset object of a sound: its "Sound" data is itself.
  struct RecordedSound : Korvo::Asset::KAsset {
    explicit RecordedSound(std::string name) : name(std::move(name)) {}
    bool Clear() override { return false; }
    void* GetData(const char* kind) override { return std::string(kind) == "Sound" ? this : nullptr; }
    std::string name;
  };

  static int IndexOf(const std::string& name) {
    Korvo::Asset::KAssetLoader* loader = Korvo::Asset::GetAssetLoader();
    for (int i = 0; i < loader->Count(Korvo::Asset::AssetSound); ++i)
      if (name == loader->Attribute(Korvo::Asset::AssetSound, i, "Name")) return i;
    return -1;
  }

  // Declares the sound in the asset project unless it is there, and gives it an object.
  void AddSound(const char* name) {
    Korvo::Asset::KAssetLoader* loader = Korvo::Asset::GetAssetLoader();
    if (IndexOf(name) < 0)
      loader->LoadProjectText(std::string("<AssetProject><AssetGroup Type=\"Sound\"><S Name=\"") + name +
                                  "\"/></AssetGroup></AssetProject>",
                              "sounds.assetproject");
    const int index = IndexOf(name);
    if (index < 0) return;
    sounds_.push_back(std::make_unique<RecordedSound>(name));
    loader->SetData(Korvo::Asset::AssetSound, index, sounds_.back().get());
  }

  std::vector<std::unique_ptr<RecordedSound>> sounds_;
};

}  // namespace GameTest
