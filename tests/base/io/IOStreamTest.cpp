/*
 * Pins down the byte layout of the stream interface's typed reads and writes: low byte first,
 * strings behind a 32-bit length, lines ended by 13 10 and C strings by 0. Written runs a lambda
 * on a writing stream and returns the bytes, while Reader offers given bytes as a stream, so each
 * direction is tested apart and both together in a round trip. Other cases feed cut or overlong
 * input and check the value, the position and the end flag that result.
 */
#include "base/io/IOStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/base/io/StreamTestUtil.h"

namespace {

using StreamTest::Bytes;
using StreamTest::FromText;
using StreamTest::Reader;
using StreamTest::Written;

// The result counts the bytes written, with length and terminator: "abc" gives 4 + 3 = 7. A wide
// string's length counts 16-bit units, so two units give 4 + 4 = 8 bytes.
struct WriteCase {
  const char* name;
  std::function<std::uint32_t(Qor::IIOStream&)> write;
  Bytes bytes;
  std::uint32_t result;
};

TEST(IOStreamTest, WritesProduceTheLittleEndianLayout) {
  const std::vector<WriteCase> cases = {
      {"u8", [](Qor::IIOStream& s) { return s.WriteU8(0xAB); }, {0xAB}, 1},
      {"u16", [](Qor::IIOStream& s) { return s.WriteU16(0x1234); }, {0x34, 0x12}, 2},
      {"u32", [](Qor::IIOStream& s) { return s.WriteU32(0x12345678); }, {0x78, 0x56, 0x34, 0x12}, 4},
      {"u64", [](Qor::IIOStream& s) { return s.WriteU64(0x0102030405060708ull); },
       {8, 7, 6, 5, 4, 3, 2, 1}, 8},
      {"i32", [](Qor::IIOStream& s) { return s.WriteI32(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}, 4},
      {"long", [](Qor::IIOStream& s) { return s.WriteLong(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}, 4},
      {"f32", [](Qor::IIOStream& s) { return s.WriteF32(1.0f); }, {0x00, 0x00, 0x80, 0x3F}, 4},
      {"string", [](Qor::IIOStream& s) { return s.WriteString("abc"); }, {3, 0, 0, 0, 'a', 'b', 'c'}, 7},
      {"empty string", [](Qor::IIOStream& s) { return s.WriteString(""); }, {0, 0, 0, 0}, 4},
      {"line", [](Qor::IIOStream& s) { return s.WriteLine("ab"); }, {'a', 'b', 13, 10}, 4},
      {"line from pointer", [](Qor::IIOStream& s) { return s.WriteLine(static_cast<const char*>(nullptr)); },
       {13, 10}, 2},
      {"c string", [](Qor::IIOStream& s) { return s.WriteCString("hi"); }, {'h', 'i', 0}, 3},
      {"null c string", [](Qor::IIOStream& s) { return s.WriteCString(nullptr); }, {0}, 1},
      {"wide string", [](Qor::IIOStream& s) { return s.WriteWString(u"a\u00e9"); }, {2, 0, 0, 0, 'a', 0, 0xE9, 0}, 8},
  };
  for (const auto& c : cases) {
    std::uint32_t result = 0;
    // Written hands back only the bytes, so the lambda stores the call's own result through the
    // captured reference.
    Bytes bytes = Written([&](Qor::IIOStream& s) { result = c.write(s); });
    EXPECT_EQ(bytes, c.bytes) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
  }
}

TEST(IOStreamTest, TypedValuesRoundTrip) {
  Bytes bytes = Written([](Qor::IIOStream& s) {
    // 200, 65000 and 4000000000 lie above the signed range of their widths, so a wrong sign
    // extension would show.
    s.WriteU8(200);
    s.WriteU16(65000);
    s.WriteU32(4000000000u);
    s.WriteU64(0xFEDCBA9876543210ull);
    s.WriteI32(-123456);
    s.WriteF32(-2.5f);
    // The explicit length 3 keeps the zero inside; built from the bare literal, the string would
    // end after "a".
    s.WriteString(std::string("a\0b", 3));
    s.WriteWString(u"\u4e2d\u6587");
  });
  Reader in(bytes);
  Qor::IIOStream& s = in.stream;
  EXPECT_EQ(s.ReadU8(), 200);
  EXPECT_EQ(s.ReadU16(), 65000);
  EXPECT_EQ(s.ReadU32(), 4000000000u);
  EXPECT_EQ(s.ReadU64(), 0xFEDCBA9876543210ull);
  EXPECT_EQ(s.ReadLong(), -123456);
  EXPECT_EQ(s.ReadF32(), -2.5f);
  EXPECT_EQ(s.ReadString(), std::string("a\0b", 3));
  EXPECT_EQ(s.ReadWString(), u"\u4e2d\u6587");
  // Taking the last byte does not set the end flag; the next read, which finds nothing, does.
  EXPECT_FALSE(s.IsEof());
  EXPECT_EQ(s.ReadU8(), 0);
  EXPECT_TRUE(s.IsEof());
}

TEST(IOStreamTest, ShortTypedReadsGiveZeroAndSetTheEndFlag) {
  Bytes two = {0x11, 0x22};
  Reader u32(two);
  // The two bytes are not delivered as a partial value such as 0x2211: the result is 0, though
  // both are consumed.
  EXPECT_EQ(u32.stream.ReadU32(), 0u);
  EXPECT_TRUE(u32.stream.IsEof());
  EXPECT_EQ(u32.stream.Tell(), 2u);

  Reader f32(two);
  EXPECT_EQ(f32.stream.ReadF32(), 0.0f);
  EXPECT_TRUE(f32.stream.IsEof());
}

TEST(IOStreamTest, StringLengthsAreBoundedByTheStream) {
  // The length claims 0x7FFFFFFF bytes but two follow. The string gets those two, and the returned
  // count is 2, not the claim.
  Bytes claimsMore = {0xFF, 0xFF, 0xFF, 0x7F, 'x', 'y'};
  Reader bytes(claimsMore);
  std::string text;
  EXPECT_EQ(bytes.stream.ReadString(text), 2u);
  EXPECT_EQ(text, "xy");
  EXPECT_TRUE(bytes.stream.IsEof());

  // Three bytes follow the length. They hold one whole unit, x, and the odd last byte cannot form
  // another.
  Bytes wideClaimsMore = {0xFF, 0xFF, 0xFF, 0xFF, 'x', 0, 'y'};
  Reader units(wideClaimsMore);
  std::u16string wide;
  EXPECT_EQ(units.stream.ReadWString(wide), 1u);
  EXPECT_EQ(wide, u"x");
  EXPECT_TRUE(units.stream.IsEof());
}

// The bool is ReadLine's result: an empty line gives true, and false means that no input was left.
struct LineCase {
  const char* input;
  std::vector<std::pair<std::string, bool>> lines;
};

TEST(IOStreamTest, ReadLineIntoAStringHandlesCarriageReturns) {
  // One carriage return is dropped, and only directly before the line feed or the end of input:
  // "a\r\r\n" keeps the first, and "a\rb" keeps its own.
  const std::vector<LineCase> cases = {
      {"ab\r\ncd\r", {{"ab", true}, {"cd", true}, {"", false}}},
      {"a\rb\n", {{"a\rb", true}, {"", false}}},
      {"\n\nx", {{"", true}, {"", true}, {"x", true}, {"", false}}},
      {"a\r\r\n", {{"a\r", true}}},
  };
  for (const auto& c : cases) {
    Bytes bytes = FromText(c.input);
    Reader in(bytes);
    for (const auto& expected : c.lines) {
      // The old text shows that ReadLine overwrites its argument even when it returns false.
      std::string line = "old";
      EXPECT_EQ(in.stream.ReadLine(line), expected.second) << c.input;
      EXPECT_EQ(line, expected.first) << c.input;
    }
  }
}

TEST(IOStreamTest, ReadLineIntoAWideStringDropsEveryCarriageReturn) {
  // As units this reads a, 13, b, 10, 13, c. The 13 inside the first line and the one opening the
  // second both vanish, where the narrow version would keep them.
  Bytes bytes = {'a', 0, 13, 0, 'b', 0, 10, 0, 13, 0, 'c', 0};
  Reader in(bytes);
  std::u16string line;
  EXPECT_TRUE(in.stream.ReadLine(line));
  EXPECT_EQ(line, u"ab");
  EXPECT_TRUE(in.stream.ReadLine(line));
  EXPECT_EQ(line, u"c");
  EXPECT_FALSE(in.stream.ReadLine(line));
  EXPECT_EQ(line, u"");
}

TEST(IOStreamTest, ReadLineIntoABufferCutsLongLines) {
  Bytes bytes = FromText("abcdef\nx\r\n");
  Reader in(bytes);
  char buffer[4] = {'?', '?', '?', '?'};
  // Four bytes hold three characters and the terminator. The d is read but lost, so the next call
  // goes on with "ef".
  EXPECT_TRUE(in.stream.ReadLine(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "abc");
  EXPECT_TRUE(in.stream.ReadLine(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "ef");
  EXPECT_TRUE(in.stream.ReadLine(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "x");
  // The input is used up, yet this overload returns true with an empty text where the string
  // overload returns false, so its result does not mark the end.
  EXPECT_TRUE(in.stream.ReadLine(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "");
}

TEST(IOStreamTest, ReadCStringStopsAtZeroAndAtTheBufferEnd) {
  Bytes bytes = {'h', 'i', 0, 'a', 'b', 'c', 'd', 'e', 0};
  Reader in(bytes);
  char buffer[4];
  // The count includes the terminator, so "hi" gives 3.
  EXPECT_EQ(in.stream.ReadCString(buffer, sizeof buffer), 3u);
  EXPECT_STREQ(buffer, "hi");
  EXPECT_EQ(in.stream.ReadCString(buffer, sizeof buffer), 4u);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(in.stream.ReadU8(), 'e');  // 'd' was consumed and dropped
}

TEST(IOStreamTest, SeekToPassesBothHalvesOfTheOffset) {
  Bytes bytes(10, 0);
  Reader in(bytes);
  EXPECT_EQ(in.stream.SeekTo(6, 0), 6);
  EXPECT_EQ(in.stream.SeekTo(-2, 1), 4);
  EXPECT_EQ(in.stream.BytesLeft(), 6u);
  // The low half of this offset is 0. If the high half were dropped, the seek would go to 0 and
  // succeed.
  EXPECT_EQ(in.stream.SeekTo(std::int64_t(1) << 32, 0), -1);
}

}  // namespace
