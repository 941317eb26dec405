/*
 * Tests a formatter that takes its arguments one by one through the % operator and puts them into
 * numbered placeholders when rendered. The table states a format, its arguments and the exact
 * text, and one helper feeds them in. A second test checks that rendering and copying don't change
 * the formatter.
 */
#include "base/text/PositionalFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace {

using Argument = std::variant<std::int32_t, std::uint32_t>;

struct Case {
  // A placeholder without a matching argument renders as nothing, and one that is never closed is
  // dropped.
  const char* format;
  // The type decides the result: -1 as a signed value prints "-1" and in hexadecimal sixteen F, as
  // it is widened to 64 bits with its sign.
  std::vector<Argument> arguments;
  std::string expected;
};

Qor::PositionalFormat Build(const Case& c) {
  Qor::PositionalFormat formatter(c.format);
  // The visit passes each value in its own type, so signed and unsigned arguments reach the
  // operator as what they are.
  for (const Argument& argument : c.arguments)
    formatter = std::visit([&](auto value) { return formatter % value; }, argument);
  return formatter;
}

// In "%01:6%" the 0 is the fill, 1 the argument and 6 the width, so 1234 becomes "001234". Without
// a fill the text stands left and blanks follow. A zero fill goes behind the minus, "-005", but a
// star goes before it, "**-5". A positive width never cuts; a negative one keeps the last
// characters, so -2 turns 1234 into "34". Overlong widths end at 9999 characters.
const Case kCases[] = {
    // Plain text, escapes and unusable placeholders.
    {"no placeholders", {}, "no placeholders"},
    {"100%%", {}, "100%"},
    {"%%%1%%%", {7}, "%7%"},
    {"a%0%b%3%c", {1, 2}, "abc"},
    {"%-1%", {1}, ""},
    {"a%1", {5}, "a"},
    {"%1% and %2%", {}, " and "},
    {"%1%%2%%1%", {1, 2}, "121"},
    {"%7%%6%%5%%4%%1%%8%", {1, 2, 3, 4, 5, 6, 7}, "76541"},
    // Game texts.
    {"WAVE %1%", {3}, "WAVE 3"},
    {"SCORE %01:6%", {1234}, "SCORE 001234"},
    {"HI %01:6%", {0}, "HI 000000"},
    {"%1% x 10 = %2%", {4, 40}, "4 x 10 = 40"},
    {"%01:8%_%02:8%_%03:8%", {800, 600, 22}, "00000800_00000600_00000022"},
    // Widths, fills and keeping the last characters.
    {"%*1:5%", {42}, "***42"},
    {"%*2:5%", {1, 42}, "***42"},
    {"%1:5%", {42}, "42   "},
    {"%01:4%", {-5}, "-005"},
    {"%*1:4%", {-5}, "**-5"},
    {"%01:2%", {12345}, "12345"},
    {"%1:-2%", {1234}, "34"},
    {"%1:-3%", {7}, "7  "},
    {"%01:-3%", {12345}, "345"},
    {"%1:4:2%", {5}, "5   "},
    {"%1a%", {9}, "9"},
    // Signed and unsigned arguments.
    {"%1%", {std::uint32_t{4294967295u}}, "4294967295"},
    {"%1%", {std::int32_t{-1}}, "-1"},
    {"%1%", {std::int32_t{INT32_MIN}}, "-2147483648"},
    // Hexadecimal.
    {"%1x%", {255}, "FF"},
    {"%1:4x%", {255}, "00FF"},
    {"%1x%", {10}, "A"},
    {"%1:1x%", {10}, "0A"},
    {"%1x%", {-1}, "FFFFFFFFFFFFFFFF"},
    {"%x1%", {255}, "FF"},
    {"%1:-2x%", {0x1234}, "34"},
    // Overlong numbers in a placeholder neither overflow nor pad without bound.
    {"%99999999999999999999%", {1}, ""},
    {"%1:-99999999999999999999%", {7}, "7" + std::string(9998, ' ')},
};

TEST(PositionalFormat, RendersEveryPlaceholderForm) {
  for (const Case& c : kCases) EXPECT_EQ(Build(c).Str(), c.expected) << "format: " << c.format;
}

TEST(PositionalFormat, RenderingLeavesTheFormatterAsItWas) {
  Qor::PositionalFormat formatter = Qor::PositionalFormat("%1%-%2%") % 1 % 2;
  Qor::PositionalFormat copy = formatter;
  EXPECT_EQ(formatter.Render(), "1-2");
  EXPECT_EQ(formatter.Render(), "1-2");
  // The third argument has no placeholder and is ignored.
  EXPECT_EQ((copy % 3).Str(), "1-2");
  EXPECT_EQ((Qor::PositionalFormat("%3%") % 1 % 2 % 3).Str(), "3");
}

}  // namespace
