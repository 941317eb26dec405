/*
 * Drives a stack of game states through requests posted on the global event queue. A posted
 * request reaches the request handler when the queue is processed; the handler makes states by
 * name in a factory, or takes one by address, and has the manager push, change or pop. Test states
 * write each call they get into one shared list, which the tests compare in order. A fake GUI root
 * does the same for the screens that the manager makes for its states. Parsing of the request text
 * is tested by itself at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/events/EventQueue.h"
#include "base/services/ServiceNames.h"
#include "engine/states/CloneFactory.h"
#include "engine/states/GUIGameStateManager.h"
#include "engine/states/GameStateRequests.h"
#include "tests/support/LogCapture.h"

namespace {

using Korvo::StateParams;

// Stands in for the renderer type of the templates and counts the Render calls it was passed to.
struct FakeRenderer {
  int drawn = 0;
};
struct FakeGUIEvent {
  int type = 0;
};

using Manager = Korvo::GUIGameStateManager<FakeRenderer, FakeGUIEvent>;
using Requests = Korvo::GameStateRequests<FakeRenderer, FakeGUIEvent>;
using ScreenState = Korvo::GUIGameState<FakeRenderer, FakeGUIEvent>;

// What the states were told, as "Name.Call".
std::vector<std::string>& Calls() {
  // A local static is made on first use and then shared by all states, whose destructors write to
  // it too.
  static std::vector<std::string> calls;
  return calls;
}

// Reports each call under its class name. The name comes from the factory entry, so one class can
// play A, B and C.
class TestState : public ScreenState {
 public:
  // The base classes are still whole at this point, so GetClassName can still be asked.
  ~TestState() override { Record("Deleted"); }
  Korvo::ICloneAble* Clone() override { return new TestState(*this); }

  void Init() override { Record("Init"); }
  void Exit() override { Record("Exit"); }
  void Render(FakeRenderer* renderer) override {
    ++renderer->drawn;
    Record("Render");
  }
  // std::to_string writes six decimals, so 0.5 appears as 0.500000 in the expected lists.
  void Update(float elapsed) override { Record("Update " + std::to_string(elapsed)); }
  void OnCovered() override { Record("Covered"); }
  void ResumeWithParams(const StateParams& params) override {
    std::string text;
    for (const auto& p : params) text += p.first + "=" + p.second + ";";
    Record("ResumeWithParams " + text);
    // The base version goes on to call Resume, so a resume with params shows up as two entries.
    ScreenState::ResumeWithParams(params);
  }
  void Resume() override { Record("Resume"); }
  bool OnGUIEvent(const FakeGUIEvent& event) override {
    Record("GUIEvent " + std::to_string(event.type));
    return true;
  }

  // Lets a test set the flags that the manager reads from a state, also after the push.
  void SetFlags(bool blocksLower, bool passive, bool updatesWhenCovered) {
    blocksLower_ = blocksLower;
    passive_ = passive;
    updatesWhenCovered_ = updatesWhenCovered;
  }

 private:
  void Record(const std::string& call) { Calls().push_back(GetClassName() + "." + call); }
};

class PassiveState : public TestState {
 public:
  // The flags are set in the constructor because the factory makes the object without arguments.
  PassiveState() { SetFlags(true, true, true); }
};

// Registered in the factory, but no game state.
class Widget : public Korvo::ICloneAble {
 public:
  Korvo::ICloneAble* Clone() override { return new Widget(*this); }
};

Qor::EventQueue* Queue() { return Qor::GetEventQueue(); }

// A manager, a factory and the request handler listening on the global queue.
class StateStack : public ::testing::Test {
 protected:
  // The handler works on this fixture's manager and factory, which are declared before it and so
  // are made first and destroyed last.
  StateStack() : requests(manager, factory) {
    for (const char* name : {"A", "B", "C", "GSGame"}) factory.Register(name, &Korvo::CreateInstance<TestState>);
    factory.Register("P", &Korvo::CreateInstance<PassiveState>);
    factory.Register("Widget", &Korvo::CreateInstance<Widget>);
    // Whatever earlier tests left queued (twice: what a delivery posts waits for the next).
    Queue()->ProcessQueue();
    Queue()->ProcessQueue();
    // Added after the queue is drained, so that requests left by other tests do not reach this
    // stack.
    Queue()->AddListener(&requests);
    Calls().clear();
  }
  // The queue is global and outlives the fixture, so it must not keep a pointer to the handler.
  ~StateStack() override { Queue()->RemoveListener(&requests); }

  static void Deliver() { Queue()->ProcessQueue(); }

  // Delivers at once, so the stack has changed by the time this returns.
  void Post(const char* name, const std::string& text, const StateParams& params = {}, Qor::EventParam param1 = 0) {
    Korvo::PostStateRequest(name, text, params, param1);
    Deliver();
  }

  // The class names from bottom to top, such as "A B" with B on top, and an empty string for an
  // empty stack.
  std::string Stack() const {
    std::string names;
    for (auto* state : manager.States()) names += (names.empty() ? "" : " ") + state->GetClassName();
    return names;
  }

  // Counts from the bottom. The index must lie on the stack, as it is not checked. The cast holds
  // because the states used in these tests derive from TestState.
  TestState* At(std::size_t index) const {
    auto it = manager.States().begin();
    std::advance(it, index);
    return static_cast<TestState*>(*it);
  }

  Manager manager;
  Korvo::CCloneFactory factory;
  Requests requests;
};

// Where a request's address comes from.
constexpr int kNoAddress = -1;
// Stands for an address that belongs to no state; the test uses that of a local int.
constexpr int kUnknownAddress = -2;

// One request of a table row. States get their addresses while a case runs, so a row names a stack
// index and the address is looked up later.
struct Request {
  // The defaults let a row leave out whatever it does not use.
  Request(const char* event, std::string text, StateParams params = {}, int param1Of = kNoAddress,
          const char* addressParam = nullptr, int addressOf = kNoAddress)
      : event(event), text(std::move(text)), params(std::move(params)), param1Of(param1Of),
        addressParam(addressParam), addressOf(addressOf) {}

  const char* event;
  std::string text;
  StateParams params;
  int param1Of;              // stack index (bottom 0) whose address goes into param1
  const char* addressParam;  // parameter that gets the address of addressOf
  int addressOf;
};

// The requests run in order on an empty stack, and the resulting stack is compared once after the
// last of them.
struct StackCase {
  const char* name;
  std::vector<Request> requests;
  // Written as StateStack::Stack returns it, bottom first.
  const char* stack;
  const char* log;  // a line that must have been logged, or null
};

const char kPush[] = "App.PushState";
const char kChange[] = "App.ChangeState";
const char kPop[] = "App.PopState";
const char kPopAny[] = "App.PopAnyState";

TEST_F(StateStack, CarriesOutRequestSequences) {
  int notAState = 0;
  // With "OldState" and 0, a row sends the address of the bottom state in that parameter. Changing
  // A to C in "A B" this way gives "B C": A is taken out and C goes on top. If the address names
  // no state, nothing is taken out and C is still pushed. PopState passes over a passive top and
  // removes the state below it, unless all are passive; PopAnyState takes the top in any case.
  const StackCase cases[] = {
      {"push two", {{kPush, "A"}, {kPush, "B(x=1)"}}, "A B", nullptr},
      {"pop the top", {{kPush, "A"}, {kPush, "B"}, {kPop, ""}}, "A", nullptr},
      {"change the active state", {{kPush, "A"}, {kPush, "B"}, {kChange, "C"}}, "A C", nullptr},
      {"change a named lower state", {{kPush, "A"}, {kPush, "B"}, {kChange, "C", {}, kNoAddress, "OldState", 0}},
       "B C", nullptr},
      {"change a state that has gone",
       {{kPush, "A"}, {kChange, "C", {}, kNoAddress, "OldState", kUnknownAddress}},
       "A C", "OldState names no state on the stack"},
      {"pop by param1", {{kPush, "A"}, {kPush, "B"}, {kPop, "", {}, 0}}, "B", nullptr},
      {"pop by an unknown param1", {{kPush, "A"}, {kPop, "", {}, kUnknownAddress}}, "A",
       "App.PopState names no state on the stack"},
      {"pop by State", {{kPush, "A"}, {kPush, "B"}, {kPop, "", {}, kNoAddress, "State", 0}}, "B", nullptr},
      {"pop by State in the text", {{kPush, "A"}, {kPush, "B"}, {kPop, "X(State=%A)"}}, "B", nullptr},
      {"pop any, the top", {{kPush, "A"}, {kPush, "P"}, {kPopAny, ""}}, "A", nullptr},
      {"pop any by State", {{kPush, "A"}, {kPush, "B"}, {kPopAny, "", {}, kNoAddress, "State", 0}}, "B", nullptr},
      {"pop any by an unknown State",
       {{kPush, "A"}, {kPush, "B"}, {kPopAny, "", {}, kNoAddress, "State", kUnknownAddress}}, "A B",
       "PopAnyState No state at"},
      {"pop skips a passive top", {{kPush, "A"}, {kPush, "P"}, {kPop, ""}}, "P", nullptr},
      {"pop with all passive takes the top", {{kPush, "P"}, {kPush, "P"}, {kPop, ""}}, "P", nullptr},
      {"pop on an empty stack", {{kPop, ""}, {kPopAny, ""}}, "", nullptr},
      {"push an unregistered class", {{kPush, "A"}, {kPush, "Z(x=1)"}}, "A",
       "KFrameApp: Trying to push unregistered state Z"},
      {"push a class that is no state", {{kPush, "Widget"}}, "", "KFrameApp: Trying to push unregistered state Widget"},
      {"change to an unregistered class", {{kPush, "A"}, {kChange, "Z"}}, "A",
       "KFrameApp: Trying to change to unregistered state Z"},
      {"change without state or text", {{kPush, "A"}, {kChange, ""}}, "A",
       "KFrameApp: ChangeState event without set state encountered!"},
      {"push without text", {{kPush, ""}}, "", nullptr},
  };
  for (const StackCase& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    for (const Request& r : c.requests) {
      // Called just before each post, since the state meant may have been pushed by an earlier
      // request of the same case.
      auto address = [&](int of) -> Qor::EventParam {
        if (of == kUnknownAddress) return reinterpret_cast<Qor::EventParam>(&notAState);
        return of == kNoAddress ? 0 : At(static_cast<std::size_t>(of))->Address();
      };
      StateParams params = r.params;
      if (r.addressParam) params[r.addressParam] = Korvo::StateAddressText(address(r.addressOf));
      std::string text = r.text;
      // "%A" in a text is replaced by the address of the bottom state, in the form the handler
      // reads.
      std::size_t mark = text.find("%A");
      if (mark != std::string::npos) text.replace(mark, 2, Korvo::StateAddressText(At(0)->Address()));
      Post(r.event, text, params, address(r.param1Of));
    }
    EXPECT_EQ(Stack(), c.stack);
    if (c.log) {
      EXPECT_TRUE(log.Contains(c.log)) << c.log;
    }
    while (!manager.IsEmpty()) manager.PopAnyState({});
  }
}

TEST_F(StateStack, NewStatesTakeTheParamsOfTheirRequest) {
  // Level is given twice, and the text wins over the params of the event. Spaces next to the
  // equals sign are kept, so the key is "Mode " and the value " hard".
  Post(kPush, "GSGame(Level=3, Mode = hard )", {{"Level", "1"}, {"From", "event"}});
  ASSERT_EQ(Stack(), "GSGame");
  EXPECT_EQ(At(0)->Params(), (StateParams{{"Level", "3"}, {"Mode ", " hard"}, {"From", "event"}}));
  // Without the closing bracket the class name still counts, but the list in the text is dropped
  // as a whole.
  Post(kChange, "A(Level=3", {{"From", "event"}});
  ASSERT_EQ(Stack(), "A");
  EXPECT_EQ(At(0)->Params(), (StateParams{{"From", "event"}}));
}

TEST_F(StateStack, HandedOverStatesArePushedOnceAndKeepTheirParams) {
  auto* state = new TestState;
  state->SetClassName("Given");
  state->Params()["Level"] = "7";
  // An address in param1 pushes this very object instead of making one. The request fills in just
  // the params that the state lacks: Level stays 7 and Mode is added.
  Post(kPush, "", {{"Level", "1"}, {"Mode", "easy"}}, state->Address());
  ASSERT_EQ(Stack(), "Given");
  EXPECT_EQ(state->Params(), (StateParams{{"Level", "7"}, {"Mode", "easy"}}));

  LogCapture log;
  // Pushing or changing to a state that is already on the stack is refused and logged, as the same
  // object would otherwise be on it twice.
  Post(kPush, "", {}, state->Address());
  Post(kChange, "", {}, state->Address());
  EXPECT_EQ(Stack(), "Given");
  EXPECT_TRUE(log.Contains("State Given is on the stack already"));
}

TEST_F(StateStack, StatesHearOfCoveringResumingAndChanges) {
  Post(kPush, "A");
  Post(kPush, "B");
  // The old top hears that it is covered before the new state is initialised.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Init", "A.Covered", "B.Init"}));

  Calls().clear();
  // The params of the pop request go to the state that comes back on top, after the popped one has
  // been deleted.
  Post(kPop, "", {{"Score", "10"}});
  EXPECT_EQ(Calls(), (std::vector<std::string>{"B.Exit", "B.Deleted", "A.ResumeWithParams Score=10;", "A.Resume"}));

  Post(kPush, "B");
  Calls().clear();
  Post(kChange, "C");  // away from the top: the state below is not resumed in between
  EXPECT_EQ(Calls(), (std::vector<std::string>{"B.Exit", "B.Deleted", "A.Covered", "C.Init"}));

  Calls().clear();
  // This request carries no params, and A hears just Resume.
  Post(kPopAny, "");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"C.Exit", "C.Deleted", "A.Resume"}));
}

TEST_F(StateStack, AStateAsksToLeaveOnlyOnce) {
  Post(kPush, "A");
  Post(kPush, "B");
  // The count is compared with this one, so other events already waiting do not matter.
  std::size_t before = Queue()->QueuedCount();
  At(1)->PopState();
  // Queues nothing, because this state has already asked to leave. A second pop would take A off
  // as well.
  At(1)->PopState();
  EXPECT_EQ(Queue()->QueuedCount(), before + 1);
  Deliver();
  EXPECT_EQ(Stack(), "A");

  // The second change no longer names the state to replace: it replaces the active one.
  At(0)->ChangeState("B");
  At(0)->ChangeState("C");
  // Both changes arrive in one delivery: the first replaces A by B, the second replaces B, which
  // is active by then, by C.
  Deliver();
  EXPECT_EQ(Stack(), "C");
}

// Flags for a stack of A, B and C, with the update calls expected from the top down.
struct UpdateCase {
  const char* name;
  bool topBlocks;
  bool lowerUpdatesWhenCovered;
  bool middlePassive;
  std::vector<std::string> calls;
};

TEST_F(StateStack, BlockedStatesGetNoElapsedTime) {
  // In "blocked" C stops the time for both states below. In "defaults" it blocks too, but they ask
  // to be updated when covered. In "not blocking" B gets its time and is itself the one that stops
  // A. In "passive below" B is passive and keeps its time, while the block by C still reaches A.
  const UpdateCase cases[] = {
      {"blocked", true, false, false, {"C.Update 0.500000", "B.Update 0.000000", "A.Update 0.000000"}},
      {"defaults", true, true, false, {"C.Update 0.500000", "B.Update 0.500000", "A.Update 0.500000"}},
      {"not blocking", false, false, false, {"C.Update 0.500000", "B.Update 0.500000", "A.Update 0.000000"}},
      {"passive below", true, false, true, {"C.Update 0.500000", "B.Update 0.500000", "A.Update 0.000000"}},
  };
  for (const UpdateCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"A", "B", "C"}) Post(kPush, name);
    At(0)->SetFlags(true, false, c.lowerUpdatesWhenCovered);
    // The middle state blocks exactly when the top does not, so A is below a blocking state in
    // each case.
    At(1)->SetFlags(!c.topBlocks, c.middlePassive, c.lowerUpdatesWhenCovered);
    At(2)->SetFlags(c.topBlocks, false, true);
    Calls().clear();
    manager.Update(0.5f);
    EXPECT_EQ(Calls(), c.calls);
    while (!manager.IsEmpty()) manager.PopAnyState({});
  }
}

TEST_F(StateStack, APassiveTopLeavesTheStateBelowActive) {
  Post(kPush, "A");
  Post(kPush, "P");
  // The passive state is on top of the stack, yet A stays the active one, and so the event below
  // goes to A alone.
  EXPECT_EQ(manager.GetActiveState(), At(0));
  Calls().clear();
  manager.ProcessEvent(FakeGUIEvent{7});
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A.GUIEvent 7"}));
}

// The GUI root's part: records what the manager asks of it.
class FakeGUIRoot : public Qor::Service::Service, public Korvo::IStateScreenHost<FakeRenderer> {
 public:
  // Hands out the slots in turn. The attempt is logged even when it yields null, which happens
  // without a screen class or once the four slots are used up.
  GUI::Component* CreateScreen() override {
    calls.push_back("create");
    if (!hasScreenClass || next == 4) return nullptr;
    return Screen(next++);
  }
  void FitToFrame(GUI::Component* screen) override { Log("fit", screen); }
  void Add(GUI::Component* screen) override { Log("add", screen); }
  void RemoveAndDestroy(GUI::Component* screen) override { Log("destroy", screen); }
  void Delete(GUI::Component* screen) override { Log("delete", screen); }
  // Keeps the callback, so a test can draw a screen the way the GUI would.
  void MakeOwnerDrawn(GUI::Component* screen, RenderCall render) override {
    Log("owner-draw", screen);
    drawers[Index(screen)] = render;
  }
  void FocusChildOf(GUI::Component* screen) override { Log("focus", screen); }

  // A screen is just an address inside slots and must not be dereferenced. Its distance from the
  // start gives back the number used in the log, so "add 0" means the first screen.
  GUI::Component* Screen(int index) { return reinterpret_cast<GUI::Component*>(&slots[index]); }

  std::vector<std::string> calls;
  RenderCall drawers[4];
  bool hasScreenClass = true;
  int next = 0;

 private:
  int Index(GUI::Component* screen) { return static_cast<int>(reinterpret_cast<char*>(screen) - slots); }
  void Log(const char* what, GUI::Component* screen) {
    calls.push_back(std::string(what) + " " + std::to_string(Index(screen)));
  }
  char slots[4] = {};
};

class StateScreens : public StateStack {
 protected:
  StateScreens() { Qor::GetEnvironment()->SetService(Qor::ServiceName::GUI, &root); }
  // The service has to be removed before root is destroyed. The manager belongs to the base class
  // and goes later still, possibly with states left on it.
  ~StateScreens() override { Qor::GetEnvironment()->RemoveService(Qor::ServiceName::GUI); }
  FakeGUIRoot root;
};

// Replaces the screen it was given by one of its own.
class OwnScreenState : public TestState {
 public:
  // Static because the factory makes states without arguments; a test must set it before the push,
  // as Init uses it at once.
  static FakeGUIRoot* root;
  void Init() override { SetScreen(root->Screen(3)); }
};
FakeGUIRoot* OwnScreenState::root = nullptr;

TEST_F(StateScreens, EachStateGetsAnOwnerDrawnScreenUntilItIsPopped) {
  Post(kPush, "A");
  // The screen is fitted and added before it becomes owner-drawn, and its focus is set last.
  EXPECT_EQ(root.calls, (std::vector<std::string>{"create", "fit 0", "add 0", "owner-draw 0", "focus 0"}));
  EXPECT_EQ(At(0)->GetScreen(), root.Screen(0));
  FakeRenderer renderer;
  // Drawing the screen must lead through the manager to the Render of the state it belongs to.
  root.drawers[0](&renderer, root.Screen(0));
  EXPECT_EQ(renderer.drawn, 1);

  root.calls.clear();
  Post(kPop, "");
  EXPECT_EQ(root.calls, (std::vector<std::string>{"delete 0"}));
}

TEST_F(StateScreens, AScreenReplacedInInitIsDestroyedAndTheNewOneShown) {
  OwnScreenState::root = &root;
  factory.Register("Own", &Korvo::CreateInstance<OwnScreenState>);
  Post(kPush, "Own");
  // Init runs once screen 0 has been added. The manager then destroys that screen and wires up the
  // state's own screen 3 instead.
  EXPECT_EQ(root.calls, (std::vector<std::string>{"create", "fit 0", "add 0", "destroy 0", "owner-draw 3", "add 3",
                                                  "focus 3"}));
  EXPECT_EQ(At(0)->GetScreen(), root.Screen(3));
}

// A manager that goes with states on its stack takes their screens out of the GUI root,
// whose owner draw would otherwise call into the manager after its end.
TEST_F(StateScreens, AManagerThatGoesDeletesTheScreensOfItsStates) {
  {
    Manager leaving;
    // The manager takes over the new states, so the test does not delete them.
    leaving.PushState(new TestState());
    leaving.PushState(new TestState());
    root.calls.clear();
  }
  // The screens go from the top state down.
  EXPECT_EQ(root.calls, (std::vector<std::string>{"delete 1", "delete 0"}));
}

TEST_F(StateScreens, WithoutAScreenClassTheStateRunsUndrawn) {
  root.hasScreenClass = false;
  LogCapture log;
  Post(kPush, "A");
  EXPECT_EQ(Stack(), "A");
  // The state is pushed all the same, just with a null screen, which the pop below has to cope
  // with.
  EXPECT_EQ(At(0)->GetScreen(), nullptr);
  EXPECT_TRUE(log.Contains("Screen is not a registered GUI class (add GUIScreen to project!)"));
  Post(kPop, "");
  EXPECT_EQ(Stack(), "");
}

TEST(StateText, SplitsTheClassNameFromItsParams) {
  struct Case {
    const char* text;
    const char* className;
    StateParams params;
  };
  // Keep is in the params before parsing and stays unless the text sets it. An entry without an
  // equals sign and an empty entry are skipped, and a value starts after the first equals sign, so
  // "a=b=c" gives a the value "b=c". A list that is not closed adds nothing.
  const Case cases[] = {
      {"GSGame", "GSGame", {{"Keep", "1"}}},
      {"GSGame(Level=3, Mode = hard )", "GSGame", {{"Keep", "1"}, {"Level", "3"}, {"Mode ", " hard"}}},
      {"GSGame(Level=3", "GSGame", {{"Keep", "1"}}},
      {"GSGame(Keep=2,NoValue,,a=b=c)", "GSGame", {{"Keep", "2"}, {"a", "b=c"}}},
      {"(x=1)", "", {{"Keep", "1"}, {"x", "1"}}},
  };
  for (const Case& c : cases) {
    std::string className;
    // Made anew for each case, since parsing adds to the map it is given.
    StateParams params{{"Keep", "1"}};
    Korvo::ParseStateText(c.text, className, params);
    EXPECT_EQ(className, c.className) << c.text;
    EXPECT_EQ(params, c.params) << c.text;
  }
}

}  // namespace
