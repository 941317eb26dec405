/*
 * Makes a seed from the environment's text or, when that is unset or empty, from the clock.
 */
#include "game/app/GameSeed.h"

#include <cstdlib>

#include "base/text/NumberText.h"

namespace {
const char* TestSeed() { return std::getenv("VQ_TEST_SEED"); }
}  // namespace

unsigned GameSeed() { return GameSeed(TestSeed(), std::time(nullptr)); }

unsigned GameSeed(const char* testSeed, std::time_t now) {
  if (testSeed && *testSeed) return static_cast<unsigned>(Qor::StringToInt(testSeed, 10));
  return static_cast<unsigned>(now);
}

void RestartReplaySequence() {
  const char* testSeed = TestSeed();
  // The time can be 0 here because the non-empty text alone decides the seed.
  if (testSeed && *testSeed) std::srand(GameSeed(testSeed, 0));
}
