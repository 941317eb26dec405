#pragma once
// The engine's application frame: settings and key bindings, the command line, the
// plug-in slots, the value registry (service "Application"), the value storage, the
// main window and the render frame.

#include <memory>
#include <string>

#include "base/data/Database.h"
#include "base/events/Events.h"
#include "base/services/ScopedService.h"
#include "base/plugin_border/KInput.h"
#include "base/plugin_border/KSound.h"
#include "engine/app/CommandLine.h"
#include "engine/app/FrameEvent.h"
#include "engine/app/Settings.h"
#include "engine/plugins/PluginBinder.h"
#include "engine/values/LocalRegistry.h"
#include "engine/values/ValueStorage.h"
#include "engine/window/AppWindow.h"
#include "engine/window/RenderFrame.h"

namespace Qor {
class IIOStream;
}

namespace Qor::Gamebase {

struct StartupParameters {
  int width = 800;
  int height = 600;
  std::string caption = "Sample Application";
  int fixedSize = 0;
  int iconId = 0;
};

class Framework : public EventProducer<tKFrameEvent>, public LocalRegistry {
 public:
  // The window's constructor has registered "SubclassManager" and "Window"; the
  // framework registers "ValueStorage" and "Application".
  Framework(Korvo::IPluginBinder& binder, std::unique_ptr<Korvo::IAppWindow> window);
  ~Framework() override;

  virtual void SaveSettings(IIOStream* stream);
  // Reads the settings (a null stream holds none); false, with the defaults taken, when
  // there are none. The display mode goes to the render frame and the two volumes into
  // the value registry either way.
  virtual bool LoadSettings(IIOStream* stream);
  virtual bool LoadRenderer(const char* file) = 0;
  virtual void GetStartupParameters(StartupParameters* parameters) = 0;
  virtual int Run();
  virtual bool LoadPlugins();
  virtual void UnloadPlugins();
  virtual void OnDeactivate() {}
  virtual void OnActivate() {}

  // Creates the per-user folder and reads the asset project.
  bool Init(const std::string& assetProjectFile, const std::string& userSubFolder);
  // Reads the asset project that Init named from the data folder again, in place of what
  // was read before (the folders may have changed); false when it cannot be read.
  bool LoadAssetProject();
  // True when Init named an asset project that could not be read.
  bool AssetProjectMissing() const { return !assetProjectFile.empty() && !assetProjectRead; }
  // Where the asset project is looked for.
  std::string AssetProjectPath() { return valueStorage.GetDataPath(assetProjectFile); }

  Korvo::KSound* LoadSound(const char* file);
  Korvo::KMusic* LoadMusic(const char* file);
  Korvo::KInput* LoadInput(const char* file);

  int GetBinding(int action) const { return settings.GetBinding(action); }
  void SetBinding(int action, int key) { settings.bindings[action] = key; }
  void ParseCommandLine(const std::string& line) { commandLine.Parse(line); }
  bool HasOption(const std::string& name) const { return commandLine.HasOption(name); }

  Korvo::KSound* Sound() const { return sound; }
  Korvo::KMusic* Music() const { return music; }
  Korvo::KInput* Input() const { return input; }
  Korvo::Settings& GetSettings() { return settings; }
  ValueStorage& GetValueStorage() { return valueStorage; }
  RenderFrame& GetRenderFrame() { return renderFrame; }
  Korvo::IAppWindow* Window() const { return window.get(); }
  Database::Database& GetDatabase() { return database; }
  StartupParameters& Startup() { return startup; }
  // The per-user path of the settings file.
  std::string SettingsPath();

 protected:
  struct PluginModule {
    void* handle = nullptr;
  };

  void UnloadModule(PluginModule& module);
  // The render frame's display mode into the settings that are written.
  void StoreDisplayMode();
  void OnValueChanged(int kind, const std::string& name);

  Korvo::IPluginBinder& binder;
  std::unique_ptr<Korvo::IAppWindow> window;
  ValueStorage valueStorage;
  Korvo::Settings settings;
  Korvo::CommandLine commandLine;
  RenderFrame renderFrame;
  PluginModule soundModule, inputModule, musicModule, rendererModule;
  Korvo::KSound* sound = nullptr;
  Korvo::KMusic* music = nullptr;
  Korvo::KInput* input = nullptr;
  Database::Database database;
  StartupParameters startup;
  std::string assetProjectFile;
  bool assetProjectRead = false;
  // "ValueStorage" and "Application"; removed first when the framework ends.
  Service::ServiceRegistrations services;
};

}  // namespace Qor::Gamebase
