// The input plug-in, loaded as the program loads it, fed with real window messages.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "base/plugin_border/KInput.h"

namespace {

using Korvo::KInput;
using Korvo::tInputEvent;

// Tests the input plug-in through its DLL: messages are posted to a hidden window, Pump dispatches
// them and updates the plug-in, and the test then reads the plug-in's state or the events this
// listener has stored. Nothing is visible to the plug-in's queries until Pump has run. The fixture
// loads the library first and frees it last, since the interface's code lives in it.
class EventLog : public Qor::EventListener<tInputEvent> {
 public:
  std::vector<tInputEvent> events;
  bool ProcessEvent(const tInputEvent& e) override {
    events.push_back(e);
    return false;
  }
};

// Builds the lParam Windows sends with a key message: repeat count 1, the scan code from bit 16,
// bit 24 for an extended key, and bits 30 and 31 for a release. Cursor up, 0xC8, becomes 0x48 plus
// the extended bit: 0x01480001 going down.
LPARAM KeyLParam(int scanCode, bool up) {
  LPARAM l = 1 | (static_cast<LPARAM>(scanCode & 0x7F) << 16);
  if (scanCode & 0x80) l |= 1 << 24;
  if (up) l |= (1u << 30) | (1u << 31);
  return l;
}

class GrapnorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibraryA("Grapnor.dll");
    ASSERT_NE(module, nullptr);
    auto getInterface =
        reinterpret_cast<KInput* (*)()>(reinterpret_cast<void (*)()>(GetProcAddress(module, "GetInterface")));
    ASSERT_NE(getInterface, nullptr);
    input = getInterface();
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(input->Init(Qor::GetEnvironment()));
    input->AddListener(&log);
    window = CreateWindowA("STATIC", "input", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    // TearDown also runs when an ASSERT ended SetUp early, so each step is taken only for what was
    // obtained.
    if (input) {
      // The listener is a member of the fixture, so it is withdrawn before the plug-in shuts down
      // and the fixture goes.
      input->RemoveListener(&log);
      input->Exit();
    }
    if (window) DestroyWindow(window);
    if (module) FreeLibrary(module);
  }
  // Empties the thread's queue, then updates once. TranslateMessage is not called, so key messages
  // produce no WM_CHAR, and a test that wants characters posts them itself.
  void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    input->Update(0.01f);
  }
  void Key(int scanCode, bool up) {
    // The virtual key is 0, which leaves the scan code in lParam as the only sign of which key it
    // is.
    PostMessageA(window, up ? WM_KEYUP : WM_KEYDOWN, 0, KeyLParam(scanCode, up));
  }

  HMODULE module = nullptr;
  KInput* input = nullptr;
  HWND window = nullptr;
  EventLog log;
};

TEST_F(GrapnorTest, EachPressIsReportedOnceAndHeldKeysStayDown) {
  Key(0x1C, false);  // Enter
  Pump();
  EXPECT_TRUE(input->KeyDown(0x1C));
  EXPECT_TRUE(input->KeyPressed(0x1C));
  // Asking uses the press up, while KeyDown goes on reporting the held key.
  EXPECT_FALSE(input->KeyPressed(0x1C));
  // This message is identical to the first press, bit 30 included, so the plug-in has to remember
  // that the key is down.
  Key(0x1C, false);  // auto-repeat while held: no new press
  Pump();
  EXPECT_FALSE(input->KeyPressed(0x1C));
  // ReadKey keeps its own record: the press used up by KeyPressed is still there, once, and 0
  // means nothing is left.
  EXPECT_EQ(input->ReadKey(), 0x1C);
  EXPECT_EQ(input->ReadKey(), 0);
  Key(0x1C, true);
  Pump();
  EXPECT_FALSE(input->KeyDown(0x1C));
}

TEST_F(GrapnorTest, KeyEventsCarryScanCodesAndModifiers) {
  Key(0x2A, false);  // left Shift
  Key(0x1D, false);  // Ctrl
  Key(0xC8, false);  // cursor up: extended
  Key(0xC8, true);
  Pump();
  EXPECT_TRUE(input->ShiftDown());
  ASSERT_EQ(log.events.size(), 4u);
  EXPECT_EQ(log.events[2].type, Korvo::InputKeyDown);
  EXPECT_EQ(log.events[2].key, 0xC8);
  // Modifiers are those held at that moment, gathered from the two earlier key messages.
  EXPECT_EQ(log.events[2].value, Korvo::InputCtrl | Korvo::InputShift);
  EXPECT_EQ(log.events[3].type, Korvo::InputKeyUp);
}

TEST_F(GrapnorTest, MouseAndCharacters) {
  PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 40));
  PostMessageA(window, WM_CHAR, 'a', 0);
  // A negative delta turns the wheel towards the user, reported as InputWheelDown.
  PostMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  Pump();
  Korvo::InputPoint point;
  EXPECT_EQ(input->MousePosition(&point), &point);
  EXPECT_EQ(point.x, 30);
  EXPECT_EQ(point.y, 40);
  EXPECT_EQ(input->MouseButtons(), MK_LBUTTON);
  ASSERT_EQ(log.events.size(), 3u);
  EXPECT_EQ(log.events[0].type, Korvo::InputMouseMoved);
  EXPECT_EQ(log.events[0].x, 30);
  // A move event carries x in its x field and y in key.
  EXPECT_EQ(log.events[0].key, 40);
  EXPECT_EQ(log.events[1].type, Korvo::InputCharacter);
  EXPECT_EQ(log.events[1].value, 'a');
  EXPECT_EQ(log.events[2].type, Korvo::InputWheelDown);
}

TEST_F(GrapnorTest, DefaultBindingsAndNames) {
  for (int scan : {2, 3, 4}) {
    int id = input->MapScanCode(scan);
    EXPECT_NE(id, 0);
    EXPECT_STRNE(input->KeyName(id), "");
  }
  EXPECT_STREQ(input->KeyName(input->MapScanCode(2)), "1");
}

TEST_F(GrapnorTest, ExitForgetsStateAndInitCanRepeat) {
  Key(0x10, false);
  Pump();
  input->Exit();
  // No release was posted, so it is Exit that clears the held key.
  EXPECT_FALSE(input->KeyDown(0x10));
  ASSERT_TRUE(input->Init(Qor::GetEnvironment()));
  // A second Init without an Exit between must succeed as well.
  ASSERT_TRUE(input->Init(Qor::GetEnvironment()));
  Key(0x10, false);
  Pump();
  // Counts as a new press because the earlier one was forgotten.
  EXPECT_TRUE(input->KeyPressed(0x10));
}

}  // namespace
