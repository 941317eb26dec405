#pragma once
// Carries out the state requests of the global queue: "App.ChangeState",
// "App.PushState", "App.PopState" and "App.PopAnyState". New states are made by class
// name through a clone factory; the text of a request may carry parameters as in
// 'GSGame(Level=3,Mode=hard)'. States named by address (param1, "OldState", "State")
// are used only when they are on the stack.

#include <string>

#include "base/events/EventQueue.h"
#include "engine/states/CloneFactory.h"
#include "engine/states/GameStateManager.h"

namespace Korvo {

// Splits 'Name(key=value,...)' into the class name and params. params starts as the
// event's parameters; the pairs in the text override them. Pieces are stripped of
// blanks at their ends only; a piece without "=" is skipped; without ")" the text
// gives no pairs.
void ParseStateText(const std::string& text, std::string& className, StateParams& params);

// The log lines of the requests.
void LogChangeWithoutState();
void LogUnregisteredState(const char* request, const std::string& className);
void LogUnknownRequestState(const char* request, Qor::EventParam address);

template <class Renderer, class GUIEvent = GUI::OutputEvent>
class GameStateRequests : public Qor::IGlobalEventListener {
 public:
  using Manager = IGameStateManager<Renderer, GUIEvent>;
  using State = typename Manager::State;

  GameStateRequests(Manager& manager, const CCloneFactory& factory) : manager_(manager), factory_(factory) {
    Qor::IEventQueue* queue = Qor::GetEventQueue();
    changeId_ = queue->RegisterEvent(kChangeStateEvent);
    pushId_ = queue->RegisterEvent(kPushStateEvent);
    popId_ = queue->RegisterEvent(kPopStateEvent);
    popAnyId_ = queue->RegisterEvent(kPopAnyStateEvent);
  }

  ~GameStateRequests() override {
    Qor::IEventQueue* queue = Qor::GetEventQueue();
    for (int id : {changeId_, pushId_, popId_, popAnyId_}) queue->UnregisterEvent(id);
  }

  GameStateRequests(const GameStateRequests&) = delete;
  GameStateRequests& operator=(const GameStateRequests&) = delete;

  void OnGlobalEvent(const Qor::tGlobalEvent& event) override { Handle(event); }

  // Carries out a state request; false for any other event.
  bool Handle(const Qor::tGlobalEvent& event) {
    if (event.id == changeId_) {
      OnChangeState(event);
    } else if (event.id == pushId_) {
      OnPushState(event);
    } else if (event.id == popId_ || event.id == popAnyId_) {
      OnPop(event, event.id == popAnyId_);
    } else {
      return false;
    }
    return true;
  }

 private:
  // param1 as a new state handed over with the request.
  static State* HandedOver(const Qor::tGlobalEvent& event) { return reinterpret_cast<State*>(event.param1); }

  // A new state of the class in the text, with the parsed params; null (logged) when the
  // class is not a registered state.
  State* CreateState(const Qor::tGlobalEvent& event, const char* request) {
    std::string className;
    StateParams params = event.params;
    ParseStateText(event.text, className, params);
    ICloneAble* object = factory_.Create(className);
    State* state = dynamic_cast<State*>(object);
    if (!state) {
      delete object;
      LogUnregisteredState(request, className);
      return nullptr;
    }
    state->Params() = params;
    return state;
  }

  void OnChangeState(const Qor::tGlobalEvent& event) {
    if (State* given = HandedOver(event)) {
      given->Params() = event.params;
      manager_.ChangeState(given, nullptr);
      return;
    }
    if (event.text.empty()) {
      LogChangeWithoutState();
      return;
    }
    State* state = CreateState(event, "change to");
    if (!state) return;
    auto old = state->Params().find(kOldStateParam);
    if (old == state->Params().end()) {
      manager_.ChangeState(state, nullptr);
      return;
    }
    Qor::EventParam address = StateAddressOf(old->second);
    if (State* oldState = manager_.FindState(address)) {
      manager_.ChangeState(state, oldState);
    } else {
      // The state to replace has gone already: only the new one comes.
      LogUnknownRequestState(kOldStateParam, address);
      manager_.PushState(state);
    }
  }

  void OnPushState(const Qor::tGlobalEvent& event) {
    if (State* given = HandedOver(event)) {
      given->Params().insert(event.params.begin(), event.params.end());
      manager_.PushState(given);
      return;
    }
    if (event.text.empty()) return;
    manager_.PushState(CreateState(event, "push"));
  }

  void OnPop(const Qor::tGlobalEvent& event, bool any) {
    StateParams params = event.params;
    if (event.param1 == 0 && !event.text.empty()) {
      std::string unused;
      ParseStateText(event.text, unused, params);
    }
    if (any) {
      manager_.PopAnyState(params);
      return;
    }
    State* given = manager_.FindState(event.param1);
    if (event.param1 != 0 && !given) {
      LogUnknownRequestState(kPopStateEvent, event.param1);
      return;
    }
    manager_.PopStateWithParams(params, given);
  }

  Manager& manager_;
  const CCloneFactory& factory_;
  int changeId_ = 0;
  int pushId_ = 0;
  int popId_ = 0;
  int popAnyId_ = 0;
};

}  // namespace Korvo
