#include "game/app/GameSeed.h"

#include <cstdlib>

#include "base/text/NumberText.h"

unsigned GameSeed() { return GameSeed(std::getenv("VQ_TEST_SEED"), std::time(nullptr)); }

unsigned GameSeed(const char* testSeed, std::time_t now) {
  if (testSeed && *testSeed) return static_cast<unsigned>(Qor::StringToInt(testSeed, 10));
  return static_cast<unsigned>(now);
}
