/*
 * Checks matrix4, the time-driven iterators with the chains built from them, and the edges of
 * Rect. An iterator keeps its own time, while a Chain is read through a separate Cursor with an
 * index and a time, so several readers can share a chain. Chain entries are reference-counted, and
 * copying a chain adds owners, not iterators. Expected values are small enough to work out by
 * hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/math/MathIterator.h"
#include "base/math/Matrix4.h"
#include "base/math/Rect.h"

namespace {

using Qor::matrix4;
using namespace Qor::math::Iterator;

matrix4 Sample() {
  matrix4 m;
  // Sixteen different values from -7 to 38, so a swapped or transposed element cannot go
  // unnoticed.
  for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(i * 3 - 7);
  return m;
}

void ExpectSame(const matrix4& a, const matrix4& b) {
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(a.m[i], b.m[i]) << "element " << i;
}

TEST(Matrix4, RotationAndIdentity) {
  matrix4 r;
  r.setRotationZ(90);
  EXPECT_NEAR(r.at(0, 0), 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(r.at(0, 1), 1.0f);
  EXPECT_FLOAT_EQ(r.at(1, 0), -1.0f);
  EXPECT_EQ(r.at(2, 2), 1.0f);
  EXPECT_EQ(r.at(3, 3), 1.0f);
  EXPECT_EQ(r.at(3, 0), 0.0f);
  // The rotation uses the single-precision pi just below the true value.
  EXPECT_EQ(r.at(0, 0), static_cast<float>(std::cos(static_cast<double>(90.0f * 3.1415925f / 180.0f))));
  matrix4 identity;
  identity.setIdentity();
  r.setRotationZ(0);
  ExpectSame(r, identity);
}

TEST(Matrix4, MultiplyAppliesTheLeftMatrixFirst) {
  matrix4 identity, a = Sample(), result;
  identity.setIdentity();
  ExpectSame(a.multiply(result, identity), a);
  ExpectSame(identity.multiply(result, a), a);

  // A point at the origin moved by 5 in x, then turned a quarter about z, ends on the y axis.
  matrix4 move, turn, both;
  move.setTranslation(5, 0, 2);
  turn.setRotationZ(90);
  // The translation sits in row 3. The turn takes (5, 0, 2) to (0, 5, 2); in the opposite order
  // row 3 would still read (5, 0, 2).
  move.multiply(both, turn);
  EXPECT_NEAR(both.at(3, 0), 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(both.at(3, 1), 5.0f);
  EXPECT_FLOAT_EQ(both.at(3, 2), 2.0f);

  // The result may be one of the operands.
  matrix4 expected;
  a.multiply(expected, a);
  matrix4 inPlace = a;
  // Fails if multiply writes elements of the result while it still has to read them as operands.
  inPlace.multiply(inPlace, inPlace);
  ExpectSame(inPlace, expected);
  matrix4 copy;
  ExpectSame(copy.copyFrom(a), a);
}

TEST(MathIterator, LinearClampsAtItsDuration) {
  Linear down(2.5f, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(down.Value(), 2.5f);
  // A quarter of the way from 2.5 to 0 is 2.5 * 0.75 = 1.875.
  EXPECT_FLOAT_EQ(down.Advance(0.25f), 1.875f);
  EXPECT_FALSE(down.IsDone());
  EXPECT_FLOAT_EQ(down.Advance(5.0f), 0.0f);
  // The step of 5 would bring the time to 5.25, but Linear holds it at its duration.
  EXPECT_EQ(down.time, 1.0f);
  EXPECT_TRUE(down.IsDone());
  down.Reset();
  EXPECT_FLOAT_EQ(down.Value(), 2.5f);
}

TEST(MathIterator, SlowingIteratorEasesOut) {
  SlowingIterator up(0.0f, 2.5f, 1.0f);
  EXPECT_EQ(up.Value(), 0.0f);
  // Half the time already covers about 0.7071 of the way, which is what easing out means here.
  EXPECT_NEAR(up.Advance(0.5f), 1.7678f, 1e-4f);
  EXPECT_EQ(up.Advance(0.5f), 2.5f);
  EXPECT_EQ(up.Advance(3.0f), 2.5f);
  // Unlike in Linear, the time runs on past the duration: 0.5 + 0.5 + 3. Only the value is held at
  // the end.
  EXPECT_FLOAT_EQ(up.time, 4.0f);
  EXPECT_TRUE(up.IsDone());
  // A duration of zero yields the end value at once, without any Advance.
  SlowingIterator instant(1.0f, 3.0f, 0.0f);
  EXPECT_EQ(instant.Value(), 3.0f);
}

// Counts the iterators that are destroyed.
struct CountedLinear : Linear {
  // The counter is kept by pointer and must outlive the iterator, whose destructor writes to it.
  CountedLinear(float d, int* deaths) : Linear(0, 1, d), deaths(deaths) {}
  ~CountedLinear() override { ++*deaths; }
  int* deaths;
};

class ChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The chain takes over the new iterator. These two entries rise from 0 to 2.5 and fall back,
    // one second each.
    AddToChain(chain, new SlowingIterator(0.0f, 2.5f, 1.0f));
    AddToChain(chain, new Linear(2.5f, 0.0f, 1.0f));
  }
  Chain chain;
  Chain::Cursor cursor;
};

TEST_F(ChainTest, PlaysItsEntriesInTurn) {
  EXPECT_EQ(chain.Value(cursor), 0.0f);
  // The first entry uses up 1.0 and the remaining 0.5 goes to the second, which is then at 2.5 *
  // 0.5 = 1.25.
  EXPECT_TRUE(chain.Advance(1.5f, cursor));
  EXPECT_EQ(cursor.index, 1u);
  EXPECT_FLOAT_EQ(cursor.time, 0.5f);
  EXPECT_FLOAT_EQ(chain.Value(cursor), 1.25f);
  EXPECT_TRUE(chain.Advance(0.5f, cursor));
  // Landing exactly on the end still counts as success. The index is then one past the last entry,
  // and Value keeps giving that entry's end value.
  EXPECT_EQ(cursor.index, 2u);
  EXPECT_EQ(cursor.time, 0.0f);
  EXPECT_EQ(chain.Value(cursor), 0.0f);
  EXPECT_FALSE(chain.Advance(0.1f, cursor));
  EXPECT_EQ(cursor.index, 2u);
  // A step of zero overflows nothing, so it succeeds even at the end.
  EXPECT_TRUE(chain.Advance(0.0f, cursor));
}

TEST_F(ChainTest, OverflowPastTheEndIsReported) {
  EXPECT_FALSE(chain.Advance(3.0f, cursor));
  EXPECT_EQ(cursor.index, 2u);
  EXPECT_EQ(chain.Value(cursor), 0.0f);
}

TEST_F(ChainTest, LoopingChainStartsOver) {
  chain.loop = true;
  // One full round takes 2.0, so the cursor lands 0.5 into the first entry again.
  EXPECT_TRUE(chain.Advance(2.5f, cursor));
  EXPECT_EQ(cursor.index, 0u);
  EXPECT_FLOAT_EQ(cursor.time, 0.5f);
  // Two cursors read one chain independently.
  Chain::Cursor other;
  EXPECT_TRUE(chain.Advance(1.5f, other));
  EXPECT_FLOAT_EQ(chain.Value(other), 1.25f);
  EXPECT_NEAR(chain.Value(cursor), 1.7678f, 1e-4f);
}

TEST(Chain, EmptyChainAndZeroDurationLoops) {
  Chain empty;
  Chain::Cursor cursor;
  EXPECT_EQ(empty.Value(cursor), 0.0f);
  EXPECT_FALSE(empty.Advance(1.0f, cursor));

  // Entries that take no time, or steps too small to count, cannot spin a loop forever.
  Chain instant;
  instant.loop = true;
  AddToChain(instant, new SlowingIterator(0, 1, 0));
  AddToChain(instant, new SlowingIterator(1, 2, 0));
  EXPECT_TRUE(instant.Advance(1.0f, cursor));
  Chain tiny;
  tiny.loop = true;
  AddToChain(tiny, new Linear(0, 1, 1e-3f));
  Chain::Cursor far;
  // At 1e9 neighbouring floats lie 64 apart, so subtracting a duration of 0.001 changes nothing
  // and a plain countdown would never finish.
  EXPECT_TRUE(tiny.Advance(1e9f, far));
}

TEST(Chain, CopiesShareTheIterators) {
  int deaths = 0;
  {
    Chain original;
    AddToChain(original, new CountedLinear(1.0f, &deaths));
    EXPECT_EQ(original.entries[0].Holder()->GetRefCount(), 1);
    {
      Chain copy = original;
      EXPECT_EQ(original.entries[0].Holder()->GetRefCount(), 2);
      // Assigning the same entries releases one reference and takes another, so the count stays at
      // 2.
      copy.entries = original.entries;
      EXPECT_EQ(original.entries[0].Holder()->GetRefCount(), 2);
    }
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(original.entries[0].Holder()->GetRefCount(), 1);
  }
  EXPECT_EQ(deaths, 1);
}

TEST(Rect, ContainsIsHalfOpen) {
  Qor::Rect r{0, 0, 10, 10};
  EXPECT_TRUE(r.Contains({0, 0}));
  EXPECT_TRUE(r.Contains({9, 9}));
  EXPECT_FALSE(r.Contains({10, 5}));
  EXPECT_FALSE(r.Contains({5, 10}));
  EXPECT_FALSE(r.Contains({-1, 5}));
  EXPECT_FALSE(r.Contains({5, -1}));
  // Left and right are both 5, and since the right edge is excluded, no point fits.
  EXPECT_FALSE((Qor::Rect{5, 5, 5, 9}).Contains({5, 6}));
}

}  // namespace
