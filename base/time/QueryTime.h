#pragma once
// The main loop's high-resolution clock.

namespace Qor {

enum QueryTimeCommand { QueryTimeAbsolute = 4, QueryTimeElapsed = 6 };

// Command 4: seconds since the clock's origin. Command 6: seconds since the previous
// command-6 call (the first one measures from the clock's first reading). Any other
// command gives -1.0. The first call pins the calling thread to one processor.
double QueryTime(int command);

// Replaces the system clock with source (seconds); nullptr restores the system clock.
// Either way the next reading starts a new elapsed-time origin.
using TimeSource = double (*)();
void SetTimeSource(TimeSource source);

}  // namespace Qor
