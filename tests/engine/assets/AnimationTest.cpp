#include "engine/assets/Animation.h"

#include <gtest/gtest.h>

namespace {

using Korvo::AnimationPosition;
using Korvo::AnimationTable;

AnimationTable Table() {
  AnimationTable table(4);
  table[0].AddFrame("a", 100);
  table[0].AddFrame("b", 200);
  table[1].AddFrame("still", 0);
  table[1].AddFrame("never", 50);
  table[2].AddFrame("x", 10);
  table[2].AddFrame("held", -1);
  // table[3] has no frames
  return table;
}

struct AdvanceCase {
  AnimationPosition start;
  float elapsed;
  const char* name;
  AnimationPosition end;
};

TEST(Animation, AdvanceByTime) {
  const AnimationTable table = Table();
  const AdvanceCase cases[] = {
      {{0, 0, 0}, 250, "b", {0, 1, 150}},   // through the first frame into the second
      {{0, 0, 0}, 100, "a", {0, 0, 100}},   // reaching the length exactly stays
      {{0, 1, 150}, 60, "a", {0, 0, 10}},   // past the last frame wraps to the first
      {{0, 1, 150}, 50, "b", {0, 1, 200}},  // reaching the end exactly does not move on
      {{0, 0, 0}, 900, "b", {0, 1, 200}},   // three whole passes end at the end of the last frame
      {{0, 0, 0}, 1000, "a", {0, 0, 100}},
      {{0, 0, 0}, 1001, "b", {0, 1, 1}},
      {{0, 5, 40}, 30, "a", {0, 0, 70}},    // a frame past the end restarts at 0, its time kept
      {{1, 0, 0}, 1e6f, "still", {1, 0, 0}},
      {{2, 0, 5}, 20, "held", {2, 1, 0}},  // runs into a held frame and stays there
      {{2, 1, 0}, 20, "held", {2, 1, 0}},
      {{3, 0, 0}, 10, "", {3, 0, 0}},   // no frames
      {{9, 0, 0}, 10, "", {9, 0, 0}},   // outside the table
      {{-1, 0, 0}, 10, "", {-1, 0, 0}},
  };
  for (const AdvanceCase& c : cases) {
    AnimationPosition position = c.start;
    EXPECT_EQ(Korvo::AdvanceAnimation(table, c.elapsed, position), c.name) << c.start.id << "/" << c.elapsed;
    EXPECT_EQ(position.id, c.end.id);
    EXPECT_EQ(position.frame, c.end.frame) << c.start.id << "/" << c.elapsed;
    EXPECT_NEAR(position.time, c.end.time, 1e-3) << c.start.id << "/" << c.elapsed;
  }
}

TEST(Animation, TinyFramesDoNotStallALongStep) {
  AnimationTable table(1);
  table[0].AddFrame("a", 0.0001f);
  table[0].AddFrame("b", 0.0001f);
  AnimationPosition position;
  EXPECT_FALSE(Korvo::AdvanceAnimation(table, 10000.0f, position).empty());
  EXPECT_LE(position.time, 0.0001f);
}

TEST(Animation, FrameNameOfAPosition) {
  const AnimationTable table = Table();
  EXPECT_EQ(Korvo::AnimationFrameName(table, {0, 1, 0}), "b");
  EXPECT_EQ(Korvo::AnimationFrameName(table, {0, 2, 0}), "a");
  EXPECT_EQ(Korvo::AnimationFrameName(table, {0, -3, 0}), "a");
  EXPECT_EQ(Korvo::AnimationFrameName(table, {3, 0, 0}), "");
  EXPECT_EQ(Korvo::AnimationFrameName(table, {4, 0, 0}), "");
}

}  // namespace
