// The root between the input service and the tree: translation of input events, button
// events made from mouse moves, key routing to the focus, Tab and arrow-key moves, and
// attaching to and detaching from its services.

#include <gtest/gtest.h>

#include "base/services/ServiceNames.h"
#include "engine/window/RenderFrame.h"
#include "tests/gui/FakeInput.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/RootFixture.h"

namespace GUITest {
namespace {

// The arrow codes are used in two ways: as key codes of key events and as the value of character
// events. Only the second form moves the focus.
constexpr int kTab = 15, kUp = 200, kLeft = 203, kRight = 205, kDown = 208;

class InputTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    // The root attaches itself as soon as the service is set, so tests need no further call to
    // connect the two.
    Qor::GetEnvironment()->SetService(Qor::ServiceName::Input, &input);
  }
  void TearDown() override {
    // The fake input is a member of the fixture, and the environment must not keep a pointer to it
    // after the test.
    Qor::GetEnvironment()->RemoveService(Qor::ServiceName::Input);
    RootTest::TearDown();
  }
  // A probe at the top level (or in parent) that the tree owns.
  Probe* AddProbe(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, GUI::Component* parent = nullptr,
                  std::uint32_t flags = 0) {
    auto* probe = new Probe(x, y, w, h);
    // The flags are set before the probe joins the tree, so the tree never sees it without them.
    probe->ModifyFlags(flags, 0);
    if (parent) {
      parent->Add(probe);
    } else {
      root->Add(probe);
    }
    return probe;
  }
  // Input is queued when a test posts it and reaches the tree only when the service is updated. A
  // test therefore calls this before it checks a result.
  void Frame() { input.Update(0.0f); }

  FakeInput input;
};

TEST_F(InputTest, EveryEventQueuedInAFrameIsHandledInThatFrame) {
  Probe* field = AddProbe(0, 0, 100, 100);
  // Characters go to the focus while the mouse goes to what lies under it. The field is both here,
  // so it receives all six events.
  root->SetFocus(field);
  for (int i = 0; i < 5; ++i) input.Character('a' + i);
  input.Mouse(10, 10, 0);
  Frame();
  int characters = 0;
  // The comparison adds 1 for each character event and 0 for the others.
  for (std::int32_t type : field->types) characters += type == GUI::EventKeyChar;
  EXPECT_EQ(characters, 5);
  EXPECT_TRUE(field->Got(GUI::EventMouseMove));
  // The qualified name picks the listener base for input events, whose queue must be empty after
  // the frame.
  EXPECT_EQ(root->Qor::EventListener<Korvo::tInputEvent>::QueuedCount(), 0u);
}

struct Translation {
  const char* name;
  Korvo::tInputEvent input;
  std::int32_t type;  // 0: nothing arrives
  std::uint16_t key;
  std::intptr_t param;
  std::int32_t x, y;  // in the target's client area, inside its 1-pixel edge
};

class TranslationTest : public InputTest, public ::testing::WithParamInterface<Translation> {};

TEST_P(TranslationTest, InputEventBecomesComponentEvent) {
  const Translation& t = GetParam();
  Probe* target = AddProbe(0, 0, 400, 300);
  root->SetFocus(target);
  // Forgets what the probe received while it was added and focused. Otherwise the cases that
  // expect nothing would find those events.
  target->Forget();
  input.PostEvent(t.input);
  Frame();
  if (t.type == 0) {
    EXPECT_TRUE(target->events.empty());
    return;
  }
  ASSERT_TRUE(target->Got(t.type));
  const GUI::ComponentEvent got = target->Last(t.type);
  EXPECT_EQ(got.key, t.key);
  EXPECT_EQ(got.param, t.param);
  EXPECT_EQ(got.x, t.x);
  EXPECT_EQ(got.y, t.y);
}

// The fields mean different things for different types. For mouse input key holds the y position:
// In(1, 40, 30, 0) is a move to (30, 40), which arrives as (29, 39) inside the 1-pixel edge. For a
// character the code is in value.
Korvo::tInputEvent In(int type, int key, int x, int value) {
  Korvo::tInputEvent event;
  event.type = type;
  event.key = static_cast<std::int16_t>(key);
  event.x = static_cast<std::int16_t>(x);
  event.value = value;
  return event;
}

// A character is cut to its low 16 bits, so 0x10041 arrives as 0x41, while 0x263A gives no event
// at all. Wheel input has its direction in the type, which becomes a param of -1 or 1. Key events
// pass key and value on unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslationTest,
    ::testing::Values(Translation{"Move", In(1, 40, 30, 0), GUI::EventMouseMove, 0, 0, 29, 39},
                      Translation{"Character", In(2, 0, 0, 'q'), GUI::EventKeyChar, 'q', 0, 0, 0},
                      Translation{"CharacterLow16", In(2, 0, 0, 0x10041), GUI::EventKeyChar, 0x41, 0, 0, 0},
                      Translation{"WideCharacter", In(2, 0, 0, 0x263A), 0, 0, 0, 0, 0},
                      Translation{"WheelDown", In(3, 20, 10, 0), GUI::EventWheel, 0, -1, 9, 19},
                      Translation{"WheelUp", In(4, 20, 10, 0), GUI::EventWheel, 0, 1, 9, 19},
                      Translation{"KeyDown", In(7, 30, 0, 2), GUI::EventKeyDown, 30, 2, 0, 0},
                      Translation{"KeyUp", In(8, 30, 0, 1), GUI::EventKeyUp, 30, 1, 0, 0},
                      Translation{"Unknown", In(5, 30, 0, 1), 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<Translation>& info) { return std::string(info.param.name); });

TEST_F(InputTest, OneMoveThatReleasesLeftAndPressesRightGivesLeftUpRightDownThenTheMove) {
  Probe* target = AddProbe(0, 0, 400, 300);
  // This first move sets the button state that the next one is compared with; its own press is
  // then forgotten.
  input.Mouse(10, 10, GUI::kLeftButton);
  Frame();
  target->Forget();
  // Left is gone from the mask and right is new, so one input yields two button events. The
  // release comes before the press, and the move itself comes last.
  input.Mouse(12, 10, GUI::kRightButton);
  Frame();
  EXPECT_EQ(target->types, (std::vector<std::int32_t>{GUI::EventLeftUp, GUI::EventRightDown, GUI::EventMouseMove}));
}

TEST_F(InputTest, KeysWithoutFocusAreNotRouted) {
  Probe* target = AddProbe(0, 0, 400, 300);
  input.Key(30, true);
  Frame();
  EXPECT_FALSE(target->Got(GUI::EventKeyDown));
}

// Three stops lie inside the dialog and one outside. The outer stop would get the focus if Tab did
// not keep to the dialog.
class TabTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    dialog = AddProbe(0, 0, 400, 300);
    for (int i = 0; i < 3; ++i) stops[i] = AddProbe(10 + 100 * i, 10, 50, 20, dialog, GUI::FlagTabStop);
    other = AddProbe(500, 0, 50, 20, nullptr, GUI::FlagTabStop);
  }
  Probe* dialog = nullptr;
  Probe* stops[3] = {};
  Probe* other = nullptr;
};

TEST_F(TabTest, TabWrapsInsideTheDialogAndShiftTabGoesBack) {
  root->SetFocus(stops[2]);
  input.Key(kTab, true);
  Frame();
  EXPECT_EQ(root->GetFocus(), stops[0]);
  // Shift is set both as the state of the service and as a modifier of the key event.
  input.shift = true;
  input.Key(kTab, true, Korvo::InputShift);
  Frame();
  EXPECT_EQ(root->GetFocus(), stops[2]);
}

TEST_F(TabTest, TabMovesOnFromAFocusThatCannotTakeKeys) {
  root->SetFocus(stops[0]);
  // Disabled behind the root's back, as a control may do to itself.
  stops[0]->ModifyFlags(GUI::FlagDisabled, 0);
  root->SetFocus(stops[0]);
  input.Key(kTab, true);
  Frame();
  // The test only demands that the focus leaves the disabled stop, not which stop receives it.
  EXPECT_NE(root->GetFocus(), stops[0]);
}

TEST_F(TabTest, KeysOfADisabledFocusAreSwallowed) {
  root->SetFocus(stops[1]);
  stops[1]->Forget();
  dialog->SetEnabled(false);
  if (root->GetFocus() == stops[1]) {
    input.Key(30, true);
    Frame();
  }
  EXPECT_FALSE(stops[1]->Got(GUI::EventKeyDown));
}

struct ArrowCase {
  const char* name;
  int key;
  int type;               // input type: 2 character, 7 key down
  Qor::Point candidate;   // position of the one other tab stop
  bool moves;
};

class ArrowTest : public InputTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowTest, ArrowCharacterMovesTheFocusWithinTheCone) {
  const ArrowCase& c = GetParam();
  Probe* from = AddProbe(200, 200, 20, 20, nullptr, GUI::FlagTabStop);
  Probe* to = AddProbe(c.candidate.x, c.candidate.y, 20, 20, nullptr, GUI::FlagTabStop);
  root->SetFocus(from);
  // A character carries the arrow code in value with key 0, a key-down carries it in key.
  input.PostEvent(In(c.type, c.type == 2 ? 0 : c.key, 0, c.type == 2 ? c.key : 0));
  Frame();
  EXPECT_EQ(root->GetFocus(), c.moves ? to : from);
}

// Both components have the same size, so the difference of their positions is the direction. From
// (200, 200) to (260, 140) is 60 across and 60 up, exactly 45 degrees, and still counts. A
// candidate at (260, 100) is 100 up for 60 across and falls outside the cone. At 520 the direction
// is right, but the distance of 320 is too great.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrowTest,
    ::testing::Values(ArrowCase{"Down", kDown, 2, {200, 260}, true}, ArrowCase{"Up", kUp, 2, {200, 140}, true},
                      ArrowCase{"Left", kLeft, 2, {140, 200}, true}, ArrowCase{"Right", kRight, 2, {260, 200}, true},
                      ArrowCase{"ExactlyFortyFive", kRight, 2, {260, 140}, true},
                      ArrowCase{"OutsideTheCone", kRight, 2, {260, 100}, false},
                      ArrowCase{"WrongWay", kDown, 2, {200, 140}, false},
                      ArrowCase{"TooFar", kRight, 2, {520, 200}, false},
                      ArrowCase{"KeyDownDoesNotMove", kDown, 7, {200, 260}, false}),
    [](const ::testing::TestParamInfo<ArrowCase>& info) { return std::string(info.param.name); });

TEST_F(InputTest, ArrowMoveSkipsADisabledCandidate) {
  Probe* from = AddProbe(200, 200, 20, 20, nullptr, GUI::FlagTabStop);
  // The disabled stop is 40 pixels below and in line, so it would win on distance. The focus has
  // to go to the one 80 pixels below.
  AddProbe(200, 240, 20, 20, nullptr, GUI::FlagTabStop | GUI::FlagDisabled);
  Probe* farther = AddProbe(200, 280, 20, 20, nullptr, GUI::FlagTabStop);
  root->SetFocus(from);
  input.Character(kDown);
  Frame();
  EXPECT_EQ(root->GetFocus(), farther);
}

TEST_F(InputTest, ClosedComponentLosesFocusAndInputAndIsDestroyedAtTheNextFlush) {
  int destroyed = 0;
  auto* closing = new Probe(0, 0, 100, 100, 7, &destroyed);
  closing->ModifyFlags(GUI::FlagTabStop, 0);
  root->Add(closing);
  Probe* next = AddProbe(200, 0, 100, 100, nullptr, GUI::FlagTabStop);
  root->SetFocus(closing);
  root->CloseComponentByID(7);
  // Closing moves the focus at once, although the component is destroyed only at the flush.
  EXPECT_EQ(root->GetFocus(), next);
  closing->Forget();
  // The point lies on the closed component, which is still allocated, so its empty event list
  // shows that hit tests pass it over.
  input.Mouse(10, 10, 0);
  Frame();
  EXPECT_TRUE(closing->events.empty());
  EXPECT_EQ(destroyed, 0);
  root->FlushDeleted();
  EXPECT_EQ(destroyed, 1);
}

// The input service is set before the root exists and the frame after it, so one run covers both
// orders.
TEST(RootServicesTest, AttachesToInputAndFrameWhicheverComesFirstAndDetachesWhenTheyGo) {
  Qor::IEnvironment* env = Qor::GetEnvironment();
  FakeInput input;
  Qor::RenderFrame frame;
  env->SetService(Qor::ServiceName::Input, &input);
  {
    GUIComponentDisplayer root;
    env->SetService(Qor::ServiceName::WindowFrame, &frame);
    EXPECT_EQ(input.ListenerCount(), 1u);
    EXPECT_EQ(root.InputService(), &input);
    frame.SendResized(640, 480);
    EXPECT_EQ(root.ClientRect().right, 640);
    env->RemoveService(Qor::ServiceName::Input);
    EXPECT_EQ(input.ListenerCount(), 0u);
    EXPECT_EQ(root.InputService(), nullptr);
    env->RemoveService(Qor::ServiceName::WindowFrame);
    frame.SendResized(320, 200);
    // The frame's second resize does not reach the root, which keeps the width of 640 from the
    // first.
    EXPECT_EQ(root.ClientRect().right, 640);
    // A root that has lost its input service attaches again when one is set.
    env->SetService(Qor::ServiceName::Input, &input);
    EXPECT_EQ(input.ListenerCount(), 1u);
  }
  EXPECT_EQ(input.ListenerCount(), 0u) << "a root that goes leaves the input service";
  env->RemoveService(Qor::ServiceName::Input);
}

}  // namespace
}  // namespace GUITest
