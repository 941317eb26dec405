/*
 * Gives absolute or elapsed seconds from a replaced source, the performance counter or, when its
 * frequency is 0, a millisecond clock. One static state serves every call, and QueryTime starts
 * the system clock when it is first needed. SetTimeSource clears the origins but keeps started and
 * frequency, so going back to the system clock does not start it again.
 */
#include "base/time/QueryTime.h"

#include <cstdint>

#include "base/os/OS.h"

namespace Qor {
namespace {

struct ClockState {
  bool started = false;
  std::int64_t frequency = 0;        // 0: the millisecond fallback
  std::int64_t previousTicks = 0;    // counter path; 0 until the first reading
  double previousSeconds = 0;        // fallback and replaced sources
  bool sourceStarted = false;
  TimeSource source = nullptr;
};

ClockState& State() {
  static ClockState state;
  return state;
}

void StartSystemClock(ClockState& state) {
  state.started = true;
  OS::PinThreadToFirstProcessor();
  OS::SleepMilliseconds(1);
  state.frequency = OS::PerformanceFrequency();
}

double CounterTime(ClockState& state, int command) {
  std::int64_t reading = OS::PerformanceCounter();
  // The first reading becomes the origin, also on an absolute call. At frequency 1000, an absolute
  // call at tick 1000 and an elapsed one at 3000 give 2.0 seconds.
  if (state.previousTicks == 0) state.previousTicks = reading;
  if (command == QueryTimeAbsolute) return static_cast<double>(reading) / static_cast<double>(state.frequency);
  double elapsed = static_cast<double>(reading - state.previousTicks) / static_cast<double>(state.frequency);
  state.previousTicks = reading;
  return elapsed;
}

double ElapsedFrom(double& previous, double now, int command) {
  // Leaves previous alone, so absolute queries in between do not shorten the next elapsed time.
  if (command == QueryTimeAbsolute) return now;
  double elapsed = now - previous;
  previous = now;
  return elapsed;
}

double SourceTime(ClockState& state, int command) {
  double now = state.source();
  // Takes the source's first value as origin, so a first elapsed query gives 0.
  if (!state.sourceStarted) {
    state.sourceStarted = true;
    state.previousSeconds = now;
  }
  return ElapsedFrom(state.previousSeconds, now, command);
}

double FallbackTime(ClockState& state, int command) {
  return ElapsedFrom(state.previousSeconds, OS::Milliseconds() * 0.001, command);
}

}  // namespace

double QueryTime(int command) {
  ClockState& state = State();
  if (!state.source && !state.started) StartSystemClock(state);
  if (command != QueryTimeAbsolute && command != QueryTimeElapsed) return -1.0;
  if (state.source) return SourceTime(state, command);
  return state.frequency != 0 ? CounterTime(state, command) : FallbackTime(state, command);
}

void SetTimeSource(TimeSource source) {
  ClockState& state = State();
  state.source = source;
  state.sourceStarted = false;
  state.previousTicks = 0;
  state.previousSeconds = 0;
}

}  // namespace Qor
