// The application object without a window system: its services, console lines, global
// events and quit sequence.
#include "engine/app/KFrameApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/window/AppWindowBase.h"

namespace {

using Qor::Gamebase::tKFrameEvent;

class StillClock : public Korvo::IFrameClock {
 public:
  double now = 10.0;
  double Now() override { return now += 0.02; }
  double SinceLast() override { return 0.02; }
};

class CountingPump : public Korvo::IMessagePump {
 public:
  int passes = 0;
  bool PumpPending() override { return ++passes < 1000; }
  bool WaitAndDispatch() override { return false; }
};

class NoPlugins : public Korvo::IPluginBinder {
 public:
  std::vector<std::string> tried;
  void* Load(const std::string& file) override {
    tried.push_back(file);
    return nullptr;
  }
  void* GetInterface(void*) override { return nullptr; }
  void Free(void*) override {}
};

Korvo::MessageResult NoProcedure(void*, Korvo::WindowHandle, unsigned, std::uintptr_t, std::intptr_t) { return 0; }

struct Registrations {
  std::vector<std::string> names;
  void OnEvent(int kind, const char* name, const char*, Qor::IService*) {
    if (kind == Qor::ServiceRegistered) names.push_back(name);
  }
};

class FrameEventLog : public Qor::EventListener<tKFrameEvent> {
 public:
  std::vector<int> types;
  bool ProcessEvent(const tKFrameEvent& e) override {
    types.push_back(e.type);
    return false;
  }
};

class TestApp : public Korvo::CKFrameApp {
 public:
  using CKFrameApp::CKFrameApp;
  void GetStartupParameters(Qor::Gamebase::StartupParameters*) override {}
};

using FrameProducer = Qor::EventProducer<tKFrameEvent>;

struct KFrameAppTest : ::testing::Test {
  StillClock clock;
  CountingPump pump;
  NoPlugins binder;
  std::unique_ptr<TestApp> app;
  std::filesystem::path folder;

  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("vq-app-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    app.reset();
    std::filesystem::remove_all(folder);
  }
  void Make() {
    app = std::make_unique<TestApp>(clock, pump, binder, std::make_unique<Korvo::AppWindowBase>(NoProcedure));
    app->GetValueStorage().InitFolders(folder.string(), folder.string(), "user");
  }
};

TEST_F(KFrameAppTest, ServicesAreRegisteredInStartUpOrder) {
  Registrations seen;
  auto listener = Qor::MakeDelegate(&seen, &Registrations::OnEvent);
  Qor::GetEnvironment()->AddListener(listener);
  Make();
  Qor::GetEnvironment()->RemoveListener(listener);
  EXPECT_EQ(seen.names, (std::vector<std::string>{"SubclassManager", "Window", "ValueStorage", "Application",
                                                  "GlobalRegistry", "GlobalQueue", "ImageLoader", "Logger",
                                                  "WindowFrame"}));
  app.reset();
  for (const std::string& name : seen.names) EXPECT_EQ(Qor::GetEnvironment()->GetService(name.c_str()), nullptr);
}

TEST_F(KFrameAppTest, ConsoleLines) {
  Make();
  app->SetValue("A.Value", "1");
  struct Case {
    const char* line;
    const char* lastOutput;
    bool quits;
  };
  const Case cases[] = {
      {"Music.Volume=40", "Music.Volume set to 40", false},
      {"=5", "Music.Volume set to 40", false},  // a line beginning with "=" does nothing
      {"reset", "Music.Volume=40", false},       // lists every value, in name order
      {"hello", "Music.Volume=40", false},
      {"quit", "Music.Volume=40", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    app->HandleConsoleLine(c.line);
    ASSERT_FALSE(app->Output().empty());
    EXPECT_EQ(app->Output().back(), c.lastOutput);
    EXPECT_EQ(app->QuitRequested(), c.quits);
  }
  EXPECT_EQ(app->GetValue("Music.Volume"), "40");
  EXPECT_EQ(app->GetSettings().musicVolume, 40);
  EXPECT_EQ(app->Output()[app->Output().size() - 2], "A.Value=1");
}

TEST_F(KFrameAppTest, SwitchRendererLoadsTheNamedLibrary) {
  Make();
  app->HandleConsoleLine("SwitchRenderer Other.dll");
  EXPECT_EQ(binder.tried, (std::vector<std::string>{"Other.dll"}));
  EXPECT_EQ(app->Renderer(), nullptr);
}

TEST_F(KFrameAppTest, ShutDownEventEndsTheLoopWithItsCodeAndWritesTheSettings) {
  Make();
  FrameEventLog frameEvents;
  app->FrameProducer::AddListener(&frameEvents);
  app->ResetTimes();
  Qor::GetEventQueue()->PostEvent("App.ShutDown", 5, 0, 0, 0);
  app->MainLoop();
  EXPECT_EQ(app->ExitCode(), 5);
  EXPECT_LT(pump.passes, 5);
  EXPECT_EQ(frameEvents.types.back(), Qor::Gamebase::FrameShutDown);
  Korvo::Settings written;
  EXPECT_TRUE(written.LoadFile((folder / "user" / "korvo.cfg").string()));
  app->FrameProducer::RemoveListener(&frameEvents);
}

}  // namespace
