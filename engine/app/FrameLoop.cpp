/*
 * Pumps messages, runs the fixed steps that are due, then does the per-frame work once. Time
 * shorter than a step stays in lastStep_ for the next frame, so the steps keep their pace at
 * different frame rates. ResetTimes must come before the first frame, because lastStep_ starts at
 * 0.
 */
#include "engine/app/FrameLoop.h"

#include "base/events/EventQueue.h"
#include "base/time/QueryTime.h"

namespace Korvo {
namespace {

class QueryTimeClock : public IFrameClock {
 public:
  double Now() override { return Qor::QueryTime(Qor::QueryTimeAbsolute); }
  double SinceLast() override { return Qor::QueryTime(Qor::QueryTimeElapsed); }
};

}  // namespace

IFrameClock& SystemFrameClock() {
  static QueryTimeClock clock;
  return clock;
}

void FrameLoop::ResetTimes() {
  lastFrame_ = lastStep_ = clock_.Now();
  clock_.SinceLast();
}

void FrameLoop::MainLoop() {
  if (quit_) return;
  bool framesStopped = false;
  for (;;) {
    if (active_) {
      // The time spent without frames does not reach the game: the clock starts again.
      if (framesStopped) ResetTimes();
      framesStopped = false;
      if (!pump_.PumpPending()) return;
      RunFrame();
    } else {
      framesStopped = true;
      if (!pump_.WaitAndDispatch()) return;
    }
    if (quit_) {
      RunQuitSequence();
      return;
    }
  }
}

void FrameLoop::RunFrame() {
  const double now = clock_.Now();
  // Read even when the value is zeroed below, so that the next frame measures only its own time.
  float elapsed = static_cast<float>(clock_.SinceLast());
  const float backlog = static_cast<float>(now - lastStep_);
  if (elapsed > LongestFrame) elapsed = 0;
  if (consoleOpen_) {
    elapsed = 0;
    lastFrame_ = lastStep_ = now;
  }
  RunSteps(now, backlog);
  lastFrame_ = now;

  UpdateInput(elapsed);
  TakeScreenshotIfAsked();
  UpdateStates(elapsed);
  Update(elapsed);
  AdvanceTileAnimations(elapsed);
  ProcessFrameEvents();
  DeliverGlobalEvents();
  RenderScene();
}

// With the console closed, a backlog of 0.12 seconds runs two steps and moves lastStep_ on by
// about 0.10, leaving 0.02 for the next frame.
void FrameLoop::RunSteps(double now, float backlog) {
  int steps = 0;
  while (static_cast<double>(backlog) >= StepLength) {
    if (++steps > MaxStepsPerFrame) {
      // The rest of the backlog is dropped.
      lastStep_ = now;
      return;
    }
    RunStep();
    backlog -= static_cast<float>(StepLength);
    lastStep_ += StepLength;
  }
}

void FrameLoop::RunStep() {
  TickActiveState();
  FixedUpdate();
  ProcessFrameEvents();
}

void FrameLoop::DeliverGlobalEvents() { Qor::GetEventQueue()->ProcessQueue(); }

}  // namespace Korvo
