#pragma once
// A game state: one screen of the game (menu, play field, bonus count, options) on the
// state stack. States never change the stack themselves; they post the requests
// "App.PushState", "App.ChangeState" and "App.PopState", which are carried out when
// the global queue is delivered.

#include <map>
#include <string>

#include "base/events/EventQueue.h"
#include "engine/states/CloneAble.h"

namespace GUI {
class Component;
struct OutputEvent;
}  // namespace GUI

namespace Korvo {

using StateParams = std::map<std::string, std::string>;

constexpr char kChangeStateEvent[] = "App.ChangeState";
constexpr char kPushStateEvent[] = "App.PushState";
constexpr char kPopStateEvent[] = "App.PopState";
constexpr char kPopAnyStateEvent[] = "App.PopAnyState";
// The parameter of "App.ChangeState" that names the state to replace.
constexpr char kOldStateParam[] = "OldState";
// The parameter of the pop requests that names the state to pop.
constexpr char kStateParam[] = "State";

// A state's address as decimal text, pointer-wide; StateAddressOf reads it back.
std::string StateAddressText(Qor::EventParam address);
Qor::EventParam StateAddressOf(const std::string& text);
// Posts a global event with the text, parameters and param1.
void PostStateRequest(const char* name, const std::string& text, const StateParams& params, Qor::EventParam param1);

template <class Renderer, class GUIEvent>
class IGameStateManager;

template <class Renderer, class GUIEvent = GUI::OutputEvent>
class IGameState : public ICloneAble {
 public:
  using Manager = IGameStateManager<Renderer, GUIEvent>;

  virtual void Init() {}
  // Called while the state is popped, before it is deleted.
  virtual void Exit() {}
  virtual void Render(Renderer* renderer) = 0;
  // Every frame; elapsed is 0 while a state above blocks this one.
  virtual void Update(float elapsed) {}
  // Every fixed step, while this is the active state.
  virtual void Tick() {}
  // Another state was pushed above this one while it was active.
  virtual void OnCovered() {}
  // Active again after "App.PopState", with the request's parameters.
  virtual void ResumeWithParams(const StateParams& params) { Resume(); }
  // Active again after any other pop.
  virtual void Resume() {}
  virtual void OnDeactivate() {}
  virtual void OnActivate() {}
  // A GUI output event while this is the active state; true when handled.
  virtual bool OnGUIEvent(const GUIEvent& event) { return false; }

  // The address by which events and parameters name this state.
  Qor::EventParam Address() const { return reinterpret_cast<Qor::EventParam>(this); }
  StateParams& Params() { return params_; }
  const StateParams& Params() const { return params_; }
  Manager* GetManager() const { return manager_; }
  void SetManager(Manager* manager) { manager_ = manager; }
  bool BlocksLower() const { return blocksLower_; }
  bool IsPassive() const { return passive_; }
  bool UpdatesWhenCovered() const { return updatesWhenCovered_; }

 protected:
  // Set once the state has asked to leave, so that it asks only once.
  bool exitRequested_ = false;
  // States below get an elapsed time of 0.
  bool blocksLower_ = true;
  // Never the active state.
  bool passive_ = false;
  // Keeps the real elapsed time below a state that blocks lower ones.
  bool updatesWhenCovered_ = true;

 private:
  Manager* manager_ = nullptr;
  StateParams params_;
};

// A state drawn inside its own owner-drawn "Screen" component, which the state manager
// makes and deletes.
template <class Renderer, class GUIEvent = GUI::OutputEvent>
class GUIGameState : public IGameState<Renderer, GUIEvent> {
 public:
  GUIGameState() = default;
  // A copy starts without a screen: a screen belongs to one state.
  GUIGameState(const GUIGameState& other) : IGameState<Renderer, GUIEvent>(other) {}
  GUIGameState& operator=(const GUIGameState&) = delete;

  GUI::Component* GetScreen() const { return screen_; }
  void SetScreen(GUI::Component* screen) { screen_ = screen; }

  // Asks to be popped; a second call posts nothing.
  void PopState() {
    if (this->exitRequested_) return;
    this->exitRequested_ = true;
    PostStateRequest(kPopStateEvent, std::string(), StateParams(), this->Address());
  }

  // Asks to be replaced by a new state of the class; the first call names this state
  // as the one to replace, a later one replaces whatever state is active then.
  void ChangeState(const std::string& className) {
    StateParams params;
    if (!this->exitRequested_) {
      this->exitRequested_ = true;
      params[kOldStateParam] = StateAddressText(this->Address());
    }
    PostStateRequest(kChangeStateEvent, className, params, 0);
  }

  // Asks for a new state of the class, with the parameters, on top of the stack.
  void PushStateByName(const std::string& className, const StateParams& params) {
    PostStateRequest(kPushStateEvent, className, params, 0);
  }

 private:
  GUI::Component* screen_ = nullptr;
};

}  // namespace Korvo
