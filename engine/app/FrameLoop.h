#pragma once
// The main loop's skeleton: message pumping, fixed 0.05-second steps (at most 25 a
// frame), the once-per-frame work in its fixed order, and the quit sequence. The
// clock and the message pump are seams, so that the stepping runs without a window.

namespace Korvo {

// Seconds on the high-resolution clock.
class IFrameClock {
 public:
  virtual ~IFrameClock() = default;
  virtual double Now() = 0;        // seconds since the clock's origin
  virtual double SinceLast() = 0;  // seconds since the previous call
};

class IMessagePump {
 public:
  virtual ~IMessagePump() = default;
  // Dispatches every pending message without waiting; false when the queue ended.
  virtual bool PumpPending() = 0;
  // Waits for one message and dispatches it; false when the queue ended.
  virtual bool WaitAndDispatch() = 0;
};

class FrameLoop {
 public:
  // The step length is held with single precision: 0.05000000074505806 seconds.
  static constexpr double StepLength = static_cast<double>(0.05f);
  static constexpr int MaxStepsPerFrame = 25;
  static constexpr float LongestFrame = 10.0f;

  FrameLoop(IFrameClock& clock, IMessagePump& pump) : clock_(clock), pump_(pump) {}
  virtual ~FrameLoop() = default;

  // Runs until the quit flag is set (then the quit sequence runs) or the message
  // queue ends (then nothing more runs). While the window is inactive no frame runs,
  // and the time without frames reaches neither the steps nor the updates.
  void MainLoop();
  // One frame: fixed steps, then the per-frame work.
  void RunFrame();

  void SetActive(bool active) { active_ = active; }
  bool IsActive() const { return active_; }
  void SetConsoleOpen(bool open) { consoleOpen_ = open; }
  bool IsConsoleOpen() const { return consoleOpen_; }
  void Quit(int exitCode) {
    exitCode_ = exitCode;
    quit_ = true;
  }
  bool QuitRequested() const { return quit_; }
  int ExitCode() const { return exitCode_; }
  // Starts the step clock; the first frame's backlog is measured from here.
  void ResetTimes();

 protected:
  // One fixed step, in this order.
  virtual void TickActiveState() {}
  virtual void FixedUpdate() {}
  virtual void ProcessFrameEvents() {}
  // Once per frame, in this order, after the steps.
  virtual void UpdateInput(float elapsed) {}
  virtual void TakeScreenshotIfAsked() {}
  virtual void UpdateStates(float elapsed) {}
  virtual void Update(float elapsed) {}
  virtual void AdvanceTileAnimations(float elapsed) {}
  virtual void DeliverGlobalEvents();
  virtual void RenderScene() {}
  virtual void RunQuitSequence() {}

 private:
  void RunSteps(double now, float backlog);
  void RunStep();

  IFrameClock& clock_;
  IMessagePump& pump_;
  double lastFrame_ = 0;
  double lastStep_ = 0;
  int exitCode_ = 0;
  bool active_ = true;
  bool consoleOpen_ = false;
  bool quit_ = false;
};

}  // namespace Korvo

namespace Korvo {

// The main loop's clock (QueryTime) and the thread's message queue of the platform.
IFrameClock& SystemFrameClock();
IMessagePump& SystemMessagePump();

}  // namespace Korvo
