/*
 * Drives a text menu through a fake game host and checks what it selects, chooses, plays and
 * draws. A test sets keys, mouse, values or bindings on the host, calls Update, and reads the
 * result from the menu, the handler's log or the sound recorder; Render leaves its lines, states
 * and transforms in the recording renderer. The menu is built without being handed the host, so
 * the host has to exist first. The order of construction matters for input too: keys already
 * pressed when a menu is built must not act on it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/math/Matrix4.h"
#include "game/menu/TextMenu.h"
#include "tests/game/support/FakeGameHost.h"
#include "tests/game/support/SoundRecorder.h"

namespace {

using GameTest::FakeGameHost;

// MenuHost binds action 0 to this key, and the menu takes that action as a way to choose.
constexpr int kCannonKey = 2;

// Records the render states and transforms set, and moves the unprojected mouse by a
// given offset, so that tests see whether the menu reads the mouse through it. Its size
// is the play field's unless the test gives another.
class MenuRenderer : public GameTest::TextRenderer {
 public:
  int Width() override { return width; }
  int Height() override { return height; }
  bool SetState(RenderStateType type, int value, int) override {
    states.emplace_back(type, value);
    return true;
  }
  // The map keeps just the last matrix of each type, while the counter counts every call, so a
  // transform that is set twice shows up in the counter alone. The matrix is copied and must not
  // be null.
  void SetTransform(TransformType type, const Qor::matrix4* matrix) override {
    transforms[type] = *matrix;
    ++transformCalls;
  }
  // Shifts the point in place instead of doing real matrix work. With the default offsets of 0 the
  // mouse stays where the test put it. The flag tells whether the last call passed all three
  // matrices.
  float* Unproject(float point[3], const Viewport*, const Qor::matrix4* projection, const Qor::matrix4* view,
                   const Qor::matrix4* world) override {
    unprojected = projection && view && world;
    point[0] += offsetX;
    point[1] += offsetY;
    return point;
  }

  std::vector<std::pair<RenderStateType, int>> states;
  std::map<TransformType, Qor::matrix4> transforms;
  int transformCalls = 0;
  bool unprojected = false;
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  int width = 800;
  int height = 600;
};

class MenuHost : public FakeGameHost {
 public:
  // Rows 0 to 2 are plain lines; row 7 holds a placeholder, so its text shows whether values are
  // filled in. These numbers are also the item ids that the handler reports.
  MenuHost() {
    rows = {{0, "START"}, {1, "OPTIONS"}, {2, "QUIT"}, {7, "FX [FX.Volume]"}};
    values.SetValue("FX.Volume", "70");
    bindings = {{0, kCannonKey}, {1, 3}, {2, 4}};
  }
  // The menu gets the same recorder that the tests pass to Render and inspect.
  KRenderer* Renderer() override { return &menuRenderer; }
  MenuRenderer menuRenderer;
};

// The handler's calls as (code, item id).
struct HandlerLog {
  void OnAction(int code, TextMenuItem& item) { calls.emplace_back(code, item.id); }
  // The handler keeps a pointer to this log, so the log must stay in place while a menu may still
  // call it.
  TextMenu::Handler Handler() { return TextMenu::Handler(this, &HandlerLog::OnAction); }
  std::vector<std::pair<int, int>> calls;
};

class TextMenuTest : public ::testing::Test {
 protected:
  // A menu of rows 0, 1, 2 (and the adjustable row 7 when asked).
  void AddLines(bool withAdjustable = false) {
    // Ids are row numbers, not positions: the adjustable line is at index 3 but has id 7, which is
    // what SetAdjustable and the handler use.
    for (int row : {0, 1, 2}) menu.AddItem(row);
    if (withAdjustable) {
      menu.AddItem(7);
      menu.SetAdjustable(7);
    }
  }

  // Points the mouse at the middle of line i's text band.
  void PointAt(int i, int x = 400) {
    host.input.mouseX = x;
    // A line is 40 pixels high and its doubled text 16, so the text starts 12 below the line's top
    // and its middle is 8 further down. LineTop depends on the lines present, so point only after
    // adding them.
    host.input.mouseY = menu.LineTop(i) + 12 + 8;
  }

  void Click() {
    host.input.buttons = 1;
    // The menu sees the press in this update but the release only in the next one. Two clicks in a
    // row therefore need an update between them, or the second looks like a button still held.
    menu.Update(0.0f);
    host.input.buttons = 0;
  }

  MenuHost host;
  GameTest::SoundRecorder sounds{"Button"};
  TextMenu menu;
  HandlerLog handler;
};

// An unknown key becomes nothing, while a bracket without its partner stays as it is. Inserted
// values are expanded in turn: "[Percent]" becomes "[FX.Volume]%" and then "70%".
TEST(ExpandPlaceholders, ReplacesKeysByRegistryValues) {
  Qor::Gamebase::LocalRegistry values;
  values.SetValue("FX.Volume", "70");
  values.SetValue("Percent", "[FX.Volume]%");
  values.SetValue("Empty", "");
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Volume [FX.Volume]", "Volume 70"},
      {"Volume [Missing]", "Volume "},
      {"Volume [FX.Volume", "Volume [FX.Volume"},
      {"a ] b [FX.Volume]", "a ] b 70"},
      {"[FX.Volume]/[FX.Volume]", "70/70"},
      {"Music [Percent] now", "Music 70% now"},
      {"[Empty][]x", "x"},
      {"no placeholder", "no placeholder"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandPlaceholders(c.text, values), c.expected) << c.text;
}

TEST(ExpandPlaceholders, StopsAtTheBoundOnSelfReferencingValues) {
  Qor::Gamebase::LocalRegistry values;
  values.SetValue("Self", "x[Self]");
  values.SetValue("Ping", "[Pong]");
  values.SetValue("Pong", "[Ping]");
  values.SetValue("FX.Volume", "[set]FX.Volume=[FX.Volume]");
  // Each replacement leaves one more x and a fresh "[Self]", so at the bound there are as many x
  // as replacements, followed by the last placeholder unreplaced.
  EXPECT_EQ(ExpandPlaceholders("[Self]", values), std::string(MaxPlaceholderReplacements, 'x') + "[Self]");
  // The two keys turn into each other, so ending on "[Ping]" again needs an even bound.
  EXPECT_EQ(ExpandPlaceholders("[Ping]", values), "[Ping]");
  // "[set]" is itself a placeholder without a value and vanishes. Each round thus adds just
  // "FX.Volume=" and the next pair of placeholders, which keeps the growth linear.
  const std::string volume = ExpandPlaceholders("Volume [FX.Volume]", values);
  EXPECT_LT(volume.size(), 64u * 32u);
  // Searching backwards from position 0 can match at the start only, so this tests for a prefix.
  EXPECT_EQ(volume.rfind("Volume FX.Volume=FX.Volume=", 0), 0u) << volume;
}

TEST_F(TextMenuTest, LinesComeFromRowsAndFollowTheirRow) {
  menu.AddItem(7);
  menu.AddItemWithParameter(7, 5);
  ASSERT_EQ(menu.Items().size(), 2u);
  EXPECT_EQ(menu.Items()[0].text, "FX 70");
  EXPECT_EQ(menu.Items()[0].parameter, -1);
  EXPECT_EQ(menu.Items()[0].textId, 7);
  // Lines with a parameter keep the row's text as it stands.
  EXPECT_EQ(menu.Items()[1].text, "FX [FX.Volume]");
  // -1 marks a line without a parameter; 0 is the answer for an id that no line has.
  EXPECT_EQ(menu.GetParameter(7), -1);
  EXPECT_EQ(menu.GetParameter(8), 0);

  host.values.SetValue("FX.Volume", "80");
  menu.RefreshText(7);
  EXPECT_EQ(menu.Items()[0].text, "FX 80");

  menu.SetItemText(7, "Set [FX.Volume]");
  EXPECT_EQ(menu.Items()[0].text, "Set 80");
  EXPECT_EQ(menu.Items()[0].textId, -1);
  // The line no longer follows row 7; the next line made from it does.
  menu.RefreshText(7);
  EXPECT_EQ(menu.Items()[0].text, "Set 80");
  // A refresh does expand the placeholders of a line with a parameter, although adding that line
  // had left them alone.
  EXPECT_EQ(menu.Items()[1].text, "FX 80");
}

TEST_F(TextMenuTest, LaysOutThreeLinesAroundTheCentre) {
  AddLines();
  EXPECT_EQ(menu.Height(), 150);
  // The first line starts at centre - height / 2 + 25, here 300 - 75 + 25 = 250, and the others
  // follow 40 pixels apart.
  EXPECT_EQ(menu.LineTop(0), 250);
  EXPECT_EQ(menu.LineTop(1), 290);
  EXPECT_EQ(menu.LineTop(2), 330);

  menu.Render(&host.menuRenderer);
  const auto& lines = host.menuRenderer.lines;
  ASSERT_EQ(lines.size(), 3u);
  // "OPTIONS": 7 letters of 8 pixels, drawn twice as large and centred; 16 pixels high
  // in a line of 40.
  EXPECT_EQ(lines[1].text, "OPTIONS");
  EXPECT_EQ(lines[1].x, (800 - 2 * 56) / 2);
  EXPECT_EQ(lines[1].y, 290 + 12);
  EXPECT_EQ(lines[1].scaleX, 2.0f);
  EXPECT_EQ(lines[1].scaleY, 2.0f);
  EXPECT_EQ(lines[1].font, &host.font);

  // A height that is set takes the place of the computed one.
  menu.SetHeight(300);
  menu.SetCentre(400, 200);
  EXPECT_EQ(menu.LineTop(0), 200 - 150 + 25);
}

TEST_F(TextMenuTest, LinesGlowWhileSelected) {
  AddLines();
  menu.Render(&host.menuRenderer);
  for (const auto& line : host.menuRenderer.lines) EXPECT_EQ(line.colour, 0x7FFFFFFFu) << line.text;

  // Brightness starts at 0.5 and rises by 3 per second on the selected line, so 0.1 seconds give
  // 0.8; a full second would pass 1 and is capped there. Alpha follows it: 0.5 * 255 is cut to
  // 127, or 0x7F.
  menu.Update(0.1f);
  EXPECT_FLOAT_EQ(menu.Items()[0].brightness, 0.8f);
  EXPECT_FLOAT_EQ(menu.Items()[1].brightness, 0.5f);
  menu.Update(1.0f);
  host.menuRenderer.lines.clear();
  menu.Render(&host.menuRenderer);
  EXPECT_EQ(host.menuRenderer.lines[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(host.menuRenderer.lines[1].colour, 0x7FFFFFFFu);

  // A line dims again once the selection has left it.
  host.input.Press(ScanCode::Down);
  menu.Update(0.0f);
  menu.Update(0.1f);
  EXPECT_FLOAT_EQ(menu.Items()[0].brightness, 0.7f);
  EXPECT_FLOAT_EQ(menu.Items()[1].brightness, 0.8f);
}

TEST_F(TextMenuTest, RendersThroughTransformsThatKeepScreenPixels) {
  AddLines();
  MenuRenderer& r = host.menuRenderer;
  for (auto size : {std::make_pair(800, 600), std::make_pair(1024, 768)}) {
    SCOPED_TRACE(size.first);
    r.width = size.first;
    r.height = size.second;
    r.states.clear();
    r.presets.clear();
    r.transforms.clear();
    r.transformCalls = 0;
    menu.Render(&r);
    ASSERT_GE(r.states.size(), 4u);
    EXPECT_EQ(r.states[0], std::make_pair(RenderStateType::DepthTest, static_cast<int>(StateOff)));
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(r.states[i].second, static_cast<int>(FilterPoint));
    EXPECT_EQ(r.presets, (std::vector<BlendPreset>{BlendPreset::Opaque, BlendPreset::AlphaBlendTested}));

    ASSERT_EQ(r.transforms.size(), 3u);
    Qor::matrix4 combined;
    // Points are row vectors here, so the order is world, view, projection. The recorder keeps the
    // last matrix of each type, which for the world is the one set at the end of Render.
    r.transforms.at(TransformType::World).multiply(combined, r.transforms.at(TransformType::View));
    combined.multiply(combined, r.transforms.at(TransformType::Projection));
    const float halfWidth = size.first / 2.0f, halfHeight = size.second / 2.0f;
    for (auto point : {std::make_pair(0.0f, 0.0f), std::make_pair(400.0f, 300.0f), std::make_pair(123.0f, 456.0f),
                       std::make_pair(1000.0f, 700.0f)}) {
      const float x = point.first, y = point.second;
      float clip[4];
      // The point has z = 0 and w = 1, so row 2 of the matrix drops out and row 3 is added as the
      // translation.
      for (int c = 0; c < 4; ++c) clip[c] = x * combined.at(0, c) + y * combined.at(1, c) + combined.at(3, c);
      // Clip space runs from -1 to 1 with y upwards, while pixels run downwards, hence the flipped
      // sign for y. In a window 800 wide, x = 400 must land on 0, and (0 + 1) * 400 gives 400
      // again.
      EXPECT_NEAR((clip[0] / clip[3] + 1.0f) * halfWidth, x, 1e-3f);
      EXPECT_NEAR((1.0f - clip[1] / clip[3]) * halfHeight, y, 1e-3f);
    }
    // The world transform is set back to the identity at the end.
    EXPECT_EQ(r.transformCalls, 4);
  }
}

// In a window wider than the play field the lines are drawn centred on the window; the
// mouse finds them, and the halves of an adjustable line, where they are drawn.
TEST_F(TextMenuTest, AWiderWindowIsPointedAtWhereItsLinesAreDrawn) {
  host.menuRenderer.width = 1024;
  host.menuRenderer.height = 768;
  AddLines(true);
  menu.SetHandler(handler.Handler());
  menu.Render(&host.menuRenderer);
  ASSERT_EQ(host.menuRenderer.lines.size(), 4u);
  const GameTest::TextRenderer::Line quit = host.menuRenderer.lines[2];
  ASSERT_EQ(quit.text, "QUIT");
  // "QUIT" is 4 * 8 * 2 = 64 pixels wide and starts at 480, so pixels 480 to 543 hit it and 479
  // and 544 miss.
  EXPECT_EQ(quit.x, (1024 - 64) / 2);
  const struct {
    int x, hovered;
  } cases[] = {{quit.x, 2}, {quit.x + 63, 2}, {quit.x - 1, -1}, {quit.x + 64, -1}};
  for (const auto& c : cases) {
    host.input.mouseX = c.x;
    host.input.mouseY = quit.y + 8;
    menu.Update(0.0f);
    EXPECT_EQ(menu.Hovered(), c.hovered) << c.x;
  }

  // The halves meet at the window's middle, 1024 / 2 = 512: pixel 511 still lowers the value and
  // 512 raises it.
  PointAt(3, 511);
  menu.Update(0.0f);
  Click();
  PointAt(3, 512);
  menu.Update(0.0f);
  Click();
  EXPECT_EQ(handler.calls, (std::vector<std::pair<int, int>>{{TextMenu::Decrease, 7}, {TextMenu::Increase, 7}}));
}

TEST_F(TextMenuTest, UpAndDownWrapAround) {
  AddLines();
  // From the first line Up goes to the last, and Down from the last returns to the first. The
  // arrow keys have scan codes of their own and must act alike.
  host.input.Press(ScanCode::Up);
  menu.Update(0.0f);
  EXPECT_EQ(menu.Selected(), 2);
  host.input.Press(ScanCode::ArrowDown);
  menu.Update(0.0f);
  EXPECT_EQ(menu.Selected(), 0);
  host.input.Press(ScanCode::Down);
  menu.Update(0.0f);
  EXPECT_EQ(menu.Selected(), 1);
  EXPECT_EQ(sounds.Count("Button"), 3);
  // A held key moves once.
  menu.Update(0.0f);
  EXPECT_EQ(menu.Selected(), 1);
}

TEST_F(TextMenuTest, HoverFollowsTheMouseAndSoundsOncePerChange) {
  AddLines();
  PointAt(0);
  menu.Update(0.0f);
  EXPECT_EQ(menu.Hovered(), 0);
  EXPECT_EQ(sounds.Count("Button"), 1);
  menu.Update(0.0f);
  EXPECT_EQ(sounds.Count("Button"), 1);

  PointAt(1);
  menu.Update(0.0f);
  EXPECT_EQ(menu.Hovered(), 1);
  EXPECT_EQ(sounds.Count("Button"), 2);

  // Leaving the lines altogether is a change of hover as well, and it sounds too.
  host.input.mouseX = 10;
  menu.Update(0.0f);
  EXPECT_EQ(menu.Hovered(), -1);
  EXPECT_EQ(sounds.Count("Button"), 3);

  // The band of a line: from its text's top for one line height less one pixel, as wide
  // as its text drawn twice as large ("QUIT": 64 pixels from x = 368).
  struct Case {
    int x, y, hovered;
  } cases[] = {
      {400, 330 + 12, 2}, {400, 330 + 12 + 38, 2}, {400, 330 + 12 + 39, -1}, {400, 330 + 11, -1},
      {400, 330 + 10, 1}, {368, 350, 2},           {431, 350, 2},            {367, 350, -1},
      {432, 350, -1},
  };
  for (const Case& c : cases) {
    host.input.mouseX = c.x;
    host.input.mouseY = c.y;
    menu.Update(0.0f);
    EXPECT_EQ(menu.Hovered(), c.hovered) << c.x << "," << c.y;
  }
}

TEST_F(TextMenuTest, ReadsTheMouseThroughTheRenderersUnprojection) {
  AddLines();
  // Mouse x 700 lies outside "OPTIONS", which spans 344 to 455; only shifted by -300 to 400 does
  // it hit the line.
  host.menuRenderer.offsetX = -300.0f;
  host.input.mouseX = 700;
  host.input.mouseY = 310;
  menu.Update(0.0f);
  EXPECT_TRUE(host.menuRenderer.unprojected);
  EXPECT_EQ(menu.Hovered(), 1);
}

TEST_F(TextMenuTest, ClickChoosesTheLineUnderTheMouse) {
  AddLines();
  menu.SetHandler(handler.Handler());
  PointAt(2);
  // A button held since before the menu came does not click.
  host.input.buttons = 1;
  menu.Update(0.0f);
  EXPECT_FALSE(menu.IsChosen());

  // The menu must see the button up in one update before a press counts as a click.
  host.input.buttons = 0;
  menu.Update(0.0f);
  Click();
  EXPECT_TRUE(menu.IsChosen());
  EXPECT_EQ(menu.Selected(), 2);
  EXPECT_EQ(menu.ChosenLine(), 2);
  EXPECT_EQ(handler.calls, (std::vector<std::pair<int, int>>{{TextMenu::Choose, 2}}));
}

// A click whose press and release both fall between two updates: the button's state is
// up at every update, and only the input's events, delivered before the update, tell.
TEST_F(TextMenuTest, AClickLetGoBeforeTheUpdateIsTakenOnce) {
  AddLines(true);
  menu.SetHandler(handler.Handler());
  PointAt(1);
  menu.Update(0.0f);
  const auto quickClick = [&] {
    // SetButtons reports the change as an event, unlike Click, which writes just the state. The
    // input's own update has to come before the menu's, since it delivers those events.
    host.input.SetButtons(1);
    host.input.SetButtons(0);
    host.input.Update(0.0f);
    menu.Update(0.0f);
  };
  quickClick();
  EXPECT_TRUE(menu.IsChosen());
  EXPECT_EQ(menu.ChosenLine(), 1);
  // Taken once: later updates find no new click.
  menu.ClearChosen();
  host.input.Update(0.0f);
  menu.Update(0.0f);
  EXPECT_FALSE(menu.IsChosen());

  // On the halves of an adjustable line too.
  menu.SetWidth(700);
  PointAt(3, 60);
  menu.Update(0.0f);
  quickClick();
  PointAt(3, 739);
  menu.Update(0.0f);
  quickClick();
  EXPECT_EQ(handler.calls, (std::vector<std::pair<int, int>>{
                               {TextMenu::Choose, 1}, {TextMenu::Decrease, 7}, {TextMenu::Increase, 7}}));
}

// A press that the events report and the button's state shows down in the same update
// is one click, also while the button stays down.
TEST_F(TextMenuTest, AClickSeenByEventAndStateIsOneClick) {
  AddLines();
  menu.SetHandler(handler.Handler());
  PointAt(2);
  menu.Update(0.0f);
  host.input.SetButtons(1);
  for (int frame = 0; frame < 3; ++frame) {
    host.input.Update(0.0f);
    menu.Update(0.0f);
    // A menu that has chosen ignores further choices, so without clearing it here a repeated click
    // would stay unnoticed.
    menu.ClearChosen();
  }
  host.input.SetButtons(0);
  host.input.Update(0.0f);
  menu.Update(0.0f);
  EXPECT_EQ(handler.calls, (std::vector<std::pair<int, int>>{{TextMenu::Choose, 2}}));
}

TEST_F(TextMenuTest, AClickMadeBeforeTheMenuCameDoesNotChoose) {
  host.input.SetButtons(1);
  host.input.SetButtons(0);
  host.input.Update(0.0f);
  TextMenu fresh;
  fresh.AddItem(0);
  host.input.mouseX = 400;
  host.input.mouseY = fresh.LineTop(0) + 20;
  fresh.Update(0.0f);
  // The line is hovered, so a missing choice cannot come from pointing beside it.
  EXPECT_EQ(fresh.Hovered(), 0);
  EXPECT_FALSE(fresh.IsChosen());
}

TEST_F(TextMenuTest, ClickOnAnAdjustableLineAdjustsByItsHalf) {
  AddLines(true);
  menu.SetHandler(handler.Handler());
  // Centred on x = 400 the band covers 50 to 749: 60 is in the left half, 739 in the right, and 40
  // misses it. Adjusting selects the line but does not mark it as chosen.
  menu.SetWidth(700);
  // The left and right halves of the 700-pixel band, and outside it.
  PointAt(3, 60);
  menu.Update(0.0f);
  Click();
  PointAt(3, 739);
  menu.Update(0.0f);
  Click();
  PointAt(3, 40);
  menu.Update(0.0f);
  Click();
  EXPECT_EQ(handler.calls, (std::vector<std::pair<int, int>>{{TextMenu::Decrease, 7}, {TextMenu::Increase, 7}}));
  EXPECT_FALSE(menu.IsChosen());
  EXPECT_EQ(menu.Selected(), 3);
}

TEST_F(TextMenuTest, LeftAndRightAdjustOnlyAdjustableLines) {
  AddLines(true);
  menu.SetHandler(handler.Handler());
  // On a plain line they do nothing, and are not kept for later.
  host.input.Press(ScanCode::Left);
  host.input.Press(ScanCode::ArrowRight);
  menu.Update(0.0f);
  EXPECT_TRUE(handler.calls.empty());

  host.input.Press(ScanCode::Up);
  menu.Update(0.0f);
  ASSERT_EQ(menu.Selected(), 3);
  EXPECT_TRUE(handler.calls.empty());

  host.input.Press(ScanCode::ArrowLeft);
  menu.Update(0.0f);
  host.input.Press(ScanCode::Right);
  menu.Update(0.0f);
  EXPECT_EQ(handler.calls, (std::vector<std::pair<int, int>>{{TextMenu::Decrease, 7}, {TextMenu::Increase, 7}}));
}

TEST_F(TextMenuTest, LeftEndsTheUpdateBeforeChoosing) {
  AddLines(true);
  menu.SetHandler(handler.Handler());
  host.input.Press(ScanCode::Up);
  menu.Update(0.0f);
  // Both keys arrive in the same update; the adjustment comes first and ends it, so Enter chooses
  // nothing.
  host.input.Press(ScanCode::Left);
  host.input.Press(ScanCode::Enter);
  menu.Update(0.0f);
  EXPECT_FALSE(menu.IsChosen());
  EXPECT_EQ(handler.calls, (std::vector<std::pair<int, int>>{{TextMenu::Decrease, 7}}));
}

TEST_F(TextMenuTest, EnterChoosesOnceUntilTheOwnerClears) {
  AddLines();
  menu.SetHandler(handler.Handler());
  // Moving is handled before choosing, so both keys in one update choose the line just reached.
  host.input.Press(ScanCode::Down);
  host.input.Press(ScanCode::KeypadEnter);
  menu.Update(0.0f);
  EXPECT_TRUE(menu.IsChosen());
  EXPECT_EQ(menu.ChosenLine(), 1);
  host.input.Press(ScanCode::Enter);
  menu.Update(0.0f);
  EXPECT_EQ(handler.calls.size(), 1u);

  menu.ClearChosen();
  host.input.Press(ScanCode::Enter);
  menu.Update(0.0f);
  EXPECT_TRUE(menu.IsChosen());
  EXPECT_EQ(handler.calls.size(), 2u);
}

TEST_F(TextMenuTest, CannonKeyChoosesOnItsPressNotWhileHeld) {
  AddLines();
  host.input.Press(kCannonKey);
  menu.Update(0.0f);
  EXPECT_TRUE(menu.IsChosen());
  EXPECT_EQ(sounds.Count("Button"), 1);

  // Still held in the next frames: no new choice once the owner cleared it.
  for (int frame = 0; frame < 3; ++frame) {
    menu.ClearChosen();
    menu.Update(0.0f);
    EXPECT_FALSE(menu.IsChosen()) << frame;
  }
  // The release needs an update of its own; otherwise the next press would look like the key still
  // being held.
  host.input.Release(kCannonKey);
  menu.Update(0.0f);
  host.input.Press(kCannonKey);
  menu.Update(0.0f);
  EXPECT_TRUE(menu.IsChosen());
}

TEST_F(TextMenuTest, KeysHeldOrPendingBeforeTheMenuDoNotAct) {
  host.input.Press(kCannonKey);
  for (int key : {ScanCode::Enter, ScanCode::KeypadEnter, ScanCode::Down, ScanCode::ArrowUp}) host.input.Press(key);
  // Built after the presses on purpose: the new menu has to drop those waiting and treat the
  // cannon key as already held.
  TextMenu fresh;
  fresh.AddItem(0);
  fresh.AddItem(1);
  fresh.Update(0.0f);
  EXPECT_FALSE(fresh.IsChosen());
  EXPECT_EQ(fresh.Selected(), 0);
}

TEST_F(TextMenuTest, NewlyBoundKeyChoosesOnlyAfterItWasSeenUp) {
  AddLines();
  // The key goes down before it is bound, so the menu must judge it by the new binding and still
  // not take it for a fresh press.
  host.input.Press(9);
  host.bindings[0] = 9;
  menu.Update(0.0f);
  EXPECT_FALSE(menu.IsChosen());
  host.input.Release(9);
  menu.Update(0.0f);
  host.input.Press(9);
  menu.Update(0.0f);
  EXPECT_TRUE(menu.IsChosen());
}

TEST_F(TextMenuTest, EmptyMenuTouchesNothing) {
  menu.SetHandler(handler.Handler());
  host.input.mouseX = 400;
  host.input.mouseY = 300;
  for (int key : {ScanCode::Down, ScanCode::Up, ScanCode::Left, ScanCode::Right, ScanCode::Enter}) host.input.Press(key);
  menu.Update(0.5f);
  host.input.Press(kCannonKey);
  Click();
  EXPECT_EQ(menu.Hovered(), -1);
  // The selection is 0 even without lines, so it is no valid index until a line has been added.
  EXPECT_EQ(menu.Selected(), 0);
  EXPECT_FALSE(menu.IsChosen());
  EXPECT_EQ(menu.ChosenLine(), -1);
  EXPECT_TRUE(handler.calls.empty());
  EXPECT_TRUE(sounds.played.empty());

  menu.Render(&host.menuRenderer);
  EXPECT_TRUE(host.menuRenderer.lines.empty());
  EXPECT_TRUE(host.menuRenderer.states.empty());
  EXPECT_EQ(host.menuRenderer.transformCalls, 0);
}

TEST_F(TextMenuTest, WithoutTheFontTextsHaveNoSize) {
  host.hasFont = false;
  AddLines(true);
  menu.Render(&host.menuRenderer);
  ASSERT_EQ(host.menuRenderer.lines.size(), 4u);
  EXPECT_EQ(host.menuRenderer.lines[0].x, 400);
  // With a text height of 0 the text starts at the middle of the 40-pixel line, 20 below its top
  // instead of 12.
  EXPECT_EQ(host.menuRenderer.lines[0].y, menu.LineTop(0) + 20);
  // Plain lines have no width to point at; adjustable ones keep 50 pixels.
  PointAt(0);
  menu.Update(0.0f);
  EXPECT_EQ(menu.Hovered(), -1);
  // 50 pixels around 400 cover 375 to 424, so this is the last column that hits the line.
  host.input.mouseX = 424;
  host.input.mouseY = menu.LineTop(3) + 25;
  menu.Update(0.0f);
  EXPECT_EQ(menu.Hovered(), 3);
}

TEST_F(TextMenuTest, CopiesKeepEveryField) {
  AddLines(true);
  host.input.Press(ScanCode::Down);
  // Moving down and letting time pass takes the selection and the brightness away from their
  // starting values, so a field that was not copied would show.
  menu.Update(0.2f);
  TextMenu copy = menu;
  EXPECT_EQ(copy.Selected(), 1);
  ASSERT_EQ(copy.Items().size(), 4u);
  EXPECT_TRUE(copy.Items()[3].adjustable);
  EXPECT_FLOAT_EQ(copy.Items()[1].brightness, menu.Items()[1].brightness);
}

}  // namespace
