// The application frame with a GUI root: each state drawn through its screen, then the
// other top-level components; the root's update; its deletions on quit; its resources
// before the renderer goes; the state manager as its listener; and its assets.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/services/ServiceNames.h"
#include "engine/app/KFrameApp.h"
#include "tests/support/FakeFramePlatform.h"
#include "tests/support/InertRenderer.h"

namespace {

// The using declarations let the tests call the quit sequence and the update directly, without
// running the main loop.
class TestApp : public Korvo::CKFrameApp {
 public:
  using CKFrameApp::CKFrameApp;
  using CKFrameApp::RunQuitSequence;
  using CKFrameApp::Update;
  void GetStartupParameters(Qor::Gamebase::StartupParameters*) override {}
};

// Screens are only handed around by the engine; any distinct addresses do.
GUI::Component* ScreenAt(std::uintptr_t address) { return reinterpret_cast<GUI::Component*>(address); }

// A GUI root that records what the frame asks of it, as words in order.
class RecordingRoot : public Qor::Service::Service,
                      public Korvo::IGUIRoot,
                      public Qor::EventProducer<GUI::OutputEvent> {
 public:
  // Tests compare this list whole, so an extra call or another order fails them; they clear it to
  // leave out the calls of a preparing step.
  std::vector<std::string> calls;
  std::vector<GUI::Component*> others;  // drawn by DisplayOtherTopLevel unless drawn already

  void Update(float) override { calls.emplace_back("Update"); }
  void SetRenderer(KRenderer* renderer) override { calls.emplace_back(renderer ? "Renderer" : "NoRenderer"); }
  void Resize(std::int32_t w, std::int32_t h) override {
    calls.push_back("Resize " + std::to_string(w) + "x" + std::to_string(h));
  }
  void DisplayBackground() override { calls.emplace_back("Background"); }
  void DisplayTopLevel(GUI::Component* c) override {
    // The address is written in decimal: the screen at 0x100 is recorded as "Draw 256".
    calls.push_back("Draw " + std::to_string(reinterpret_cast<std::uintptr_t>(c)));
  }
  // Goes through DisplayTopLevel, so these components show up as "Draw" entries too, after those
  // of the states.
  void DisplayOtherTopLevel(const std::vector<GUI::Component*>& drawn, const Viewport&) override {
    for (GUI::Component* c : others)
      if (std::find(drawn.begin(), drawn.end(), c) == drawn.end()) DisplayTopLevel(c);
  }
  void DeleteTopLevel() override { calls.emplace_back("DeleteTopLevel"); }
  void SetDefaultFont(KFont*) override { calls.emplace_back("Font"); }
  void SetDefaultSection(int index, const Korvo::SectionData&) override {
    calls.push_back("Section " + std::to_string(index));
  }
  void DropRendererResources() override { calls.emplace_back("Drop"); }
  void ReleaseBackground(KRenderer* loaded) override {
    calls.emplace_back(loaded ? "ReleaseBackground Renderer" : "ReleaseBackground");
  }
  // The root is its own producer, so root.Listeners() shows directly who has subscribed to it.
  Qor::IEventProducer<GUI::OutputEvent>* OutputProducer() override { return this; }
};

// Counts its own renders and notes the types of the GUI events it receives. The outputs vector
// belongs to the test and may be null, in which case events are accepted without being noted.
class ScreenState : public Korvo::CKFrameApp::StateManager::ScreenState {
 public:
  ScreenState(GUI::Component* screen, std::vector<int>* outputs = nullptr) : outputs_(outputs) { SetScreen(screen); }
  Korvo::ICloneAble* Clone() override { return nullptr; }
  void Render(KRenderer*) override { ++renders; }
  bool OnGUIEvent(const GUI::OutputEvent& event) override {
    if (outputs_) outputs_->push_back(event.type);
    return true;
  }
  int renders = 0;

 private:
  std::vector<int>* outputs_;
};

class RendererStub : public InertRenderer {
 public:
  bool BeginScene() override { return true; }
};

// The application is built by Make and not in SetUp, so a test can first change the registered
// services or choose other plug-ins. The fakes are declared before app because it is constructed
// with references to them.
struct FrameGUITest : ::testing::Test {
  HandClock clock{10.0};
  NoMessages pump;
  RendererPlugins binder;
  RecordingWindows windows;
  RendererStub renderer;
  RecordingRoot root;
  std::unique_ptr<TestApp> app;
  // The settings that the quit sequence writes go here.
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "vq-frame-gui";

  void SetUp() override { Qor::GetEnvironment()->SetService(Qor::ServiceName::GUI, &root); }
  void TearDown() override {
    // The application goes first, while the root is still registered, so that its destructor can
    // reach it. The root is then unregistered before the fixture destroys it.
    app.reset();
    Qor::GetEnvironment()->RemoveService(Qor::ServiceName::GUI);
    std::filesystem::remove_all(folder);
  }
  void Make(Korvo::IPluginBinder* plugins = nullptr) {
    // Without this the old application would live until the assignment below, after the new one is
    // constructed, and both would exist at once.
    app.reset();
    app = std::make_unique<TestApp>(clock, pump, plugins ? *plugins : binder, windows,
                                    std::make_unique<Korvo::AppWindowBase>(NoProcedure));
    app->GetValueStorage().InitFolders(folder.string(), folder.string(), "user");
    // This size comes back as "Resize 320x200" in the drawing test.
    app->GetRenderFrame().width = 320;
    app->GetRenderFrame().height = 200;
  }
};

TEST_F(FrameGUITest, RenderDrawsEachStateInsideItsScreenBottomUpThenTheOtherTopLevelComponents) {
  Make();
  auto* bottom = new ScreenState(ScreenAt(0x100));
  auto* top = new ScreenState(ScreenAt(0x200));
  app->States().PushState(bottom);
  app->States().PushState(top);
  // Two of the three are screens of states and are already drawn, so only 0x300, recorded as 768,
  // is added at the end.
  root.others = {ScreenAt(0x100), ScreenAt(0x300), ScreenAt(0x200)};
  app->Render(&renderer);
  EXPECT_EQ(root.calls, (std::vector<std::string>{"Renderer", "Resize 320x200", "Background", "Draw 256", "Draw 512",
                                                  "Draw 768"}));
  EXPECT_EQ(bottom->renders + top->renders, 0) << "the screens' owner draw renders the states";
}

TEST_F(FrameGUITest, WithoutAGUIRootEachStateRendersItself) {
  // Done before Make, so that the application is constructed without a root and the state's own
  // Render is used.
  Qor::GetEnvironment()->RemoveService(Qor::ServiceName::GUI);
  Make();
  auto* state = new ScreenState(nullptr);
  app->States().PushState(state);
  app->Render(&renderer);
  EXPECT_EQ(state->renders, 1);
  // Puts back what SetUp registered, as TearDown removes it again.
  Qor::GetEnvironment()->SetService(Qor::ServiceName::GUI, &root);
}

TEST_F(FrameGUITest, UpdateReachesTheRootAndQuitDeletesItsTopLevelComponents) {
  Make();
  app->Update(0.1f);
  // Nothing is cleared after Make, so this also shows that constructing the application calls none
  // of the recorded methods.
  EXPECT_EQ(root.calls, std::vector<std::string>{"Update"});
  root.calls.clear();
  app->RunQuitSequence();
  EXPECT_EQ(root.calls, std::vector<std::string>{"DeleteTopLevel"});
}

TEST_F(FrameGUITest, StateManagerHearsTheRootWhileBothExist) {
  std::vector<int> outputs;
  Make();
  app->States().PushState(new ScreenState(nullptr, &outputs));
  root.SendEvent(GUI::OutputEvent{0x3000});
  EXPECT_EQ(outputs, std::vector<int>{0x3000});
  // Taking the service away must unsubscribe the state manager, and registering it again must
  // subscribe it exactly once, all during the life of one application.
  Qor::GetEnvironment()->RemoveService(Qor::ServiceName::GUI);
  EXPECT_TRUE(root.Listeners().empty());
  Qor::GetEnvironment()->SetService(Qor::ServiceName::GUI, &root);
  EXPECT_EQ(root.Listeners().size(), 1u);
  app.reset();
  EXPECT_TRUE(root.Listeners().empty()) << "the application leaves the root before it goes";
}

TEST_F(FrameGUITest, SwitchingTheRendererFirstHasTheGUIDropWhatTheOldOneMade) {
  Make();
  app->LoadRenderer(nullptr);
  EXPECT_TRUE(root.calls.empty()) << "no renderer, nothing to drop";
  // A renderer in place, as after loading one.
  RendererPlugins loaded;
  loaded.renderer = &renderer;
  Make(&loaded);
  app->LoadRenderer("Vellor.dll");
  // Leaves out the calls made while the renderer was loaded.
  root.calls.clear();
  app->UnloadPlugins();
  // The order matters: the GUI lets go of its resources while it still has the renderer, and only
  // then is given null.
  EXPECT_EQ(root.calls, (std::vector<std::string>{"Drop", "NoRenderer"}));
}

TEST_F(FrameGUITest, TheApplicationReleasesTheBackgroundThroughTheRendererOnlyWhileItIsLoaded) {
  RendererPlugins loaded;
  loaded.renderer = &renderer;
  Make(&loaded);
  app->LoadRenderer("Vellor.dll");
  root.calls.clear();
  app.reset();
  // The recorded word "Renderer" stands for a non-null argument: the renderer is still there when
  // the application's destructor releases the background.
  EXPECT_EQ(root.calls, std::vector<std::string>{"ReleaseBackground Renderer"});
  Qor::GetEnvironment()->RemoveService(Qor::ServiceName::Renderer);  // left by the unfinished run
  // This application uses the default binder and loads no renderer, so the release is still asked
  // for, but with null.
  Make();
  root.calls.clear();
  app.reset();
  EXPECT_EQ(root.calls, std::vector<std::string>{"ReleaseBackground"});
}

}  // namespace
