#pragma once
// A small state stack for the tests of the main menu and the options screen: a game
// host, the state manager with the request handler on the global queue, a factory that
// makes "GSMenu", "GSOptions" and a stand-in "GSGame", and a count of "App.ShutDown".

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "base/events/EventQueue.h"
#include "base/plugin_border/KRenderer.h"
#include "engine/states/CloneFactory.h"
#include "engine/states/GUIGameStateManager.h"
#include "engine/states/GameStateRequests.h"
#include "engine/states/OutputEvent.h"
#include "game/states/CGSMenu.h"
#include "game/states/CGSOptions.h"
#include "tests/game/support/FakeGameHost.h"

namespace MenuTest {

// Stands in for the game state: counts its calls.
class StubGame : public Korvo::GUIGameState<KRenderer> {
 public:
  Korvo::ICloneAble* Clone() override { return new StubGame(*this); }
  void Render(KRenderer*) override {}
  void Init() override { ++Counts().inits; }
  void Exit() override { ++Counts().exits; }
  void Resume() override { ++Counts().resumes; }

  struct Calls {
    int inits = 0;
    int exits = 0;
    int resumes = 0;
  };
  static Calls& Counts() {
    static Calls calls;
    return calls;
  }
};

// Counts the shut-down requests.
class ShutDownLog : public Qor::IGlobalEventListener {
 public:
  explicit ShutDownLog(int id) : id_(id) {}
  void OnGlobalEvent(const Qor::tGlobalEvent& event) override {
    if (event.id == id_) ++count;
  }
  int count = 0;

 private:
  int id_;
};

class StateRig : public ::testing::Test {
 protected:
  StateRig() : requests(manager, factory), shutDowns(Queue()->RegisterEvent("App.ShutDown")) {
    factory.Register("GSMenu", &Korvo::CreateInstance<CGSMenu>);
    factory.Register("GSOptions", &Korvo::CreateInstance<CGSOptions>);
    factory.Register("GSGame", &Korvo::CreateInstance<StubGame>);
    // Whatever earlier tests left queued (twice: what a delivery posts waits for the next).
    Queue()->ProcessQueue();
    Queue()->ProcessQueue();
    Queue()->AddListener(&requests);
    Queue()->AddListener(&shutDowns);
    StubGame::Counts() = StubGame::Calls();
    host.rows = {{0, "START"},        {1, "OPTIONS"},     {2, "QUIT"},          {3, "CANNON 1"},
                 {4, "CANNON 2"},     {5, "CANNON 3"},    {6, "FULL SCREEN"},   {7, "EFFECTS [FX.Volume]"},
                 {8, "MUSIC [Music.Volume]"}, {9, "CONTINUE"}, {10, "ABANDON"}, {11, "BACK"},
                 {12, "PRESS A KEY"}};
    host.bindings = {{0, CannonKey}, {1, 3}, {2, 4}};
    host.input.names = {{CannonKey, "1"}, {3, "2"}, {4, "3"}, {Space, "space"}, {ScanCode::Escape, "esc"}};
    host.values.SetValue("FX.Volume", "70");
    host.values.SetValue("Music.Volume", "50");
  }
  ~StateRig() override {
    Queue()->RemoveListener(&requests);
    Queue()->RemoveListener(&shutDowns);
    Queue()->UnregisterEvent(Queue()->GetEventId("App.ShutDown"));
  }

  static constexpr int CannonKey = 2;
  static constexpr int Space = 57;

  static Qor::IEventQueue* Queue() { return Qor::GetEventQueue(); }

  // Asks for a state on top, as the game does, and carries the request out.
  void Push(const std::string& className, const Korvo::StateParams& params = {}) {
    Korvo::PostStateRequest(Korvo::kPushStateEvent, className, params, 0);
    Queue()->ProcessQueue();
  }

  // One frame: the input's events, the states' updates, then the requests they posted.
  void Frame(float elapsed = 0.02f) {
    host.input.Update(elapsed);
    manager.Update(elapsed);
    Queue()->ProcessQueue();
  }

  // A press of the key, seen in the next frame.
  void PressAndFrame(int key) {
    host.input.Press(key);
    Frame();
  }

  // The class names on the stack, bottom first.
  std::string Stack() const {
    std::string names;
    for (auto* state : manager.States()) names += (names.empty() ? "" : " ") + state->GetClassName();
    return names;
  }

  template <class State>
  State* Top() const {
    return manager.States().empty() ? nullptr : dynamic_cast<State*>(manager.States().back());
  }

  GameTest::FakeGameHost host;
  Korvo::GUIGameStateManager<KRenderer> manager;
  Korvo::CCloneFactory factory;
  Korvo::GameStateRequests<KRenderer> requests;
  ShutDownLog shutDowns;
};

}  // namespace MenuTest
