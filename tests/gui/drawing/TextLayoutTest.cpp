// Text layout: line splitting, word wrapping and alignment.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/drawing/TextLayout.h"
#include "tests/gui/FakeRenderer.h"

namespace {

using Lines = std::vector<std::string>;

TEST(TextLayoutTest, SplitLinesBreaksAtLineFeedsAndBackslashN) {
  struct Case {
    const char* text;
    Lines lines;
  };
  // The second case holds a backslash and the letter n as two characters. Tabs and carriage
  // returns vanish, a line feed at the end opens no further line, an empty line in between is
  // kept, and other backslashes stay.
  const Case cases[] = {
      {"one\ntwo", {"one", "two"}},
      {"one\\ntwo", {"one", "two"}},
      {"a\tb\rc", {"abc"}},
      {"end\n", {"end"}},
      {"a\n\nb", {"a", "", "b"}},
      {"back\\slash\\", {"back\\slash\\"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.lines, GUI::SplitLines(c.text)) << c.text;
}

// Letters 10 units wide in a rectangle 50 units wide: a line takes five letters.
TEST(TextLayoutTest, WrapTextBreaksAtBlanksOrInsideAWordKeepingEveryLetter) {
  GUITest::FakeFont font(10, 16);
  struct Case {
    const char* text;
    int width;
    Lines lines;
  };
  // When a word is cut, its rest joins what follows: "abcdefg hi" leaves "fg hi", exactly 50 wide.
  const Case cases[] = {
      {"ab cde fg", 50, {"ab", "cde", "fg"}},
      {"abcdefghij", 50, {"abcde", "fghij"}},
      {"abcdefg hi", 50, {"abcde", "fg hi"}},
      {"ab\ncdefgh", 50, {"ab", "cdefg", "h"}},
      {"abc", 5, {"a", "b", "c"}},    // letters wider than the rectangle
      {"abc", 0, {"a", "b", "c"}},
      {" abcdef", 50, {" abcd", "ef"}},  // a blank in front is no break
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.lines, GUI::WrapText(&font, c.text, Qor::Rect{0, 0, c.width, 100})) << c.text << " in " << c.width;
  }
  // Nothing can be measured without a font, so there are no lines.
  EXPECT_TRUE(GUI::WrapText(nullptr, "abc", Qor::Rect{0, 0, 50, 10}).empty());
}

TEST(TextLayoutTest, AlignTextPlacesALineInTheRectangle) {
  GUITest::FakeFont font(10, 16);  // "abcd" is 40 wide
  struct Case {
    std::int32_t flags;
    Qor::Point at;
  };
  // The low two bits place the line across and the next two down. With a height of 16 between 10
  // and 110, the bottom is 110-16=94 and the middle 10+(100-16)/2=52.
  const Case cases[] = {
      {0, {0, 10}}, {1, {0, 10}}, {2, {60, 10}}, {3, {30, 10}},
      {4, {0, 10}}, {8, {0, 94}}, {0xC, {0, 52}}, {15, {30, 52}},
  };
  for (const Case& c : cases) {
    const Qor::Point at = GUI::AlignText(&font, "abcd", c.flags, Qor::Rect{0, 10, 100, 110});
    EXPECT_EQ(c.at.x, at.x) << c.flags;
    EXPECT_EQ(c.at.y, at.y) << c.flags;
  }
  // Without a font the flags are ignored and the corner of the rectangle comes back.
  const Qor::Point none = GUI::AlignText(nullptr, "abcd", 15, Qor::Rect{5, 6, 100, 100});
  EXPECT_EQ(5, none.x);
  EXPECT_EQ(6, none.y);
}

}  // namespace
