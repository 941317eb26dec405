/*
 * Checks the count that follows a wave: a game is started and a bonus state is put over it, told
 * which game to pay by that game's address as text in its parameters. Ticks drive the count, which
 * takes missiles out of the game's stocks, adds to its score and plays "Blong" per item. A
 * finished bonus only asks to be popped, and the stack changes when Deliver runs, so the tests can
 * still read the bonus between the two. The tests share the game of SetUp and the fixture's sound
 * record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/states/CGSBonus.h"
#include "game/states/CGSGame.h"
#include "tests/game/states/PlayStateTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using PlayTest::PlayStateFixture;
using PlayTest::TallyRenderer;

class BonusStateTest : public PlayStateFixture {
 protected:
  // The base fixture must be set up before a game can start. Starting a game plays the wave's
  // "Sirene", so the record is emptied last; otherwise the tests that expect silence or an exact
  // list of sounds would see it.
  void SetUp() override {
    PlayStateFixture::SetUp();
    game = StartGame();
    sound.played.clear();
  }

  // A bonus count pushed over the stack with that "GSGame" parameter (none when null).
  CGSBonus* PushBonus(const char* address) {
    auto* bonus = new CGSBonus();
    if (address) bonus->Params()["GSGame"] = address;
    manager.PushState(bonus);
    return bonus;
  }
  CGSBonus* PushBonusFor(const Korvo::IGameState<KRenderer>& state) {
    return PushBonus(Korvo::StateAddressText(state.Address()).c_str());
  }
  void SetStocks(int a, int b, int c) {
    game->World().cannons[0].missiles = a;
    game->World().cannons[1].missiles = b;
    game->World().cannons[2].missiles = c;
  }
  // Turns the city or cannon of that index into its remains.
  void Destroy(const std::string& type, int index) {
    // Only the type changes, for example "City" with index 1 to "City.Destroyed"; the unit keeps
    // its index and stays in the list. A cannon's missile stock is not touched, so a test sets
    // that on its own.
    for (Unit& unit : game->World().Units())
      if (unit.type == type && unit.index == index) unit.type = type + ".Destroyed";
  }
  // Ticks the bonus until its pop is carried out; the number of ticks it took.
  int TicksUntilPopped(const CGSBonus* bonus) {
    // The address is copied before the first tick because the pointer must not be used once the
    // pop is carried out. The state is then looked up by address, and -1 after 2000 ticks keeps a
    // count that never ends from hanging the test.
    const Qor::EventParam address = bonus->Address();
    for (int tick = 1; tick <= 2000; ++tick) {
      manager.Tick();
      Deliver();
      if (manager.FindState(address) == nullptr) return tick;
    }
    return -1;
  }

  CGSGame* game = nullptr;
};

// The first missile goes at tick 60, a wait of 50 and one interval of 10. Seven missiles then take
// ticks 60 to 120, and the check at tick 130 finds none left and moves the stage on. The empty
// first cannon costs no interval: the second one's first missile already goes at tick 60.
TEST_F(BonusStateTest, MissilesAreCountedCannonByCannonTenTicksApart) {
  SetStocks(0, 3, 4);
  const int scoreBefore = game->Score();
  CGSBonus* bonus = PushBonusFor(*game);
  std::vector<int> soundTicks;
  std::vector<std::vector<int>> stocks;
  for (int tick = 1; tick <= 130; ++tick) {
    const std::size_t before = sound.played.size();
    manager.Tick();
    // A tick without a new sound counted nothing, so stocks are recorded just for the ticks that
    // took a missile.
    if (sound.played.size() == before) continue;
    EXPECT_EQ(sound.played.back(), "Blong");
    soundTicks.push_back(tick);
    stocks.push_back({game->World().cannons[0].missiles, game->World().cannons[1].missiles,
                      game->World().cannons[2].missiles});
  }
  EXPECT_EQ(soundTicks, (std::vector<int>{60, 70, 80, 90, 100, 110, 120}));
  const std::vector<std::vector<int>> expected = {{0, 2, 4}, {0, 1, 4}, {0, 0, 4}, {0, 0, 3},
                                                  {0, 0, 2}, {0, 0, 1}, {0, 0, 0}};
  EXPECT_EQ(stocks, expected);
  EXPECT_EQ(game->Score(), scoreBefore + 70);
  EXPECT_EQ(bonus->MissilesCounted(), 7);
  EXPECT_EQ(bonus->CurrentStage(), CGSBonus::WaitBeforeCities);
}

TEST_F(BonusStateTest, SurvivingCitiesAndCannonsAreCountedAndTheCountEndsOnTime) {
  SetStocks(0, 0, 0);
  Destroy("City", 1);
  Destroy("City", 4);
  Destroy("Cannon", 2);
  const int scoreBefore = game->Score();
  CGSBonus* bonus = PushBonusFor(*game);

  // No missile left: the first check passes on without a sound.
  for (int tick = 0; tick < 60; ++tick) manager.Tick();
  EXPECT_EQ(bonus->CurrentStage(), CGSBonus::WaitBeforeCities);
  EXPECT_TRUE(sound.played.empty());
  TallyRenderer renderer;
  bonus->Render(&renderer);
  // The missile line is shown even for a count of zero, and the blank at its end is part of the
  // text.
  ASSERT_NE(renderer.FindLine("0 x 10 = 0 "), nullptr);
  EXPECT_TRUE(renderer.icons.empty());

  // Waits 50 + 10 + 40, four cities and the closing check, 40, two cannons and the
  // closing check, 50.
  EXPECT_EQ(60 + TicksUntilPopped(bonus), 50 + 10 + 40 + 50 + 40 + 30 + 50);
  // Four of six cities at 200 make 800 and two of three cannons at 250 make 500. That is six items
  // and six sounds, as the closing checks are silent.
  EXPECT_EQ(game->Score(), scoreBefore + 800 + 500);
  EXPECT_EQ(sound.Count("Blong"), 6);
  EXPECT_EQ(Stack(), "GSGame");
}

TEST_F(BonusStateTest, TheTallyShowsEachKindFromItsStageOn) {
  SetStocks(0, 2, 1);
  Destroy("City", 0);
  Destroy("City", 5);
  Destroy("Cannon", 0);
  CGSBonus* bonus = PushBonusFor(*game);
  TallyRenderer renderer;
  bonus->Render(&renderer);
  ASSERT_EQ(renderer.lines.size(), 1u);
  EXPECT_EQ(renderer.lines[0].text, "BONUS");
  // Five letters of 8 pixels are 40 wide and 80 when drawn at double size, which puts the centred
  // title at x = 360.
  EXPECT_EQ(renderer.lines[0].x, (800 - 2 * 40) / 2);
  EXPECT_EQ(renderer.lines[0].y, 100);

  while (bonus->CurrentStage() != CGSBonus::WaitBeforeEnd) manager.Tick();
  TallyRenderer tally;
  bonus->Render(&tally);
  struct Expected {
    const char* text;
    int x, y;
  };
  const Expected lines[] = {
      {"UNUSED MISSILES:", 200, 160}, {"3 x 10 = 30 ", 500, 160},    {"SURVIVING CITIES:", 200, 240},
      {"4 x 200 = 800 ", 500, 240},   {"CANNONS LEFT:", 200, 360}, {"2 x 250 = 500 ", 500, 360},
  };
  for (const Expected& expected : lines) {
    const auto* line = tally.FindLine(expected.text);
    ASSERT_NE(line, nullptr) << expected.text;
    EXPECT_EQ(line->x, expected.x) << expected.text;
    EXPECT_EQ(line->y, expected.y) << expected.text;
    EXPECT_FLOAT_EQ(line->scaleX, 2.0f);
  }
  // Icons in the sections' own sizes: missiles 5 wide, cities 40, cannons 48.
  std::vector<std::vector<int>> icons;
  for (const auto& icon : tally.icons) icons.push_back({icon.x, icon.y, icon.width});
  const std::vector<std::vector<int>> expected = {
      {300, 210, 5},  {310, 210, 5},  {320, 210, 5},  {190, 280, 40}, {265, 280, 40},
      {340, 280, 40}, {415, 280, 40}, {299, 390, 48}, {374, 390, 48},
  };
  EXPECT_EQ(icons, expected);
}

// Escape is noticed in the update and acted on in the tick after it, here while the count is still
// in its first wait. Three missiles, five cities and three cannons pay 30 + 1000 + 750 = 1780 in
// that one tick.
TEST_F(BonusStateTest, EscapeCountsEverythingInTheNextTickAndPopsInIt) {
  SetStocks(2, 0, 1);
  Destroy("City", 3);
  const int scoreBefore = game->Score();
  CGSBonus* bonus = PushBonusFor(*game);
  for (int tick = 0; tick < 5; ++tick) manager.Tick();
  host.input.Press(CGSGame::EscapeKey);
  manager.Update(0.05f);
  manager.Tick();
  EXPECT_EQ(game->Score(), scoreBefore + 30 + 5 * 200 + 3 * 250);
  EXPECT_EQ(sound.Count("Blong"), 3 + 5 + 3);
  EXPECT_EQ(bonus->CurrentStage(), CGSBonus::WaitBeforeEnd);
  // The second tick of the step finds the count over and does nothing.
  manager.Tick();
  EXPECT_EQ(sound.Count("Blong"), 11);
  Deliver();
  EXPECT_EQ(Stack(), "GSGame");
}

struct BadAddressCase {
  const char* name;
  const char* address;
};

// A bonus has to find its game by address and class before it touches anything. Each bad address
// must end in a log entry and a pop, with score, stocks and sounds left as they were.
TEST_F(BonusStateTest, ABonusWithoutItsGameOnTheStackLogsAndPopsWithoutCounting) {
  // A state of another class on the stack, and a game that has gone.
  auto* other = new PlayTest::StubState();
  other->SetClassName("GSOptions");
  manager.PushState(other);
  // Both address texts are held in named strings because the case table keeps bare pointers into
  // them.
  const std::string otherAddress = Korvo::StateAddressText(other->Address());
  auto* gone = new CGSGame();
  manager.PushState(gone);
  const std::string goneAddress = Korvo::StateAddressText(gone->Address());
  manager.PopState(gone);
  ASSERT_EQ(Stack(), "GSGame GSOptions");
  // Popping a game stops the sounds, so the number of stops is read after that pop. The later
  // comparison then shows that the bonuses themselves stop nothing.
  const int stops = sound.stops;
  sound.played.clear();

  const BadAddressCase cases[] = {
      {"missing", nullptr}, {"not a number", "game"}, {"nowhere", "4096"},
      {"another class", otherAddress.c_str()}, {"a game that has gone", goneAddress.c_str()},
  };
  for (const BadAddressCase& c : cases) {
    SetStocks(5, 5, 5);
    const int score = game->Score();
    LogCapture log;
    CGSBonus* bonus = PushBonus(c.address);
    const Qor::EventParam address = bonus->Address();
    bonus->Tick();
    // The pop is still waiting in the queue, so the bonus can be ticked again before it goes; the
    // second tick must be as harmless as the first.
    bonus->Tick();
    Deliver();
    EXPECT_EQ(manager.FindState(address), nullptr) << c.name;
    EXPECT_TRUE(log.Mentions({"CGSBonus::Tick", "GSGame"})) << c.name;
    EXPECT_EQ(game->Score(), score) << c.name;
    EXPECT_EQ(game->World().cannons[0].missiles, 5) << c.name;
  }
  EXPECT_TRUE(sound.played.empty());
  EXPECT_EQ(sound.stops, stops);
}

}  // namespace
