#pragma once
// The stack of game states, bottom first. The active state is the topmost one that is
// not passive: it gets the fixed-step ticks and the GUI's output events. The manager
// owns the states on its stack and deletes them when they are popped. While the manager
// walks the stack (ticks, updates, renders, events), a state may pop or change itself
// or any other: the walk skips states that have left, and their deletion waits until
// the walk is over.

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "base/events/Delegate.h"
#include "base/events/EventQueue.h"
#include "base/events/Events.h"
#include "engine/states/GameState.h"

namespace Korvo {

// What the manager's observers hear, around each push and pop.
enum StateChangeCode { BeforePush = 1, AfterInit = 2, BeforePop = 3, AfterExit = 4 };

template <class Renderer, class GUIEvent>
struct tStateChange {
  int code;
  IGameState<Renderer, GUIEvent>* state;
};

// Logs that an address names no state on the stack.
void LogUnknownState(const char* where, Qor::EventParam address);
// Logs a push of a state that is on the stack already.
void LogStateOnStack(const char* className);

template <class Renderer, class GUIEvent = GUI::OutputEvent>
class IGameStateManager : public Qor::EventListener<GUIEvent> {
 public:
  using State = IGameState<Renderer, GUIEvent>;
  using Change = tStateChange<Renderer, GUIEvent>;
  using Observer = Qor::Delegate<void(const Change&)>;

  IGameStateManager() {
    Qor::IEventQueue* queue = Qor::GetEventQueue();
    for (int i = 0; i < kEventCount; ++i) eventIds_[i] = queue->RegisterEvent(kEventNames[i]);
  }

  ~IGameStateManager() override {
    while (!states_.empty()) PopAnyState(StateParams());
    Qor::IEventQueue* queue = Qor::GetEventQueue();
    for (int id : eventIds_) queue->UnregisterEvent(id);
  }

  IGameStateManager(const IGameStateManager&) = delete;
  IGameStateManager& operator=(const IGameStateManager&) = delete;

  // Puts the state on top; the manager owns it from now on. A null state, or one that
  // is on the stack already, does nothing.
  void PushState(State* state) {
    if (!state) return;
    if (Contains(state)) {
      LogStateOnStack(state->GetClassName().c_str());
      return;
    }
    Notify(BeforePush, state);
    if (State* active = GetActiveState()) active->OnCovered();
    states_.push_back(state);
    state->SetManager(this);
    state->Init();
    Notify(AfterInit, state);
    PostStateEvent(kStateInitialized, state);
  }

  // Pops the given state, else the active one, else (all passive) the top one; a given
  // state that is not on the stack is left alone. The new active state resumes.
  void PopState(State* state = nullptr) {
    if (Remove(state ? state : ActiveOrTop())) ResumeActive();
  }

  // Pops the given state, else the one the parameter "State" names, else the active one
  // (the top one when all are passive); the new active state resumes with the params.
  // A "State" that names no state on the stack pops nothing.
  void PopStateWithParams(const StateParams& params, State* state = nullptr) {
    if (!state && !StateFromParams(params, "PopStateWithParams", state)) return;
    if (!Remove(state ? state : ActiveOrTop()) || changeDepth_ != 0) return;
    if (State* active = GetActiveState()) active->ResumeWithParams(params);
  }

  // Pops the state that the parameter "State" names, else the top one whatever its flags.
  void PopAnyState(const StateParams& params) {
    State* state = nullptr;
    if (!StateFromParams(params, "PopAnyState", state)) return;
    if (Remove(state ? state : Top())) ResumeActive();
  }

  // Pops the old state (as PopState) and pushes the new one, without resuming the
  // state below in between. A new state that is on the stack already changes nothing.
  void ChangeState(State* newState, State* oldState) {
    if (newState && Contains(newState)) {
      LogStateOnStack(newState->GetClassName().c_str());
      return;
    }
    ++changeDepth_;
    PopState(oldState);
    PushState(newState);
    --changeDepth_;
  }

  // Walking down from the top: every state gets the elapsed time until one that blocks
  // lower states has had it; below that, only passive states and those that update
  // when covered get it, the others 0.
  void Update(float elapsed) {
    bool blocked = false;
    WalkFromTop([&](State* state) {
      bool real = !blocked || state->IsPassive() || state->UpdatesWhenCovered();
      state->Update(real ? elapsed : 0.0f);
      if (state->BlocksLower()) blocked = true;
    });
  }

  // One fixed step of the active state.
  void Tick() {
    Walk walk(*this);
    if (State* active = GetActiveState()) active->Tick();
  }

  // Calls visit (State*) for every state, bottom first, as the frame is drawn.
  template <class Visit>
  void ForEachState(Visit visit) {
    WalkSnapshot(states_.begin(), states_.end(), visit);
  }

  // Has a state on the stack render, as a walk: a state that pops itself or others
  // while it renders is deleted after it. Nothing for a state that has left the stack.
  void RenderState(State* state, Renderer* renderer) {
    Walk walk(*this);
    if (Contains(state)) state->Render(renderer);
  }

  void ActivateAll() {
    WalkFromTop([](State* state) { state->OnActivate(); });
  }
  void DeactivateAll() {
    WalkFromTop([](State* state) { state->OnDeactivate(); });
  }

  // GUI output events go to the active state.
  bool ProcessEvent(const GUIEvent& event) override {
    Walk walk(*this);
    if (State* active = GetActiveState()) active->OnGUIEvent(event);
    return true;
  }

  // The topmost state that is not passive, or null.
  State* GetActiveState() const {
    for (auto it = states_.rbegin(); it != states_.rend(); ++it)
      if (!(*it)->IsPassive()) return *it;
    return nullptr;
  }

  // The state on the stack at the address, or null.
  State* FindState(Qor::EventParam address) const {
    for (State* state : states_)
      if (state->Address() == address) return state;
    return nullptr;
  }

  const std::list<State*>& States() const { return states_; }
  bool IsEmpty() const { return states_.empty(); }

  void AddObserver(Observer observer) { observers_.Add(observer); }
  void RemoveObserver(Observer observer) { observers_.Remove(observer); }

 private:
  enum EventIndex { kStateInitialized, kStateExited, kPushedOnStack, kRemovedFromStack, kSendStateParam, kEventCount };
  static constexpr const char* kEventNames[kEventCount] = {"App.StateInitialized", "App.StateExited",
                                                           "App.StatePushedOnStack", "App.StateRemovedFromStack",
                                                           "App.SendStateParam"};

  // Marks a walk over the stack; popped states are deleted when the outermost one ends.
  // The walk's snapshot of the stack, if it takes one, is dropped when it ends.
  class Walk {
   public:
    explicit Walk(IGameStateManager& manager) : manager_(manager), mark_(manager.walkStates_.size()) {
      ++manager_.walkDepth_;
    }
    ~Walk() {
      manager_.walkStates_.resize(mark_);
      if (--manager_.walkDepth_ == 0) manager_.DeleteLeftStates();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

   private:
    IGameStateManager& manager_;
    size_t mark_;
  };

  // Calls visit (State*) for every state from the top down that is still on the stack
  // when its turn comes; states pushed meanwhile wait for the next walk.
  template <class Visit>
  void WalkFromTop(Visit visit) {
    WalkSnapshot(states_.rbegin(), states_.rend(), visit);
  }

  // Calls visit (State*) for the states in [first, last) that are still on the stack when
  // their turn comes. The snapshot goes on the end of walkStates_, which nested walks share
  // as a stack, so a frame's walks reuse its storage instead of allocating their own.
  template <class It, class Visit>
  void WalkSnapshot(It first, It last, Visit& visit) {
    Walk walk(*this);
    size_t begin = walkStates_.size();
    walkStates_.insert(walkStates_.end(), first, last);
    size_t end = walkStates_.size();
    for (size_t i = begin; i < end; ++i)
      if (Contains(walkStates_[i])) visit(walkStates_[i]);
  }

  void DeleteLeftStates() {
    std::vector<State*> left;
    left.swap(leftStates_);
    for (State* state : left) delete state;
  }

  bool Contains(const State* state) const {
    return std::find(states_.begin(), states_.end(), state) != states_.end();
  }
  State* Top() const { return states_.empty() ? nullptr : states_.back(); }
  State* ActiveOrTop() const {
    State* active = GetActiveState();
    return active ? active : Top();
  }

  // Reads the parameter "State": state becomes the one it names, or stays null when the
  // parameter is absent. False, with a log line, when it names no state on the stack.
  bool StateFromParams(const StateParams& params, const char* where, State*& state) const {
    auto found = params.find(kStateParam);
    if (found == params.end()) return true;
    Qor::EventParam address = StateAddressOf(found->second);
    state = FindState(address);
    if (!state) LogUnknownState(where, address);
    return state != nullptr;
  }

  // Unlinks, exits and deletes a state that is on the stack; false for any other.
  bool Remove(State* state) {
    if (!state || !Contains(state)) return false;
    Notify(BeforePop, state);
    states_.remove(state);
    state->Exit();
    PostStateEvent(kStateExited, state);
    Notify(AfterExit, state);
    if (walkDepth_ > 0)
      leftStates_.push_back(state);
    else
      delete state;
    return true;
  }

  void ResumeActive() {
    if (changeDepth_ != 0) return;
    if (State* active = GetActiveState()) active->Resume();
  }

  void Notify(int code, State* state) {
    Change change{code, state};
    observers_.Deliver([&](const Observer& observer) {
      observer(change);
      return false;
    });
  }

  void PostStateEvent(EventIndex index, State* state) {
    Qor::GetEventQueue()->PostEvent(kEventNames[index], state->GetClassName().c_str(), 0, 0, 0, 0);
  }

  int eventIds_[kEventCount] = {};
  std::list<State*> states_;
  int changeDepth_ = 0;
  // Walks over the stack in progress, and the states popped during them.
  int walkDepth_ = 0;
  std::vector<State*> leftStates_;
  // The snapshots of the walks in progress, outermost first.
  std::vector<State*> walkStates_;
  Qor::DeliveryList<Observer> observers_;
};

}  // namespace Korvo
