#pragma once
// The seed of the game's random choices: the start time in seconds, so that every run
// plays differently, unless the environment variable "VQ_TEST_SEED" gives a decimal
// seed, which end-to-end tests set to replay a run.

#include <ctime>

// The seed for this run, from the environment and the clock.
unsigned GameSeed();
// The seed from the variable's text (null when it is not set) and the time.
unsigned GameSeed(const char* testSeed, std::time_t now);
// With "VQ_TEST_SEED" set, the random sequence starts again from that seed, so that a
// replayed run makes the same choices however many numbers the start-up drew (each
// blank paint of the window before the renderer draws one); otherwise nothing changes.
void RestartReplaySequence();
