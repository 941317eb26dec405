/*
 * Keeps the application's long-lived state and fills the sound, music and input slots from plug-in
 * libraries. Volumes take one path: a value set in the registry reaches OnValueChanged, which
 * clamps it into the settings and passes it to the plug-in. A slot is emptied in a fixed order,
 * Exit first and the library freed afterwards, because the plug-in object comes from that library.
 * The display mode lives in the render frame while the program runs and is copied to and from the
 * settings around saving and loading.
 */
#include "engine/app/Framework.h"

#include <algorithm>

#include "base/io/FileStream.h"
#include "base/log/DebugLog.h"
#include "base/services/ServiceNames.h"
#include "engine/assets/KAssetLoader.h"
#include "engine/plugins/NullPlugins.h"

namespace Qor::Gamebase {
namespace {

int ClampVolume(int volume) { return std::clamp(volume, 0, 100); }

}  // namespace

Framework::Framework(Korvo::IPluginBinder& pluginBinder, std::unique_ptr<Korvo::IAppWindow> appWindow)
    : binder(pluginBinder), window(std::move(appWindow)) {
  LocalRegistry::AddListener(MakeDelegate(this, &Framework::OnValueChanged));
  services.Add(ServiceName::ValueStorage, &valueStorage);
  services.Add(ServiceName::Application, this);
}

// The window's chain goes first, then the framework's own services (the last member).
Framework::~Framework() {
  if (window) window->WithdrawChain();
}

int Framework::Run() {
  DebugLogF("Override Framework::Run!");
  return -1;
}

bool Framework::Init(const std::string& assetProject, const std::string& userSubFolder) {
  assetProjectFile = assetProject;
  if (!valueStorage.InitFolders(userSubFolder)) return false;
  return LoadAssetProject();
}

bool Framework::LoadAssetProject() {
  Korvo::Asset::KAssetLoader* loader = Korvo::Asset::GetAssetLoader();
  loader->ReleaseAll();
  assetProjectRead = loader->LoadProject(AssetProjectPath().c_str());
  return assetProjectRead;
}

std::string Framework::SettingsPath() { return valueStorage.GetUserPath(Korvo::Settings::FileName); }

void Framework::StoreDisplayMode() {
  settings.displayMode.width = renderFrame.width;
  settings.displayMode.height = renderFrame.height;
  settings.displayMode.format = static_cast<Graphic::ImageFormat>(renderFrame.format);
  settings.displayMode.fullscreen = renderFrame.fullscreen;
}

void Framework::SaveSettings(IIOStream* stream) {
  StoreDisplayMode();
  settings.SaveSettings(stream);
}

bool Framework::LoadSettings(IIOStream* stream) {
  const bool loaded = settings.LoadSettings(stream, Korvo::Settings::FileName);
  renderFrame.width = settings.displayMode.width;
  renderFrame.height = settings.displayMode.height;
  renderFrame.format = static_cast<int>(settings.displayMode.format);
  renderFrame.fullscreen = settings.displayMode.fullscreen;
  // The volumes in use, read or default, are what the options show and change.
  SetValueInt("FX.Volume", settings.effectVolume);
  SetValueInt("Music.Volume", settings.musicVolume);
  return loaded;
}

// Clamps only the settings' copy: a registry value of 130 is played as 100, and the registry
// itself is not rewritten here. The null tests matter because LoadSettings may set both volumes
// before a plug-in has filled its slot.
void Framework::OnValueChanged(int, const std::string& name) {
  if (name == "FX.Volume") {
    settings.effectVolume = ClampVolume(GetValueInt(name));
    if (sound) sound->SetVolume(settings.effectVolume, 1);
  } else if (name == "Music.Volume") {
    settings.musicVolume = ClampVolume(GetValueInt(name));
    if (music) music->SetVolume(settings.musicVolume);
  } else if (name == "GUI.Language") {
    database.SetCurrentColumn(GetValueInt(name));
  }
}

void Framework::UnloadModule(PluginModule& module) {
  binder.Free(module.handle);
  module.handle = nullptr;
}

// Replaces the sound plug-in. On a null file, a failed load or a failed Init the slot gets
// KNullSound, so sound stays usable although the result is null. The listeners are told in either
// case.
Korvo::KSound* Framework::LoadSound(const char* file) {
  GetEnvironment()->RemoveService(ServiceName::Sound);
  if (sound) sound->Exit();
  sound = nullptr;
  UnloadModule(soundModule);
  if (file) {
    soundModule.handle = binder.Load(file);
    auto* candidate = soundModule.handle ? static_cast<Korvo::KSound*>(binder.GetInterface(soundModule.handle)) : nullptr;
    if (candidate && candidate->Init(GetEnvironment(), 16)) {
      sound = candidate;
      GetEnvironment()->SetService(ServiceName::Sound, static_cast<IService*>(sound));
      SendEvent(tKFrameEvent{FrameSoundLoaded, 0, 0, ""});
      return sound;
    }
    UnloadModule(soundModule);
  }
  sound = Korvo::KNullSound::Instance();
  if (window) window->Invalidate();
  SendEvent(tKFrameEvent{FrameSoundLoaded, 0, 0, ""});
  return nullptr;
}

// Unlike the sound, the music plug-in is registered as a service before its Init runs, and the
// entry is withdrawn again if Init fails. A null file puts KNullMusic in the slot and sends no
// event.
Korvo::KMusic* Framework::LoadMusic(const char* file) {
  if (music) music->Exit();
  GetEnvironment()->RemoveService(ServiceName::Music);
  music = nullptr;
  UnloadModule(musicModule);
  if (!file) {
    music = Korvo::KNullMusic::Instance();
    return nullptr;
  }
  musicModule.handle = binder.Load(file);
  auto* candidate = musicModule.handle ? static_cast<Korvo::KMusic*>(binder.GetInterface(musicModule.handle)) : nullptr;
  if (candidate) {
    music = candidate;
    GetEnvironment()->SetService(ServiceName::Music, music);
    if (!music->Init(GetEnvironment(), window ? window->GetHandle() : nullptr)) {
      GetEnvironment()->RemoveService(ServiceName::Music);
      UnloadModule(musicModule);
      music = Korvo::KNullMusic::Instance();
    }
  } else {
    UnloadModule(musicModule);
  }
  SendEvent(tKFrameEvent{FrameMusicLoaded, 0, 0, ""});
  return music;
}

// No null object stands in here: after a null file or a failure input stays null, so code that
// uses the slot has to test it. FrameInputLoaded is sent only on success.
Korvo::KInput* Framework::LoadInput(const char* file) {
  if (input) input->Exit();
  GetEnvironment()->RemoveService(ServiceName::Input);
  input = nullptr;
  UnloadModule(inputModule);
  if (!file) return nullptr;
  inputModule.handle = binder.Load(file);
  auto* candidate = inputModule.handle ? static_cast<Korvo::KInput*>(binder.GetInterface(inputModule.handle)) : nullptr;
  if (candidate && candidate->Init(GetEnvironment())) {
    input = candidate;
    GetEnvironment()->SetService(ServiceName::Input, input);
    SendEvent(tKFrameEvent{FrameInputLoaded, 0, 0, ""});
    return input;
  }
  UnloadModule(inputModule);
  return nullptr;
}

bool Framework::LoadPlugins() {
  if (HasOption("f")) renderFrame.fullscreen = true;
  // Tested last, so w wins when both switches are given; with neither, the mode from the settings
  // stands.
  if (HasOption("w")) renderFrame.fullscreen = false;
  auto nameOr = [](const std::string& name, const char* fallback) { return name.empty() ? fallback : name.c_str(); };
  LoadSound(nameOr(settings.soundPlugin, "Murmel.dll"));
  LoadInput(nameOr(settings.inputPlugin, "Grapnor.dll"));
  LoadMusic(nameOr(settings.musicPlugin, "Tunwick.dll"));
  // Volumes set while the slots were empty reached only the settings, so they are passed on now.
  if (sound) sound->SetVolume(settings.effectVolume, 1);
  if (music) music->SetVolume(settings.musicVolume);
  return true;
}

// Leaves the three slots null instead of putting the null objects in them, so a second call finds
// no plug-in to exit.
void Framework::UnloadPlugins() {
  IEnvironment* env = GetEnvironment();
  if (sound) {
    sound->Exit();
    env->RemoveService(ServiceName::Sound);
    sound = nullptr;
  }
  UnloadModule(soundModule);
  if (music) {
    music->Exit();
    env->RemoveService(ServiceName::Music);
    music = nullptr;
  }
  UnloadModule(musicModule);
  if (input) {
    input->Exit();
    env->RemoveService(ServiceName::Input);
    input = nullptr;
  }
  UnloadModule(inputModule);
}

}  // namespace Qor::Gamebase
