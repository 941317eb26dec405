/*
 * Runs the main menu state against scripted keys and checks what it shows, draws and asks for. The
 * fixture puts a menu on the stack before every test; a test presses keys, runs frames and reads
 * the outcome from the names on the stack, the shutdown count and the counters of the stub game.
 * Some tests empty the stack first to bring the menu in another way. The last two guard one rule:
 * input that began before the menu came must not act in it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/states/CGSMenu.h"
#include "game/states/PlayField.h"
#include "tests/game/states/MenuStateRig.h"

namespace {

using MenuTest::StubGame;

class MenuStateTest : public MenuTest::StateRig {
 protected:
  MenuStateTest() { Push("GSMenu"); }

  CGSMenu* Menu() const { return Top<CGSMenu>(); }
};

int CountUnits(const UnitWorld& world, const std::string& type) {
  int count = 0;
  for (const Unit& unit : world.Units()) count += unit.type == type;
  return count;
}

TEST_F(MenuStateTest, ShowsThreeLinesOverTheScenery) {
  // The state is requested as "GSMenu" but reports "GSMENU", and Stack() lists the reported names.
  ASSERT_EQ(Stack(), "GSMENU");
  const auto& items = Menu()->Menu().Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, "START");
  EXPECT_EQ(items[1].text, "OPTIONS");
  EXPECT_EQ(items[2].text, "QUIT");
  EXPECT_EQ(CountUnits(Menu()->Scenery(), "Cannon"), 3);
  EXPECT_EQ(CountUnits(Menu()->Scenery(), "City"), 6);
  EXPECT_EQ(Menu()->Scenery().cannons.size(), 3u);
  EXPECT_EQ(CGSMenu().GetClassName(), "GSMENU");
}

TEST_F(MenuStateTest, CloneCopiesLinesAndScenery) {
  std::unique_ptr<Korvo::ICloneAble> copy(Menu()->Clone());
  auto* menu = dynamic_cast<CGSMenu*>(copy.get());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetClassName(), "GSMENU");
  EXPECT_EQ(menu->Menu().Items().size(), 3u);
  // Three cannons and six cities make the nine units.
  EXPECT_EQ(menu->Scenery().Units().size(), 9u);
}

TEST_F(MenuStateTest, DrawsSkyGroundScoresAndTitle) {
  host.scores.last = 1500;
  host.scores.high = 2000;
  Menu()->Render(&host.renderer);
  const auto& r = host.renderer;
  ASSERT_EQ(r.quads.size(), 2u);
  EXPECT_EQ(r.quads[0].h, PlayField::GroundTop);
  EXPECT_EQ(r.quads[0].colours[0], PlayField::SkyTop);
  EXPECT_EQ(r.quads[1].colours[0], PlayField::Ground);
  EXPECT_EQ(r.presets, (std::vector<BlendPreset>{BlendPreset::VertexColour, BlendPreset::AlphaTested,
                                                 BlendPreset::Opaque, BlendPreset::AlphaBlendTested,
                                                 BlendPreset::AlphaTested}));

  const auto* score = r.FindLine("SCORE 001500");
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->x, 5);
  EXPECT_EQ(score->y, 2);
  EXPECT_EQ(score->colour, PlayField::White);
  const auto* high = r.FindLine("HI 002000");
  ASSERT_NE(high, nullptr);
  // Nine letters of 8 pixels give 72, so the line starts at 328, that far left of the middle of
  // the 800 wide screen.
  EXPECT_EQ(high->x, 400 - 9 * 8);
  const auto* title = r.FindLine(CGSMenu::Title);
  ASSERT_NE(title, nullptr);
  // Scaled by 4, 19 letters are 608 wide; half of that left of 400 is 96.
  EXPECT_EQ(title->x, 400 - 2 * 19 * 8);
  EXPECT_EQ(title->y, 50);
  EXPECT_EQ(title->scaleX, 4.0f);
  EXPECT_EQ(title->scaleY, 10.0f);
  EXPECT_NE(r.FindLine("OPTIONS"), nullptr);
}

TEST_F(MenuStateTest, KeysStartOpenAndQuit) {
  // Keys are given one per frame, so Down moves the selection before Enter chooses. Up from START
  // wraps round to QUIT, which asks for a shutdown and leaves the menu on the stack.
  struct Case {
    const char* name;
    std::vector<int> keys;
    const char* stack;
    int shutDowns;
  } cases[] = {
      {"P starts a game", {ScanCode::P}, "GSGame", 0},
      {"O opens the options", {ScanCode::O}, "GSOptions", 0},
      {"Escape quits", {ScanCode::Escape}, "GSMENU", 1},
      {"Enter starts a game", {ScanCode::Enter}, "GSGame", 0},
      {"Down and Enter open the options", {ScanCode::Down, ScanCode::Enter}, "GSOptions", 0},
      {"Up and Enter quit", {ScanCode::ArrowUp, ScanCode::KeypadEnter}, "GSMENU", 1},
      {"a cannon key starts a game", {CannonKey}, "GSGame", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (!manager.IsEmpty()) manager.PopState();
    Push("GSMenu");
    // Keys stay down until released, so those of the case before must go.
    host.input.down.clear();
    shutDowns.count = 0;
    for (int key : c.keys) PressAndFrame(key);
    EXPECT_EQ(Stack(), c.stack);
    EXPECT_EQ(shutDowns.count, c.shutDowns);
  }
}

TEST_F(MenuStateTest, PAndOInOneUpdateAskForBothInOrder) {
  host.input.Press(ScanCode::P);
  host.input.Press(ScanCode::O);
  Frame();
  // The game came and was replaced by the options at once.
  EXPECT_EQ(Stack(), "GSOptions");
  EXPECT_EQ(StubGame::Counts().inits, 1);
  EXPECT_EQ(StubGame::Counts().exits, 1);
}

TEST_F(MenuStateTest, PressesLeftFromTheGameDoNotActInTheMenu) {
  while (!manager.IsEmpty()) manager.PopState();
  Push("GSGame");
  // No frame runs before the menu comes, so these presses are still unreported when it arrives.
  for (int key : {ScanCode::P, ScanCode::O, ScanCode::Escape, ScanCode::Enter, ScanCode::Down}) host.input.Press(key);
  Korvo::PostStateRequest(Korvo::kChangeStateEvent, "GSMenu", {}, 0);
  Queue()->ProcessQueue();
  ASSERT_EQ(Stack(), "GSMENU");
  for (int frame = 0; frame < 3; ++frame) Frame();
  EXPECT_EQ(Stack(), "GSMENU");
  EXPECT_EQ(shutDowns.count, 0);
  EXPECT_EQ(Menu()->Menu().Selected(), 0);
}

TEST_F(MenuStateTest, CannonKeyHeldFromTheGameDoesNotStartAnother) {
  while (!manager.IsEmpty()) manager.PopState();
  // Down before the menu is pushed, so the menu must see a release before it takes the key as a
  // press.
  host.input.Press(CannonKey);
  Push("GSMenu");
  for (int frame = 0; frame < 3; ++frame) Frame();
  EXPECT_EQ(Stack(), "GSMENU");
  host.input.Release(CannonKey);
  // This frame shows the menu the key up; the next press is then new.
  Frame();
  PressAndFrame(CannonKey);
  EXPECT_EQ(Stack(), "GSGame");
}

}  // namespace
