// States that pop or change themselves or others while the manager walks the stack.
// Each acting state goes on using itself after its request, as a real state does; the
// host build's sanitizer reports any state that was freed too early.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/states/GameStateManager.h"

namespace {

struct FakeRenderer {};
struct FakeGUIEvent {};

using Manager = Korvo::IGameStateManager<FakeRenderer, FakeGUIEvent>;
using State = Korvo::IGameState<FakeRenderer, FakeGUIEvent>;

enum class When { Update, Tick, Render, GUIEvent };
enum class Does { PopSelf, PopBelow, ChangeSelf };

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class WalkState : public State {
 public:
  explicit WalkState(const char* name) { SetClassName(name); }
  ~WalkState() override { Calls().push_back(GetClassName() + ".Deleted"); }
  Korvo::ICloneAble* Clone() override { return nullptr; }

  void Exit() override { Record("Exit"); }
  void Render(FakeRenderer*) override { Act(When::Render, "Render"); }
  void Update(float) override { Act(When::Update, "Update"); }
  void Tick() override { Act(When::Tick, "Tick"); }
  bool OnGUIEvent(const FakeGUIEvent&) override {
    Act(When::GUIEvent, "GUIEvent");
    return true;
  }

  // What this state does, once, when the call comes.
  void Plan(When when, Does does) {
    acts_ = true;
    when_ = when;
    does_ = does;
  }

 private:
  void Record(const std::string& call) { Calls().push_back(GetClassName() + "." + call); }

  void Act(When when, const char* call) {
    Record(call);
    if (!acts_ || when != when_) return;
    acts_ = false;
    Manager* manager = GetManager();
    switch (does_) {
      case Does::PopSelf: manager->PopState(this); break;
      case Does::PopBelow: manager->PopState(manager->States().front()); break;
      case Does::ChangeSelf: manager->ChangeState(new WalkState("New"), this); break;
    }
    Record(std::string(call) + " done");  // the state itself, after its request
  }

  bool acts_ = false;
  When when_ = When::Update;
  Does does_ = Does::PopSelf;
};

struct WalkCase {
  const char* name;
  When when;
  Does does;
  std::vector<std::string> calls;
  const char* stack;  // after the walk, bottom first
};

class StateWalk : public ::testing::TestWithParam<WalkCase> {
 protected:
  void SetUp() override {
    Calls().clear();
    manager.PushState(new WalkState("A"));
    manager.PushState(top);
  }

  void RunWalk(When when) {
    switch (when) {
      case When::Update: manager.Update(0.5f); break;
      case When::Tick: manager.Tick(); break;
      case When::Render: manager.ForEachState([](State* state) { state->Render(nullptr); }); break;
      case When::GUIEvent: manager.ProcessEvent(FakeGUIEvent{}); break;
    }
  }

  std::string Stack() const {
    std::string names;
    for (State* state : manager.States()) names += (names.empty() ? "" : " ") + state->GetClassName();
    return names;
  }

  Manager manager;
  WalkState* top = new WalkState("B");
};

TEST_P(StateWalk, StatesThatLeaveAreDeletedAfterTheWalk) {
  const WalkCase& c = GetParam();
  top->Plan(c.when, c.does);
  RunWalk(c.when);
  EXPECT_EQ(Calls(), c.calls);
  EXPECT_EQ(Stack(), c.stack);

  // Outside a walk a pop deletes at once.
  Calls().clear();
  State* last = manager.States().back();
  const std::string name = last->GetClassName();
  manager.PopState(last);
  EXPECT_EQ(Calls(), (std::vector<std::string>{name + ".Exit", name + ".Deleted"}));
}

INSTANTIATE_TEST_SUITE_P(
    Requests, StateWalk,
    ::testing::Values(
        WalkCase{"PopSelfInUpdate", When::Update, Does::PopSelf,
                 {"B.Update", "B.Exit", "B.Update done", "A.Update", "B.Deleted"}, "A"},
        WalkCase{"PopSelfInTick", When::Tick, Does::PopSelf, {"B.Tick", "B.Exit", "B.Tick done", "B.Deleted"}, "A"},
        WalkCase{"PopSelfInRender", When::Render, Does::PopSelf,
                 {"A.Render", "B.Render", "B.Exit", "B.Render done", "B.Deleted"}, "A"},
        WalkCase{"PopSelfInGUIEvent", When::GUIEvent, Does::PopSelf,
                 {"B.GUIEvent", "B.Exit", "B.GUIEvent done", "B.Deleted"}, "A"},
        // The state below has left before its turn: it is not updated.
        WalkCase{"PopBelowInUpdate", When::Update, Does::PopBelow,
                 {"B.Update", "A.Exit", "B.Update done", "A.Deleted"}, "B"},
        // The new state waits for the next walk.
        WalkCase{"ChangeSelfInUpdate", When::Update, Does::ChangeSelf,
                 {"B.Update", "B.Exit", "B.Update done", "A.Update", "B.Deleted"}, "A New"}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

}  // namespace
