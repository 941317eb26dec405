#include "base/io/ByteReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "tests/base/io/StreamTestUtil.h"

namespace {

using StreamTest::Bytes;

enum class Source { Span, Stream };

// Every case runs over a span and over a memory stream of the same bytes.
class ByteReaderTest : public testing::TestWithParam<Source> {
 protected:
  Qor::ByteReader& Open(const Bytes& data) {
    reader.reset();
    bytes = data;
    if (GetParam() == Source::Span) {
      reader = std::make_unique<Qor::ByteReader>(bytes.data(), bytes.size());
    } else {
      stream = std::make_unique<StreamTest::Reader>(bytes);
      reader = std::make_unique<Qor::ByteReader>(stream->stream);
    }
    return *reader;
  }

  Bytes bytes;
  std::unique_ptr<StreamTest::Reader> stream;
  std::unique_ptr<Qor::ByteReader> reader;
};

TEST_P(ByteReaderTest, ReadsValuesLeastSignificantByteFirst) {
  Qor::ByteReader& in = Open({0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(in.U8(), 0x01);
  EXPECT_EQ(in.U16(), 0x1234);
  EXPECT_EQ(in.U32(), 0x12345678u);
  EXPECT_EQ(in.I32(), -2);
  EXPECT_FALSE(in.Failed());
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.Position(), 11u);
}

struct CutCase {
  const char* name;
  std::size_t size;  // bytes of 0xAA in the input
  std::size_t skip;  // read before the cut value
  std::function<std::uint32_t(Qor::ByteReader&)> read;
};

// A value cut by the end reads as 0, leaves the reader at the end and marks it failed
// for good; later reads deliver 0 as well.
TEST_P(ByteReaderTest, ValueCutByTheEndReadsAsZero) {
  const CutCase cases[] = {
      {"u8 of nothing", 0, 0, [](Qor::ByteReader& in) { return in.U8(); }},
      {"u16 of one byte", 3, 2, [](Qor::ByteReader& in) { return in.U16(); }},
      {"u32 of three bytes", 5, 2, [](Qor::ByteReader& in) { return in.U32(); }},
      {"i32 of one byte", 1, 0, [](Qor::ByteReader& in) { return static_cast<std::uint32_t>(in.I32()); }},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    Qor::ByteReader& in = Open(Bytes(c.size, 0xAA));
    ASSERT_TRUE(in.Skip(c.skip));
    EXPECT_EQ(c.read(in), 0u);
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(in.Position(), c.size);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(in.U8(), 0);
    EXPECT_TRUE(in.Failed());
  }
}

TEST_P(ByteReaderTest, BlockPastTheEndIsZeroFilled) {
  Qor::ByteReader& in = Open({1, 2, 3});
  std::uint8_t out[6];
  std::memset(out, 0xEE, sizeof out);
  EXPECT_FALSE(in.Read(out, sizeof out));
  EXPECT_EQ(Bytes(out, out + sizeof out), (Bytes{1, 2, 3, 0, 0, 0}));
  EXPECT_TRUE(in.Failed());
  EXPECT_TRUE(in.Read(out, 0)) << "an empty block always fits";
}

TEST_P(ByteReaderTest, SeeksStayInsideTheBytes) {
  Qor::ByteReader& in = Open({10, 11, 12, 13});
  EXPECT_TRUE(in.SeekTo(4));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_TRUE(in.SeekTo(1));
  EXPECT_EQ(in.U8(), 11);
  EXPECT_FALSE(in.Failed());

  EXPECT_FALSE(in.SeekTo(5));
  EXPECT_TRUE(in.Failed());
  EXPECT_EQ(in.Position(), 2u) << "a refused seek moves nothing";

  Qor::ByteReader& again = Open({10, 11, 12, 13});
  again.U8();
  EXPECT_FALSE(again.Skip(std::numeric_limits<std::uint64_t>::max())) << "the target must not wrap round";
  EXPECT_TRUE(again.Failed());
  EXPECT_EQ(again.Position(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sources, ByteReaderTest, testing::Values(Source::Span, Source::Stream),
                         [](const testing::TestParamInfo<Source>& info) {
                           return std::string(info.param == Source::Span ? "Span" : "Stream");
                         });

TEST(ByteReader, NullSpanIsEmpty) {
  Qor::ByteReader in(nullptr, 8);
  EXPECT_EQ(in.Size(), 0u);
  EXPECT_EQ(in.U16(), 0);
  EXPECT_TRUE(in.Failed());
}

// The stream reader buffers pieces of the stream: values across the edge of a piece, and
// blocks larger than a piece, come out as the span reader gives them.
TEST(ByteReader, StreamMatchesSpanAcrossItsBuffer) {
  Bytes data(300 * 1024);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
  StreamTest::Reader source(data);
  ASSERT_EQ(source.stream.SeekTo(1, 0), 1);  // the reader starts where the stream stands
  Qor::ByteReader stream(source.stream);
  Qor::ByteReader span(data.data(), data.size());
  span.U8();
  EXPECT_EQ(stream.Position(), 1u);

  // Up to just before the end of the first 64 KiB piece, then a value across it.
  Bytes a(64 * 1024 - 3), b(a.size());
  EXPECT_TRUE(stream.Read(a.data(), a.size()));
  span.Read(b.data(), b.size());
  EXPECT_EQ(a, b);
  EXPECT_EQ(stream.U32(), span.U32());
  EXPECT_EQ(stream.U16(), span.U16());

  // A block past a whole piece, a step back into an earlier piece, then the rest.
  Bytes big(150 * 1024), bigSpan(big.size());
  EXPECT_TRUE(stream.Read(big.data(), big.size()));
  span.Read(bigSpan.data(), bigSpan.size());
  EXPECT_EQ(big, bigSpan);
  EXPECT_TRUE(stream.SeekTo(1000));
  EXPECT_TRUE(span.SeekTo(1000));
  EXPECT_EQ(stream.U32(), span.U32());
  EXPECT_TRUE(stream.Skip(stream.Remaining() - 2));
  EXPECT_EQ(stream.U16(), std::uint32_t{data[data.size() - 2]} | std::uint32_t{data[data.size() - 1]} << 8);
  EXPECT_FALSE(stream.Failed());
  EXPECT_TRUE(stream.AtEnd());
}

}  // namespace
