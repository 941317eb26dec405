/*
 * Tests a clock query that returns either the absolute time or the time since the previous query.
 * The time source is shared by the whole program, so the fixture restores it after each test. One
 * test uses the system clock with wide limits, the other a settable clock with exact values.
 */
#include "base/time/QueryTime.h"

#include <gtest/gtest.h>

#include "base/os/OS.h"

namespace {

// The clock function takes no arguments, so tests set its result through this variable.
double fakeNow = 0;
double FakeClock() { return fakeNow; }

// Leaves the system clock in place whatever a test does.
class QueryTimeTest : public ::testing::Test {
 protected:
  void TearDown() override { Qor::SetTimeSource(nullptr); }
};

TEST_F(QueryTimeTest, UnknownCommandsGiveMinusOne) {
  EXPECT_EQ(Qor::QueryTime(5), -1.0);
  EXPECT_EQ(Qor::QueryTime(0), -1.0);
}

TEST_F(QueryTimeTest, SystemClockMeasuresElapsedTime) {
  Qor::SetTimeSource(nullptr);
  double start = Qor::QueryTime(Qor::QueryTimeAbsolute);
  Qor::OS::SleepMilliseconds(20);
  double sinceStart = Qor::QueryTime(Qor::QueryTimeElapsed);
  // The limit lies below the 20 ms slept to tolerate coarse timers.
  EXPECT_GE(sinceStart, 0.015);
  EXPECT_LT(sinceStart, 5.0);
  double again = Qor::QueryTime(Qor::QueryTimeElapsed);
  EXPECT_GE(again, 0.0);
  EXPECT_LT(again, 0.5);
  EXPECT_GE(Qor::QueryTime(Qor::QueryTimeAbsolute), start + 0.015);
}

TEST_F(QueryTimeTest, ReplacedSourceDrivesBothCommands) {
  fakeNow = 100.0;
  Qor::SetTimeSource(FakeClock);
  EXPECT_EQ(Qor::QueryTime(Qor::QueryTimeAbsolute), 100.0);
  fakeNow = 100.25;
  // Quarters are exact in binary, so comparing for equality works.
  EXPECT_EQ(Qor::QueryTime(Qor::QueryTimeElapsed), 0.25);
  fakeNow = 101.0;
  EXPECT_EQ(Qor::QueryTime(Qor::QueryTimeElapsed), 0.75);
  EXPECT_EQ(Qor::QueryTime(Qor::QueryTimeElapsed), 0.0);
  EXPECT_EQ(Qor::QueryTime(7), -1.0);
  // Installing a source again starts a new origin.
  fakeNow = 500.0;
  Qor::SetTimeSource(FakeClock);
  // Without the new origin this would be 399, the distance from 101 to 500.
  EXPECT_EQ(Qor::QueryTime(Qor::QueryTimeElapsed), 0.0);
}

}  // namespace
