#include "engine/app/FrameLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Korvo::FrameLoop;

// A clock that moves only when the test says so.
class FakeClock : public Korvo::IFrameClock {
 public:
  double now = 100.0;
  double last = 100.0;
  double Now() override { return now; }
  double SinceLast() override {
    double d = now - last;
    last = now;
    return d;
  }
};

// Pumps nothing; ends the queue after a set number of passes.
class FakePump : public Korvo::IMessagePump {
 public:
  int passesLeft = 1000;
  int waits = 0;
  bool PumpPending() override { return passesLeft-- > 0; }
  bool WaitAndDispatch() override {
    ++waits;
    return passesLeft-- > 0;
  }
};

class RecordingLoop : public FrameLoop {
 public:
  using FrameLoop::FrameLoop;
  std::vector<std::string> calls;
  std::vector<float> updates;
  int ticks = 0;
  int quitAfterFrames = -1;

 protected:
  void TickActiveState() override {
    ++ticks;
    calls.push_back("tick");
  }
  void FixedUpdate() override { calls.push_back("fixed"); }
  void ProcessFrameEvents() override { calls.push_back("frame-events"); }
  void UpdateInput(float) override { calls.push_back("input"); }
  void TakeScreenshotIfAsked() override { calls.push_back("screenshot"); }
  void UpdateStates(float) override { calls.push_back("states"); }
  void Update(float elapsed) override {
    updates.push_back(elapsed);
    calls.push_back("update");
    if (quitAfterFrames >= 0 && --quitAfterFrames < 0) Quit(5);
  }
  void AdvanceTileAnimations(float) override { calls.push_back("tiles"); }
  void DeliverGlobalEvents() override { calls.push_back("global"); }
  void RenderScene() override { calls.push_back("render"); }
  void RunQuitSequence() override { calls.push_back("quit"); }
};

struct FrameLoopTest : ::testing::Test {
  FakeClock clock;
  FakePump pump;
  RecordingLoop loop{clock, pump};
  void SetUp() override { loop.ResetTimes(); }
  int Frame(double seconds) {
    clock.now += seconds;
    int before = loop.ticks;
    loop.RunFrame();
    return loop.ticks - before;
  }
};

TEST_F(FrameLoopTest, StepsPerFrame) {
  struct Case {
    const char* what;
    double frame;
    int steps;
    float update;
  };
  const Case cases[] = {
      {"shorter than a step", 0.03, 0, 0.03f},
      {"the backlog carries over to the next frame", 0.03, 1, 0.03f},
      {"several steps", 0.25, 5, 0.25f},
      {"a 3-second stall runs 25 steps and drops the rest", 3.0, 25, 3.0f},
      {"the next frame measures its backlog from then", 0.04, 0, 0.04f},
      {"a frame over 10 seconds hands 0 to the updates", 10.5, 25, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Frame(c.frame), c.steps);
    EXPECT_FLOAT_EQ(loop.updates.back(), c.update);
  }
}

TEST_F(FrameLoopTest, BacklogOfExactlyOneStepRunsOneStep) {
  EXPECT_EQ(Frame(0.05), 1);
  EXPECT_EQ(Frame(0.05), 1);
  EXPECT_EQ(Frame(0.10), 2);
}

TEST_F(FrameLoopTest, TimeStandsStillWhileTheConsoleIsOpen) {
  loop.SetConsoleOpen(true);
  EXPECT_EQ(Frame(0.04), 0);
  EXPECT_EQ(Frame(0.04), 0);  // no backlog builds up
  EXPECT_EQ(loop.updates.back(), 0.0f);
  EXPECT_EQ(Frame(0.12), 2);  // one long frame still steps
  EXPECT_EQ(loop.updates.back(), 0.0f);
  loop.SetConsoleOpen(false);
  EXPECT_EQ(Frame(0.03), 0);
  EXPECT_FLOAT_EQ(loop.updates.back(), 0.03f);
}

TEST_F(FrameLoopTest, OrderOfOneFrame) {
  Frame(0.06);
  EXPECT_EQ(loop.calls, (std::vector<std::string>{"tick", "fixed", "frame-events", "input", "screenshot", "states",
                                                  "update", "tiles", "frame-events", "global", "render"}));
}

TEST_F(FrameLoopTest, QuitFlagEndsTheLoopWithTheQuitSequence) {
  loop.quitAfterFrames = 2;
  clock.now += 1;
  loop.MainLoop();
  EXPECT_EQ(loop.updates.size(), 3u);
  EXPECT_EQ(loop.calls.back(), "quit");
  EXPECT_EQ(loop.ExitCode(), 5);
  loop.calls.clear();
  loop.MainLoop();  // a set quit flag returns at once
  EXPECT_TRUE(loop.calls.empty());
}

TEST_F(FrameLoopTest, EndOfTheMessageQueueLeavesWithoutQuitSequence) {
  pump.passesLeft = 3;
  loop.MainLoop();
  EXPECT_EQ(loop.updates.size(), 3u);
  EXPECT_NE(loop.calls.back(), "quit");
}

// Each pass's messages take 0.03 s. While the second pass is pumped the window goes away
// (minimised or left for another); the one message it then waits for takes `away`
// seconds and brings it back, active or not. The queue ends after the fourth pump.
class AwayPump : public Korvo::IMessagePump {
 public:
  AwayPump(FakeClock& clock, double away, bool inactive) : clock_(clock), away_(away), inactive_(inactive) {}
  FrameLoop* loop = nullptr;
  bool PumpPending() override {
    clock_.now += 0.03;
    if (++pumps_ == 2) {
      if (inactive_) loop->SetActive(false);
      else clock_.now += away_;  // a stall while frames run, as when the window is dragged
    }
    return pumps_ <= 4;
  }
  bool WaitAndDispatch() override {
    clock_.now += away_;
    loop->SetActive(true);
    return true;
  }

 private:
  FakeClock& clock_;
  double away_;
  bool inactive_;
  int pumps_ = 0;
};

// Time without frames reaches the game neither as steps nor as elapsed time: the first
// frame back is a frame like any other. A stall while frames run still steps at most 25
// times and drops an elapsed time over 10 seconds.
TEST(FrameLoopAway, TimeWithoutFramesDoesNotReachTheGame) {
  struct Case {
    const char* what;
    double away;
    bool inactive;
    std::vector<float> updates;
    int ticks;
  };
  const Case cases[] = {
      {"3 seconds minimised", 3.0, true, {0.03f, 0.03f, 0.03f, 0.03f}, 2},
      {"12 seconds minimised", 12.0, true, {0.03f, 0.03f, 0.03f, 0.03f}, 2},
      {"back at once", 0.0, true, {0.03f, 0.03f, 0.03f, 0.03f}, 2},
      {"a 3-second stall while active", 3.0, false, {0.03f, 3.03f, 0.03f, 0.03f}, 26},
      {"a 12-second stall while active", 12.0, false, {0.03f, 0.0f, 0.03f, 0.03f}, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeClock clock;
    AwayPump pump(clock, c.away, c.inactive);
    RecordingLoop loop(clock, pump);
    pump.loop = &loop;
    loop.ResetTimes();
    loop.MainLoop();
    ASSERT_EQ(loop.updates.size(), c.updates.size());
    for (std::size_t i = 0; i < c.updates.size(); ++i) EXPECT_NEAR(loop.updates[i], c.updates[i], 1e-4) << i;
    EXPECT_EQ(loop.ticks, c.ticks);
  }
}

TEST_F(FrameLoopTest, InactiveWindowWaitsAndRunsNoFrame) {
  loop.SetActive(false);
  pump.passesLeft = 4;
  loop.MainLoop();
  EXPECT_EQ(pump.waits, 5);
  EXPECT_TRUE(loop.updates.empty());
}

}  // namespace
