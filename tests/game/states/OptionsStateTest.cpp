/*
 * Runs the options screen through scripted keys and clicks, opened either alone or over a stub
 * game, and checks its lines, the key bindings, the volumes and where it leads when left. Lines
 * are found by id for choosing and by position for reading. Choosing a cannon line starts a prompt
 * that the next key press answers; several tests guard the edges of that prompt, where one press
 * must not count twice. Bindings and volumes live in the fake host, so the tests set them there
 * and read them back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/states/CGSOptions.h"
#include "tests/game/states/MenuStateRig.h"

namespace {

using MenuTest::StubGame;

class OptionsStateTest : public MenuTest::StateRig {
 protected:
  // The options screen alone, as opened from the main menu.
  void OpenFromMenu() { Push("GSOptions"); }
  // The options screen over a game, as the game pushes it.
  void OpenInGame() {
    Push("GSGame");
    Push("GSOptions", {{CGSOptions::InGameParam, "1"}});
  }

  CGSOptions* Options() const { return Top<CGSOptions>(); }
  // Takes a position, while Select and Choose take an id. Ids start at 3, so effects, id 7, is at
  // position 4; id 11 stands at position 6, as 9 and 10 are absent then.
  const TextMenuItem& Line(std::size_t index) const { return Options()->Menu().Items().at(index); }

  // Moves the selection to the line with the id, by Down presses.
  void Select(std::int32_t id) {
    // The list has at most eight lines, so 16 presses pass each one; the limit ends the loop when
    // the id is not there. No key is pressed if the line is already selected.
    for (int guard = 0; guard < 16 && Options()->Menu().ChosenLine() != id; ++guard) PressAndFrame(ScanCode::Down);
    ASSERT_EQ(Options()->Menu().ChosenLine(), id);
  }
  void Choose(std::int32_t id) {
    Select(id);
    PressAndFrame(ScanCode::Enter);
  }
};

std::vector<std::int32_t> Ids(const TextMenu& menu) {
  std::vector<std::int32_t> ids;
  for (const TextMenuItem& item : menu.Items()) ids.push_back(item.id);
  return ids;
}

TEST_F(OptionsStateTest, FromTheMenuSevenLinesOverAGameEight) {
  OpenFromMenu();
  ASSERT_EQ(Stack(), "GSOptions");
  EXPECT_EQ(Ids(Options()->Menu()), (std::vector<std::int32_t>{3, 4, 5, 6, 7, 8, 11}));
  EXPECT_EQ(Line(0).text, "CANNON 1: 1");
  EXPECT_EQ(Line(0).parameter, 0);
  EXPECT_EQ(Line(2).parameter, 2);
  EXPECT_EQ(Line(4).text, "EFFECTS 70");
  EXPECT_TRUE(Line(4).adjustable);
  EXPECT_TRUE(Line(5).adjustable);
  EXPECT_EQ(Line(5).text, "MUSIC 50");

  OpenInGame();
  EXPECT_EQ(Stack(), "GSOptions GSGame GSOptions");
  EXPECT_EQ(Ids(Options()->Menu()), (std::vector<std::int32_t>{3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(OptionsStateTest, RebindingTakesTheNextKeyPressed) {
  // With no entry GetBinding gives 0, which has no key name, so the label ends after the colon and
  // space.
  host.bindings.erase(1);
  OpenFromMenu();
  EXPECT_EQ(Line(1).text, "CANNON 2: ");
  Choose(4);
  EXPECT_TRUE(Options()->WaitingForKey());
  EXPECT_EQ(Line(1).text, "CANNON 2: PRESS A KEY");

  // The Enter that chose the line is still held and is no answer.
  Frame();
  EXPECT_TRUE(Options()->WaitingForKey());
  EXPECT_EQ(host.GetBinding(1), 0);

  PressAndFrame(Space);
  EXPECT_FALSE(Options()->WaitingForKey());
  EXPECT_EQ(host.GetBinding(1), Space);
  EXPECT_EQ(Line(1).text, "CANNON 2: SPACE");
}

// Pressed and let go again between two frames, the key is up at the update; its press
// is still to be reported.
TEST_F(OptionsStateTest, AKeyLetGoBeforeTheUpdateIsTaken) {
  OpenFromMenu();
  Choose(3);
  host.input.Press(Space);
  host.input.Release(Space);
  Frame();
  EXPECT_FALSE(Options()->WaitingForKey());
  EXPECT_EQ(host.GetBinding(0), Space);
  EXPECT_EQ(Line(0).text, "CANNON 1: SPACE");
}

// A click let go again between two frames chooses a key line; the key answers the prompt.
TEST_F(OptionsStateTest, AQuickClickOnAKeyLineAsksForItsKey) {
  OpenFromMenu();
  host.input.mouseX = 400;
  host.input.mouseY = Options()->Menu().LineTop(1) + 20;
  Frame();
  // Each call posts a mouse event. By the update the buttons are up again, so only the events tell
  // of the click.
  host.input.SetButtons(1);
  host.input.SetButtons(0);
  Frame();
  ASSERT_TRUE(Options()->WaitingForKey());
  EXPECT_EQ(Line(1).text, "CANNON 2: PRESS A KEY");
  host.input.Press(Space);
  host.input.Release(Space);
  Frame();
  EXPECT_EQ(host.GetBinding(1), Space);
}

// Escape leaves the options, so it cannot be a cannon's key: held or let go again, it
// leaves the prompt waiting and the screen open, and does not act once a key is bound.
TEST_F(OptionsStateTest, EscapeIsNoCannonKey) {
  for (bool held : {true, false}) {
    SCOPED_TRACE(held ? "held" : "let go");
    while (!manager.IsEmpty()) manager.PopState();
    host.input.down.clear();
    host.bindings[0] = CannonKey;
    OpenInGame();
    Choose(3);
    host.input.Press(ScanCode::Escape);
    if (!held) host.input.Release(ScanCode::Escape);
    // Several frames, so that an effect delayed by a frame would show as well.
    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_TRUE(Options()->WaitingForKey());
    EXPECT_EQ(host.GetBinding(0), CannonKey);
    EXPECT_EQ(Line(0).text, "CANNON 1: PRESS A KEY");

    host.input.Release(ScanCode::Escape);
    PressAndFrame(Space);
    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_EQ(host.GetBinding(0), Space);
    EXPECT_EQ(Stack(), "GSGame GSOptions");
    EXPECT_FALSE(Options()->WaitingForKey());
  }
}

TEST_F(OptionsStateTest, AKeyJustBoundDoesNotActAgain) {
  struct Case {
    const char* name;
    int key;
  } cases[] = {{"Enter", ScanCode::Enter}, {"Down", ScanCode::Down}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (!manager.IsEmpty()) manager.PopState();
    host.input.down.clear();
    OpenFromMenu();
    Choose(3);
    // Still held after it is bound, Enter could open the prompt again and Down could move the
    // selection from 0 to 1.
    PressAndFrame(c.key);
    ASSERT_EQ(host.GetBinding(0), c.key);
    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_EQ(Stack(), "GSOptions");
    EXPECT_FALSE(Options()->WaitingForKey());
    EXPECT_EQ(Options()->Menu().Selected(), 0);
  }
  // A new press of Escape leaves.
  PressAndFrame(ScanCode::Escape);
  EXPECT_EQ(Stack(), "GSMENU");
}

TEST_F(OptionsStateTest, CannonKeyThatOpenedTheOptionsDoesNotRebind) {
  Push("GSMenu");
  PressAndFrame(ScanCode::Down);
  // This key chooses OPTIONS and stays held; acting again, it would choose the first cannon line
  // and start its prompt.
  PressAndFrame(CannonKey);
  ASSERT_EQ(Stack(), "GSOptions");
  for (int frame = 0; frame < 3; ++frame) Frame();
  EXPECT_FALSE(Options()->WaitingForKey());
  EXPECT_EQ(host.GetBinding(0), CannonKey);
}

TEST_F(OptionsStateTest, DisplayLineTogglesFullScreen) {
  OpenFromMenu();
  Choose(6);
  EXPECT_EQ(host.fullscreenToggles, 1);
  // Enter is still held in this frame and must not toggle again.
  Frame();
  EXPECT_EQ(host.fullscreenToggles, 1);
}

TEST_F(OptionsStateTest, VolumesStepByTen) {
  // Steps land on tens: 37 goes to 40 and 5 goes down to 0. Right stops at 100 and Left at 0,
  // while Enter goes from 100 back to 0. An empty value counts as 0, so Right makes it 10.
  struct Case {
    std::int32_t line;
    const char* start;
    int key;
    int expected;
  } cases[] = {
      {7, "95", ScanCode::Enter, 100},    {7, "100", ScanCode::Enter, 0},  {7, "0", ScanCode::Enter, 10},
      {7, "37", ScanCode::Enter, 40},     {7, "5", ScanCode::Left, 0},     {7, "95", ScanCode::Right, 100},
      {7, "100", ScanCode::ArrowLeft, 90}, {7, "100", ScanCode::ArrowRight, 100}, {7, "", ScanCode::Right, 10},
      {8, "50", ScanCode::Enter, 60},     {8, "0", ScanCode::Left, 0},     {8, "40", ScanCode::Right, 50},
  };
  OpenFromMenu();
  for (const Case& c : cases) {
    const char* name = c.line == 7 ? "FX.Volume" : "Music.Volume";
    SCOPED_TRACE(std::string(name) + " " + c.start + " key " + std::to_string(c.key));
    // Set behind the open screen, so the step must start from the stored value and not from the
    // one last shown.
    host.values.SetValue(name, c.start);
    Select(c.line);
    PressAndFrame(c.key);
    EXPECT_EQ(host.values.GetValueInt(name), c.expected);
    const std::string label = c.line == 7 ? "EFFECTS " : "MUSIC ";
    EXPECT_EQ(Options()->Menu().Items().at(c.line - 3).text, label + std::to_string(c.expected));
  }
}

TEST_F(OptionsStateTest, ClickOnTheHalvesOfAVolumeLine) {
  OpenFromMenu();
  const std::int32_t top = Options()->Menu().LineTop(4) + 12 + 4;
  host.input.mouseY = top;
  for (int x : {100, 700}) {
    host.input.mouseX = x;
    Frame();
    host.input.buttons = 1;
    Frame();
    host.input.buttons = 0;
  }
  // The left half takes 70 to 60 and the right half brings it back to 70. That is also the
  // starting value, so the further click on the left shows that clicks do act.
  EXPECT_EQ(host.values.GetValueInt("FX.Volume"), 70);
  host.input.mouseX = 100;
  Frame();
  host.input.buttons = 1;
  Frame();
  EXPECT_EQ(host.values.GetValueInt("FX.Volume"), 60);
}

TEST_F(OptionsStateTest, EscapeLeaves) {
  OpenFromMenu();
  PressAndFrame(ScanCode::Escape);
  EXPECT_EQ(Stack(), "GSMENU");

  while (!manager.IsEmpty()) manager.PopState();
  OpenInGame();
  // Forgets the calls made while opening, so that the counts show only what leaving does: the game
  // resumes and is not ended.
  StubGame::Counts() = StubGame::Calls();
  PressAndFrame(ScanCode::Escape);
  EXPECT_EQ(Stack(), "GSGame");
  EXPECT_EQ(StubGame::Counts().resumes, 1);
  EXPECT_EQ(StubGame::Counts().exits, 0);
}

TEST_F(OptionsStateTest, ContinueAbandonAndBack) {
  struct Case {
    bool inGame;
    std::int32_t line;
    const char* stack;
  } cases[] = {{true, 9, "GSGame"}, {true, 10, "GSMENU"}, {false, 11, "GSMENU"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    while (!manager.IsEmpty()) manager.PopState();
    if (c.inGame)
      OpenInGame();
    else
      OpenFromMenu();
    Choose(c.line);
    EXPECT_EQ(Stack(), c.stack);
  }
}

TEST_F(OptionsStateTest, CloneHandlesItsOwnLines) {
  OpenFromMenu();
  std::unique_ptr<Korvo::ICloneAble> made(Options()->Clone());
  auto* copy = dynamic_cast<CGSOptions*>(made.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetClassName(), "GSOptions");
  // A copy of the item, since the action rewrites the menu's own.
  TextMenuItem volume = copy->Menu().Items().at(4);
  copy->OnMenuAction(TextMenu::Decrease, volume);
  EXPECT_EQ(copy->Menu().Items().at(4).text, "EFFECTS 60");
  EXPECT_EQ(Line(4).text, "EFFECTS 70");
  // Up to the copy's menu: its handler calls the copy.
  host.input.Press(ScanCode::Up);
  // Only the copy is updated, so the original cannot take the press. Three Ups go from position 0
  // round to 6, then 5 and 4, the effects line, where Left takes 60 to 50.
  copy->Update(0.0f);
  host.input.Press(ScanCode::Up);
  copy->Update(0.0f);
  host.input.Press(ScanCode::Up);
  copy->Update(0.0f);
  host.input.Press(ScanCode::Left);
  copy->Update(0.0f);
  EXPECT_EQ(copy->Menu().Items().at(4).text, "EFFECTS 50");
  EXPECT_EQ(Line(4).text, "EFFECTS 70");
}

}  // namespace
