#pragma once
// The platform pieces of an application under test: a clock moved by hand, a pump
// without messages, plug-in binders that hand out the test's objects, a window system
// that records what it is asked, and a main window that counts its redraw requests.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/plugin_border/KRenderer.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/NoWindowSystem.h"
#include "engine/plugins/PluginBinder.h"
#include "engine/window/AppWindowBase.h"

// Seconds that the test moves on by hand; SinceLast answers the time since it was last asked.
class HandClock : public Korvo::IFrameClock {
 public:
  explicit HandClock(double start = 100.0) : now(start), last(start) {}
  double now;
  double last;
  double Now() override { return now; }
  double SinceLast() override {
    const double elapsed = now - last;
    last = now;
    return elapsed;
  }
};

class NoMessages : public Korvo::IMessagePump {
 public:
  bool PumpPending() override { return false; }
  bool WaitAndDispatch() override { return false; }
};

// Libraries by file name, each the interface object it hands out.
class NamedPlugins : public Korvo::IPluginBinder {
 public:
  std::map<std::string, void*> libraries;
  void* Load(const std::string& file) override {
    auto found = libraries.find(file);
    return found == libraries.end() ? nullptr : &found->second;
  }
  void* GetInterface(void* module) override { return *static_cast<void**>(module); }
  void Free(void*) override {}
};

// Every library loads as the one renderer given, or, without one, none loads.
class RendererPlugins : public Korvo::IPluginBinder {
 public:
  KRenderer* renderer = nullptr;
  std::vector<std::string> tried;
  void* Load(const std::string& file) override {
    tried.push_back(file);
    return renderer;
  }
  void* GetInterface(void* module) override { return module; }
  void Free(void*) override {}
};

// What the application asked of the window system, as words in order; the cursor
// changes also on their own.
class RecordingWindows : public Korvo::NoWindowSystem {
 public:
  std::string commandLine;
  std::vector<std::string> calls;
  std::vector<std::string> cursors;
  Korvo::DesktopSize desktop;
  Korvo::DesktopSize Desktop() override { return desktop; }
  // Called when a window is moved, as the system's window answers at once with its size
  // message; none: no message.
  std::function<void()> onMove;
  void CentreWindow(void*, int width, int height) override {
    calls.push_back("Centre " + std::to_string(width) + "x" + std::to_string(height));
    if (onMove) onMove();
  }
  std::string CommandLine() override { return commandLine; }
  void ShowMessageBox(void*, const char*, const char* caption) override {
    calls.push_back(std::string("MessageBox ") + caption);
  }
  void PostQuit() override { calls.emplace_back("PostQuit"); }
  void Validate(void*) override { calls.emplace_back("Validate"); }
  void PaintBlank(void*, bool) override { calls.emplace_back("PaintBlank"); }
  void DrawConsole(void*, const Korvo::Console&) override { calls.emplace_back("DrawConsole"); }
  void ShowArrowCursor(bool arrow) override {
    const char* cursor = arrow ? "Arrow" : "NoCursor";
    calls.emplace_back(cursor);
    cursors.emplace_back(cursor);
  }
};

inline Korvo::MessageResult NoProcedure(void*, Korvo::WindowHandle, unsigned, std::uintptr_t, std::intptr_t) {
  return 0;
}

// A main window that counts the requests to redraw it.
class CountingWindow : public Korvo::AppWindowBase {
 public:
  int invalidated = 0;
  CountingWindow() : AppWindowBase(NoProcedure) {}
  void Invalidate() override { ++invalidated; }
};

// The application goes with its plug-ins unloaded: the next one registers the same services.
template <class App>
void DropApp(std::unique_ptr<App>& app) {
  if (app) app->UnloadPlugins();
  app.reset();
}
