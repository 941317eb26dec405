// The cannons fire at the game's pace: one missile as a key goes down, then one per game
// tick while it stays down, whatever the frame rate; keys held over from the screen
// before fire only once they were seen up.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/app/FrameLoop.h"
#include "game/states/CGSGame.h"
#include "game/states/PlayField.h"
#include "tests/game/states/PlayStateTestSupport.h"
#include "tests/support/FakeFramePlatform.h"

namespace {

using PlayTest::BoundKeys;
using PlayTest::PlayStateFixture;

// The main loop's stepping over the test's state stack, on a clock the test moves: the
// fixed steps of 0.05 seconds with two ticks each, then the frame's update.
class SteppedLoop : public Korvo::FrameLoop {
 public:
  SteppedLoop(Korvo::IFrameClock& clock, Korvo::IMessagePump& pump, PlayTest::Manager& manager)
      : FrameLoop(clock, pump), manager_(manager) {}

 protected:
  void TickActiveState() override { manager_.Tick(); }
  void FixedUpdate() override { manager_.Tick(); }
  void UpdateStates(float elapsed) override { manager_.Update(elapsed); }

 private:
  PlayTest::Manager& manager_;
};

// Where a key is held over from: the screen before the game, or one over it.
enum class HeldOver { GameStart, Options, BonusCount };

class CannonFireTest : public PlayStateFixture {
 protected:
  int Missiles(const CGSGame& game, int cannon) const { return game.World().cannons[cannon].missiles; }
  // A game back in play with the key held over from there.
  CGSGame* HoldOver(HeldOver where, int key);
};

CGSGame* CannonFireTest::HoldOver(HeldOver where, int key) {
  if (where == HeldOver::GameStart) {
    host.input.Press(key);
    return StartGame();
  }
  CGSGame* game = StartGame();
  if (where == HeldOver::BonusCount) {
    // Held as the wave ends, through the count, into the next wave.
    host.input.Press(key);
    PlayThroughWave(*game);
    EXPECT_EQ(game->Wave(), 2);
    return game;
  }
  host.input.Press(CGSGame::EscapeKey);
  Frame();
  EXPECT_EQ(Stack(), "GSGame GSOptions");
  host.input.Press(key);
  Frame();
  static_cast<PlayTest::StubState*>(Top())->PopState();
  Deliver();
  return game;
}

// Frames come at the rate from the loop's start (a millisecond late, so that no frame
// lands on a step's edge); the key goes down before the first frame at or after `down`
// and up before the first at or after `up`.
struct FiringCase {
  const char* what;
  double framesPerSecond;
  double down, up;
  int spent;
};

TEST_F(CannonFireTest, MissilesFiredDependOnHowLongTheKeyIsHeldNotOnTheFrameRate) {
  // Held from 0.225 s to 0.425 s: the press, then the ticks of the steps at 0.25, 0.30,
  // 0.35 and 0.40 s.
  const FiringCase cases[] = {
      {"held 0.2 s at 30 frames a second", 30, 0.225, 0.425, 9},
      {"held 0.2 s at 60 frames a second", 60, 0.225, 0.425, 9},
      {"held 0.2 s at 144 frames a second", 144, 0.225, 0.425, 9},
      {"held 0.2 s at 200 frames a second", 200, 0.225, 0.425, 9},
      {"held 0.2 s at 1000 frames a second", 1000, 0.225, 0.425, 9},
      {"held 0.2 s at 5000 frames a second", 5000, 0.225, 0.425, 9},
      {"held 0.1 s at 60 frames a second", 60, 0.225, 0.325, 5},
      {"held 0.1 s at 5000 frames a second", 5000, 0.225, 0.325, 5},
      {"a tap between two steps at 1000 frames a second", 1000, 0.225, 0.235, 1},
      {"pressed and let go within one frame", 60, 0.225, 0.225, 1},
      {"pressed and let go within one frame at 5000 frames a second", 5000, 0.225, 0.225, 1},
      {"held until the stock is spent", 200, 0.225, 0.9, 10},
  };
  for (const FiringCase& c : cases) {
    SCOPED_TRACE(c.what);
    HandClock clock(0.0);
    NoMessages pump;
    SteppedLoop loop(clock, pump, manager);
    CGSGame* game = StartGame();
    loop.ResetTimes();
    bool down = false, up = false;
    for (int frame = 1; clock.now < 1.0; ++frame) {
      clock.now = 0.001 + frame / c.framesPerSecond;
      if (!down && clock.now >= c.down) {
        host.input.Press(BoundKeys[0]);
        down = true;
      }
      if (down && !up && clock.now >= c.up) {
        host.input.Release(BoundKeys[0]);
        up = true;
      }
      loop.RunFrame();
    }
    EXPECT_EQ(PlayField::CannonStock - Missiles(*game, 0), c.spent);
    EXPECT_EQ(Missiles(*game, 1), PlayField::CannonStock);
    manager.PopState(game);
    Deliver();
  }
}

TEST_F(CannonFireTest, AKeyLetGoStopsTheStreamAtOnceAndAPressAfterItStartsAgain) {
  CGSGame* game = StartGame();
  host.input.Press(BoundKeys[2]);
  Frame();
  Frame();
  ASSERT_EQ(Missiles(*game, 2), 7);
  // Let go before the ticks of the next frame: none of them fires.
  host.input.Release(BoundKeys[2]);
  Frame();
  Frame();
  EXPECT_EQ(Missiles(*game, 2), 7);
  host.input.Press(BoundKeys[2]);
  Frame();
  EXPECT_EQ(Missiles(*game, 2), 6);
  // Let go and pressed again between two frames: the ticks see it down, the frame sees
  // the new press.
  host.input.Release(BoundKeys[2]);
  host.input.Press(BoundKeys[2]);
  Frame();
  EXPECT_EQ(Missiles(*game, 2), 3);
}

TEST_F(CannonFireTest, AKeyHeldOverFromTheScreenBeforeFiresOnlyAfterItWasSeenUp) {
  const std::pair<const char*, HeldOver> cases[] = {
      {"held as the game starts", HeldOver::GameStart},
      {"pressed over the options", HeldOver::Options},
      {"held through the bonus count", HeldOver::BonusCount},
  };
  const int key = BoundKeys[1];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    CGSGame* game = HoldOver(c.second, key);
    ASSERT_EQ(Stack(), "GSGame");
    const int before = Missiles(*game, 1);
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_EQ(Missiles(*game, 1), before);
    host.input.Release(key);
    Frame();
    host.input.Press(key);
    Frame();
    EXPECT_EQ(Missiles(*game, 1), before - 1);
    host.input.Release(key);
    manager.PopState(game);
    Deliver();
  }
}

}  // namespace
