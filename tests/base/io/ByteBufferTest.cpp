/*
 * Checks how a growable byte buffer manages size and capacity, and how it reads chunks made of a
 * 16-bit id, a 32-bit length and the payload. Chunk builds such input through a writing stream,
 * with a claimed length that may differ from the payload really written, and a Reader plays the
 * bytes back to ReadChunk. The tests share no state; only successive ReadChunk calls on one stream
 * depend on their order.
 */
#include "base/io/ByteBuffer.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/io/MemoryStream.h"
#include "tests/base/io/StreamTestUtil.h"
#include "tests/support/LogCapture.h"

namespace {

using StreamTest::Bytes;
using StreamTest::Reader;
using StreamTest::Written;

TEST(ByteBufferTest, AppendGrowsToExactlyTheSizeNeeded) {
  Qor::ByteBuffer buffer;
  EXPECT_EQ(buffer.At(0), nullptr);
  const std::uint8_t five[5] = {1, 2, 3, 4, 5};
  buffer.Append(five, 5);
  // A null source adds nothing even with a count of 4, and neither does a count of 0, so the size
  // stays at 5.
  buffer.Append(nullptr, 4);
  buffer.Append(five, 0);
  EXPECT_EQ(buffer.Size(), 5u);
  EXPECT_EQ(buffer.Capacity(), 5u);
  buffer.Append(five, 3);
  EXPECT_EQ(buffer.Size(), 8u);
  EXPECT_EQ(buffer.Capacity(), 8u);
  EXPECT_EQ(*buffer.At(7), 3);
  buffer.Resize(4);
  EXPECT_EQ(buffer.Size(), 4u);
  EXPECT_EQ(buffer.Capacity(), 8u);
  EXPECT_EQ(buffer.At(4), nullptr);
  // Size 4 plus four bytes fits the capacity of 8, so nothing grows. The low byte goes first: 0x0D
  // at index 4, 0x0A at index 7.
  buffer.AppendU32(0x0A0B0C0D);
  EXPECT_EQ(buffer.Capacity(), 8u);
  EXPECT_EQ(*buffer.At(4), 0x0D);
  EXPECT_EQ(*buffer.At(7), 0x0A);
}

TEST(ByteBufferTest, ReserveKeepsTheBytesAndZeroFillsTheRest) {
  Qor::ByteBuffer buffer;
  buffer.AppendU32(0x04030201);
  // A request below the present capacity is ignored; Reserve does not shrink.
  buffer.Reserve(2);
  EXPECT_EQ(buffer.Capacity(), 4u);
  buffer.Reserve(16);
  EXPECT_EQ(buffer.Capacity(), 16u);
  // Growing from 4 to 10 inside the capacity exposes bytes 4 to 9, which must read as zero.
  buffer.Resize(10);
  EXPECT_EQ(*buffer.At(3), 4);
  EXPECT_EQ(*buffer.At(9), 0);
  buffer.Clear();
  EXPECT_EQ(buffer.Data(), nullptr);
  EXPECT_EQ(buffer.Capacity(), 0u);
}

TEST(ByteBufferTest, ToMemoryStreamReadsTheBytes) {
  Qor::ByteBuffer buffer;
  buffer.AppendU32(77);
  auto stream = buffer.ToMemoryStream();
  EXPECT_EQ(stream->ReadU32(), 77u);
  EXPECT_EQ(stream->ReadU8(), 0);
  EXPECT_TRUE(stream->IsEof());
}

Bytes Chunk(std::uint16_t id, std::uint32_t claimed, const Bytes& payload) {
  return Written([&](Qor::IIOStream& s) {
    s.WriteU16(id);
    s.WriteU32(claimed);
    s.WriteBlock(payload.data(), static_cast<std::uint32_t>(payload.size()));
  });
}

struct ChunkCase {
  const char* name;
  Bytes input;
  bool result;
  std::uint32_t size;
};

TEST(ByteBufferTest, ReadChunkChecksTheHeaderAndTheLength) {
  const std::vector<ChunkCase> cases = {
      {"whole chunk", Chunk(0xF100, 3, {7, 8, 9}), true, 3},
      {"empty payload", Chunk(0xF100, 0, {}), true, 0},
      {"header cut inside the length", {0x00, 0xF1, 3, 0}, false, 0},
      {"header cut inside the id", {0x00}, false, 0},
      {"payload shorter than announced", Chunk(0xF100, 4, {7, 8, 9}), false, 0},
      {"length beyond any input", Chunk(0xF100, 0xFFFFFFF0u, {1}), false, 0},
  };
  for (const auto& c : cases) {
    Reader in(c.input);
    Qor::ByteBuffer buffer;
    // Old content shows that ReadChunk replaces instead of appending: a failure leaves size 0, not
    // 4, and a success leaves just the payload.
    buffer.AppendU32(5);
    EXPECT_EQ(buffer.ReadChunk(&in.stream), c.result) << c.name;
    EXPECT_EQ(buffer.Size(), c.size) << c.name;
    if (c.result) {
      EXPECT_EQ(buffer.ChunkId(), 0xF100) << c.name;
    }
  }
}

TEST(ByteBufferTest, OversizedChunkIsReportedWithoutAllocating) {
  LogCapture log;
  // 0x7FFFFFFF is the 2147483647 looked for in the log. Capacity 0 afterwards shows that the
  // length is compared with the input before memory is taken.
  Bytes input = Chunk(0x0042, 0x7FFFFFFF, {1, 2});
  Reader in(input);
  Qor::ByteBuffer buffer;
  EXPECT_FALSE(buffer.ReadChunk(&in.stream));
  EXPECT_EQ(buffer.Capacity(), 0u);
  EXPECT_TRUE(log.Contains("2147483647"));
}

TEST(ByteBufferTest, ChunksFollowOneAnother) {
  Bytes input = Chunk(1, 2, {0xAA, 0xBB});
  Bytes second = Chunk(2, 1, {0xCC});
  input.insert(input.end(), second.begin(), second.end());
  Reader in(input);
  Qor::ByteBuffer buffer;
  ASSERT_TRUE(buffer.ReadChunk(&in.stream));
  EXPECT_EQ(buffer.ChunkId(), 1);
  EXPECT_EQ(*buffer.At(1), 0xBB);
  ASSERT_TRUE(buffer.ReadChunk(&in.stream));
  EXPECT_EQ(buffer.ChunkId(), 2);
  EXPECT_EQ(*buffer.At(0), 0xCC);
  // The two chunks use up 8 and 7 bytes, so no header is left for a third.
  EXPECT_FALSE(buffer.ReadChunk(&in.stream));
}

}  // namespace
