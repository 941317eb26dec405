#pragma once
// The state manager of the engine's application: each GUI game state gets an
// owner-drawn "Screen" component of the GUI root, inside whose drawing the state
// renders. Without a GUI root ("GUI" service) the states run without screens.

#include <map>

#include "base/services/Environment.h"
#include "base/services/ServiceNames.h"
#include "engine/states/GameStateManager.h"
#include "engine/states/StateScreenHost.h"

namespace Korvo {

// Logs that the GUI has no "Screen" class.
void LogMissingScreenClass();

template <class Renderer, class GUIEvent = GUI::OutputEvent>
class GUIGameStateManager : public IGameStateManager<Renderer, GUIEvent> {
 public:
  using Base = IGameStateManager<Renderer, GUIEvent>;
  using State = typename Base::State;
  using Change = typename Base::Change;
  using ScreenState = GUIGameState<Renderer, GUIEvent>;
  using Host = IStateScreenHost<Renderer>;

  GUIGameStateManager() { this->AddObserver(Observer()); }
  // States left on the stack go while the manager still hears them, so that their screens
  // leave the GUI root with them (an owner draw of the root must not outlive the manager).
  ~GUIGameStateManager() override {
    while (!this->IsEmpty()) this->PopAnyState(StateParams());
    this->RemoveObserver(Observer());
  }

  void OnStateEvent(const Change& change) {
    auto* state = dynamic_cast<ScreenState*>(change.state);
    Host* host = FindHost();
    if (!state || !host) return;
    switch (change.code) {
      case BeforePush: PrepareScreen(*host, *state); break;
      case AfterInit: AttachScreen(*host, *state); break;
      case AfterExit: DeleteScreen(*host, *state); break;
      default: break;
    }
  }

 private:
  typename Base::Observer Observer() { return typename Base::Observer(this, &GUIGameStateManager::OnStateEvent); }

  static Host* FindHost() { return dynamic_cast<Host*>(Qor::GetEnvironment()->GetService(Qor::ServiceName::GUI)); }

  // A new, sized screen for the state, or null (logged) when the GUI has no "Screen".
  static GUI::Component* MakeScreen(Host& host, ScreenState& state) {
    GUI::Component* screen = host.CreateScreen();
    if (!screen) {
      LogMissingScreenClass();
      return nullptr;
    }
    state.SetScreen(screen);
    host.FitToFrame(screen);
    return screen;
  }

  // Before the push: a state without a screen gets one, shown at once.
  void PrepareScreen(Host& host, ScreenState& state) {
    if (state.GetScreen()) return;
    GUI::Component* screen = MakeScreen(host, state);
    if (!screen) return;
    screens_[&state] = screen;
    host.Add(screen);
  }

  // After Init: a screen that the state replaced is thrown away and the new one shown;
  // the screen is made owner-drawn by the state and takes the GUI focus.
  void AttachScreen(Host& host, ScreenState& state) {
    bool replaced = false;
    auto made = screens_.find(&state);
    if (made != screens_.end()) {
      replaced = made->second != state.GetScreen();
      if (replaced) host.RemoveAndDestroy(made->second);
      screens_.erase(made);
    }
    GUI::Component* screen = state.GetScreen() ? state.GetScreen() : MakeScreen(host, state);
    if (!screen) return;
    host.MakeOwnerDrawn(screen, typename Host::RenderCall(this, &GUIGameStateManager::RenderScreen));
    if (replaced) host.Add(screen);
    host.FocusChildOf(screen);
  }

  // The owner draw of a screen: its state on the stack renders, protected as a walk.
  void RenderScreen(Renderer* renderer, GUI::Component* screen) {
    for (State* state : this->States()) {
      auto* screened = dynamic_cast<ScreenState*>(state);
      if (screened && screened->GetScreen() == screen) {
        this->RenderState(state, renderer);
        return;
      }
    }
  }

  void DeleteScreen(Host& host, ScreenState& state) {
    if (GUI::Component* screen = state.GetScreen()) host.Delete(screen);
    state.SetScreen(nullptr);
  }

  // Screens made before a push, until the pushed state's Init is done.
  std::map<const State*, GUI::Component*> screens_;
};

}  // namespace Korvo
