/*
 * Checks a colour table that may hold 256 entries, fewer, or none. The tests follow it through
 * creation, assignment, lookups outside its range, nearest-colour search and loading from a
 * stream. Bad access is expected to log and return a harmless value instead of failing hard, and a
 * failed load must leave the old colours in place.
 */
#include "base/graphic/Palette.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/io/MemoryStream.h"
#include "tests/support/LogCapture.h"

namespace {

using Qor::Graphic::Palette;

TEST(Palette, DefaultIsBlackAndCreateReplaces) {
  Palette palette;
  ASSERT_EQ(palette.Count(), 256u);
  EXPECT_EQ(palette.ColorRGB(255), 0u);
  palette.SetColor(0, 9, 9, 9);
  ASSERT_TRUE(palette.Create(4));
  EXPECT_EQ(palette.Count(), 4u);
  EXPECT_EQ(palette.ColorRGB(0), 0u);
  // An empty palette has no entry array at all, and assignment must carry that state over instead
  // of keeping the 4 old entries.
  Palette empty(0);
  palette = empty;
  EXPECT_EQ(palette.Count(), 0u);
  EXPECT_EQ(palette.Entries(), nullptr);
}

TEST(Palette, OutOfBoundsAccessLogsAndFails) {
  Palette palette;
  LogCapture log;
  // The valid range ends at Count() - 1, so index 256 of 256 is the first one refused.
  EXPECT_FALSE(palette.SetColor(256, 1, 2, 3));
  EXPECT_TRUE(log.Contains("Palette::SetColor Index out of bounds (256>256)"));
  EXPECT_EQ(palette.Red(-1), 0);
  EXPECT_TRUE(log.Contains("Palette::Red Index out of bounds (-1 > 256)"));
  // With no entries the message differs from the range message, even though index 0 would also be
  // out of range.
  Palette empty(0);
  EXPECT_FALSE(empty.SetColor(0, 1, 2, 3));
  EXPECT_TRUE(log.Contains("Fehler: Palette.SetColor Keine Palette da."));
  EXPECT_EQ(empty.Blue(0), 0);
  EXPECT_TRUE(log.Contains("Fehler: Palette.GetBlue Keine Palette da."));
}

TEST(Palette, FindNearestColor) {
  Palette palette(8);
  for (int i = 0; i < 5; ++i) palette.SetColor(i, 255, 255, 255);
  palette.SetColor(5, 10, 20, 30);
  palette.SetColor(6, 0, 0, 0);
  palette.SetColor(7, 20, 0, 0);
  struct Case {
    std::uint32_t colour;
    std::uint32_t index;
  };
  // The distance is three times the sum of the channel differences: D2782C is 210, 120, 44, so
  // entry 5 differs by 200 + 100 + 14 = 314. A colour too far from the whole table gives index 0.
  // For 808080 the closest is entry 5 at 3 x 324 = 972, yet 0 is expected, so the cut-off lies
  // above 942 and no higher than 972.
  const Case cases[] = {
      {0x000000, 6},  // exact
      {0xFFFFFF, 0},  // exact, the first of equal entries
      {0xD2782C, 5},  // 3 x 314 = 942 from entry 5, farther from the rest
      {0x808080, 0},  // 945 or more from every entry
      {0x0A0000, 6},  // 30 from entries 6 and 7: the earlier wins
  };
  for (const Case& c : cases) EXPECT_EQ(palette.FindNearestColor(c.colour), c.index) << std::hex << c.colour;
  EXPECT_EQ(Palette(0).FindNearestColor(0x123456), 0u);
}

TEST(Palette, LoadAtReadsOneBlockAndRefusesShortStreams) {
  std::vector<std::uint8_t> bytes(768);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  Palette palette(2);
  Qor::MemoryStream stream;
  ASSERT_TRUE(stream.OpenMemory(bytes.data(), 768, 1));
  ASSERT_TRUE(palette.LoadAt(stream));
  ASSERT_EQ(palette.Count(), 256u);
  // Entries are stored as red, green, blue, so entry 1 starts at byte 3 and the last blue is byte
  // 767.
  EXPECT_EQ(palette.Red(1), bytes[3]);
  EXPECT_EQ(palette.Blue(255), bytes[767]);

  Palette kept(2);
  kept.SetColor(1, 1, 2, 3);
  LogCapture log;
  Qor::MemoryStream shortStream;
  // One byte short of 256 x 3. The palette must not be resized or partly overwritten before the
  // whole block has been read.
  ASSERT_TRUE(shortStream.OpenMemory(bytes.data(), 767, 1));
  EXPECT_FALSE(kept.LoadAt(shortStream));
  EXPECT_EQ(kept.Count(), 2u);
  EXPECT_EQ(kept.ColorRGB(1), 0x010203u);
  EXPECT_TRUE(log.Contains("Fehler: Palette.LoadAt Could'nt load Palette."));
  Qor::MemoryStream closed;
  EXPECT_FALSE(kept.LoadAt(closed));
}

}  // namespace
