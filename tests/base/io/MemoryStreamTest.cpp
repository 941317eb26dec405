/*
 * Checks a memory stream that reads given bytes in mode 1 and appends to a buffer in mode 2. The
 * reading tests share a fixture that opens five bytes before each test; the others open their own
 * streams. Position and end flag carry over from call to call, so the order of steps inside a test
 * matters.
 */
#include "base/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/base/io/StreamTestUtil.h"

namespace {

using StreamTest::Bytes;

class MemoryStreamRead : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running on a stream that did not open.
  void SetUp() override { ASSERT_TRUE(stream.OpenMemory(bytes, sizeof bytes, 1)); }
  const std::uint8_t bytes[5] = {1, 2, 3, 4, 5};
  Qor::MemoryStream stream;
};

TEST_F(MemoryStreamRead, ShortReadDeliversTheRestAndSetsTheEndFlag) {
  std::uint8_t out[8] = {};
  EXPECT_EQ(stream.ReadBlock(out, 8), 5u);
  EXPECT_TRUE(stream.IsEof());
  EXPECT_EQ(out[4], 5);
  EXPECT_EQ(stream.ReadBlock(out, 1), 0u);
  EXPECT_TRUE(stream.IsEof());
}

TEST_F(MemoryStreamRead, SeekFromTheEndCountsBack) {
  // Origin 2 subtracts the offset: 5 - 2 = 3, where the byte 4 stands. An offset of -1 would
  // therefore land at 6, past the end.
  EXPECT_EQ(stream.SeekTo(2, 2), 3);
  EXPECT_EQ(stream.ReadU8(), 4);
  EXPECT_EQ(stream.SeekTo(0, 2), 5);
  EXPECT_EQ(stream.SeekTo(-1, 2), -1);
  EXPECT_EQ(stream.SeekTo(6, 0), -1);
  EXPECT_EQ(stream.Tell(), 5u);  // a refused seek moves nothing
  EXPECT_EQ(stream.SeekTo(-2, 1), 3);
  EXPECT_EQ(stream.SeekTo(-4, 1), -1);
  EXPECT_EQ(stream.SeekTo(5, 0), 5);
  // INT64_MIN cannot be negated and 5 + INT64_MAX overflows, so both must be refused without
  // wrapping round.
  EXPECT_EQ(stream.SeekTo(INT64_MIN, 2), -1);
  EXPECT_EQ(stream.SeekTo(INT64_MAX, 1), -1);
}

TEST_F(MemoryStreamRead, WritesAreRefusedOutsideWriteMode) {
  EXPECT_EQ(stream.WriteU32(7), 0u);
  EXPECT_EQ(stream.WriteBlock(bytes, 3), 0u);
  EXPECT_EQ(stream.GetSize(), 5u);
  EXPECT_EQ(stream.ReadU8(), 1);
}

TEST_F(MemoryStreamRead, OpeningAgainWhileReadingFails) {
  Qor::ByteBuffer buffer;
  EXPECT_FALSE(stream.OpenMemory(bytes, 2, 1));
  // Write mode is refused as well while the stream is open for reading.
  EXPECT_FALSE(stream.OpenMemory(nullptr, 0, 2));
  EXPECT_FALSE(stream.OpenBuffer(buffer, 2));
  stream.Close();
  EXPECT_FALSE(stream.IsOpen());
  EXPECT_EQ(stream.Tell(), 0xFFFFFFFFu);
  EXPECT_TRUE(stream.OpenMemory(bytes, 2, 1));
}

TEST(MemoryStreamTest, WriteModeAppendsToTheOwnOrAttachedBuffer) {
  Qor::MemoryStream own;
  ASSERT_TRUE(own.OpenMemory(nullptr, 0, 2));
  EXPECT_EQ(own.WriteU16(0x0201), 2u);
  EXPECT_EQ(own.Tell(), 2u);
  EXPECT_EQ(own.GetSize(), 2u);
  // In write mode the position stays at the end of the data: seeks are refused and reads find
  // nothing.
  EXPECT_EQ(own.SeekTo(0, 0), -1);
  EXPECT_EQ(own.ReadU8(), 0);
  EXPECT_TRUE(own.IsEof());
  EXPECT_EQ(own.OwnBuffer().Size(), 2u);

  Qor::ByteBuffer target;
  target.AppendU32(9);
  Qor::MemoryStream attached;
  ASSERT_TRUE(attached.OpenBuffer(target, 2));
  // Writing starts behind the four bytes already in the target, and the stream's own buffer stays
  // empty.
  EXPECT_EQ(attached.Tell(), 4u);
  attached.WriteU8(0xAA);
  EXPECT_EQ(target.Size(), 5u);
  EXPECT_EQ(*target.At(4), 0xAA);
  EXPECT_EQ(attached.OwnBuffer().Size(), 0u);
}

TEST(MemoryStreamTest, ModesThatAreNotKnownAreRefused) {
  Qor::ByteBuffer buffer;
  buffer.AppendU32(1);
  Qor::MemoryStream stream;
  EXPECT_FALSE(stream.OpenMemory(buffer.Data(), 4, 3));
  EXPECT_FALSE(stream.OpenBuffer(buffer, 5));
  // OpenReadOnly accepts mode 5 and refuses 2, while OpenBuffer refuses 5.
  EXPECT_FALSE(stream.OpenReadOnly(buffer, 2));
  EXPECT_FALSE(stream.IsOpen());
  EXPECT_TRUE(stream.OpenReadOnly(buffer, 5));
  EXPECT_EQ(stream.ReadU32(), 1u);

  Qor::ByteBuffer empty;
  Qor::MemoryStream nothing;
  // Mode 1 is known, but an empty buffer cannot be opened for reading.
  EXPECT_FALSE(nothing.OpenBuffer(empty, 1));
  EXPECT_FALSE(nothing.IsOpen());
  EXPECT_EQ(nothing.ReadU8(), 0);
  EXPECT_TRUE(nothing.IsEof());
}

}  // namespace
