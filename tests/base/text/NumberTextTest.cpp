/*
 * Tests the conversions between numbers and text, mostly as tables of an input and its exact
 * result. The parsers don't report errors: they use what they can read, give 0 when there is
 * nothing, and limit decimal values that are too large. The integer parsers differ in detail, so
 * the same text can give different numbers.
 */
#include "base/text/NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(NumberText, IntToString) {
  EXPECT_EQ(Qor::IntToString(0), "0");
  EXPECT_EQ(Qor::IntToString(-5), "-5");
  EXPECT_EQ(Qor::IntToString(4294967295LL), "4294967295");
  EXPECT_EQ(Qor::IntToString(kMax), "9223372036854775807");
  EXPECT_EQ(Qor::IntToString(kMin), "-9223372036854775808");
}

TEST(NumberText, IntToHex) {
  struct Case {
    // The width is a minimum: 0x1234 keeps its four digits at width 2. Width 1 already gives two
    // digits, so 10 becomes "0A", while width 0 adds no padding.
    std::uint64_t value;
    unsigned width;
    const char* expected;
  } cases[] = {
      {255, 0, "FF"}, {10, 0, "A"}, {10, 1, "0A"}, {10, 4, "000A"}, {0, 0, "0"}, {0, 1, "00"},
      {0x1234, 2, "1234"}, {0xABCDEF, 0, "ABCDEF"}, {~std::uint64_t{0}, 0, "FFFFFFFFFFFFFFFF"},
  };
  for (const Case& c : cases) EXPECT_EQ(Qor::IntToHex(c.value, c.width), c.expected) << c.value << " " << c.width;
}

TEST(NumberText, StringToInt) {
  struct Case {
    // A leading "0x" or "#" selects hexadecimal even when base 10 is passed, but "0X" doesn't, so
    // reading stops after its zero. A minus between digits is skipped: "1-2" gives 12. Decimal
    // values stop at the 64-bit limits, whereas hexadecimal ones keep their last 16 digits, so
    // sixteen F give -1.
    const char* text;
    int base;
    std::int64_t expected;
  } cases[] = {
      {"0x1A", 10, 26},
      {"#ff", 10, 255},
      {"  -5", 10, -5},
      {"12ab", 10, 12},
      {"ab", 10, 0},
      {"ab", 16, 171},
      {"1-2", 10, 12},
      {"", 10, 0},
      {"0x", 10, 0},
      {"-", 10, 0},
      {"0X1A", 10, 0},
      {"#FF8080FF", 10, 0xFF8080FF},
      {"  1f", 16, 31},
      {"1f", 8, 1},
      {"9223372036854775807", 10, kMax},
      {"99999999999999999999999", 10, kMax},
      {"-9223372036854775808", 10, kMin},
      {"-99999999999999999999999", 10, kMin},
      {"#FFFFFFFFFFFFFFFF", 10, -1},
      {"#123456789ABCDEF0123", 10, static_cast<std::int64_t>(0x456789ABCDEF0123ULL)},
  };
  for (const Case& c : cases) EXPECT_EQ(Qor::StringToInt(c.text, c.base), c.expected) << c.text;
}

TEST(NumberText, StringToInt32KeepsTheLow32Bits) {
  EXPECT_EQ(Qor::StringToInt32("#FF8080FF", 10), static_cast<std::int32_t>(0xFF8080FFu));
  EXPECT_EQ(Qor::StringToInt32("-7", 10), -7);
  // 4294967297 is 2^32 + 1, so the low 32 bits hold 1.
  EXPECT_EQ(Qor::StringToInt32("4294967297", 10), 1);
}

TEST(NumberText, StringToNumber) {
  EXPECT_EQ(Qor::StringToNumber("-7"), -7);
  EXPECT_EQ(Qor::StringToNumber("7-"), 7);
  // Here a minus after a digit ends the number, unlike in StringToInt, which reads 12 from the
  // same text.
  EXPECT_EQ(Qor::StringToNumber("1-2"), 1);
  EXPECT_EQ(Qor::StringToNumber("  42px"), 42);
  EXPECT_EQ(Qor::StringToNumber("0x10"), 16);
  EXPECT_EQ(Qor::StringToNumber(""), 0);
  EXPECT_EQ(Qor::StringToNumber("x"), 0);
  EXPECT_EQ(Qor::StringToNumber("123456789012345678901234567890"), kMax);
}

TEST(NumberText, StringToFloat) {
  struct Case {
    // Blanks are skipped even between digits, each minus flips the sign, and a second point ends
    // the number. An exponent mark without digits is ignored.
    const char* text;
    double expected;
  } cases[] = {
      {"1.25", 1.25}, {"- 1.5", -1.5}, {"", 0}, {"3", 3}, {"--2", 2}, {" 1 0 . 5 ", 10.5},
      {"2.5x9", 2.5}, {"1.5.5", 1.5}, {"1.5e2", 150}, {"1.5E-2", 0.015}, {"-2e+1", -20}, {"2e", 2},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Qor::StringToFloat(c.text), c.expected) << c.text;
  // A huge exponent must run to infinity or zero and not wrap round to an ordinary value.
  EXPECT_TRUE(std::isinf(Qor::StringToFloat("1e99999999999")));
  EXPECT_EQ(Qor::StringToFloat("1e-99999999999"), 0.0);
}

}  // namespace
