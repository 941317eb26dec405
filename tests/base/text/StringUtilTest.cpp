/*
 * Tests the string helpers on short literals, chiefly at their edges: empty text, empty patterns,
 * positions past the end and matches that touch each other. The last two tests cover a formatter
 * that cuts its output and a fill routine that writes raw memory.
 */
#include "base/text/StringUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StringUtil, TrimAndStrip) {
  EXPECT_EQ(Qor::TrimBlanks("  a b  "), "a b");
  EXPECT_EQ(Qor::TrimBlanks("   "), "");
  EXPECT_EQ(Qor::TrimBlanks(""), "");
  // Only blanks are trimmed; tabs stay.
  EXPECT_EQ(Qor::TrimBlanks("\ta\t"), "\ta\t");
  EXPECT_EQ(Qor::StripTrailingChar('/', "a//"), "a");
  EXPECT_EQ(Qor::StripTrailingChar('/', "///"), "");
  // Whole copies of the ending are removed until none is left. An ending longer than the text
  // removes nothing.
  EXPECT_EQ(Qor::StripTrailingText("\r\n", "x\r\n\r\n"), "x");
  EXPECT_EQ(Qor::StripTrailingText("\r\n", "\r\n"), "");
  EXPECT_EQ(Qor::StripTrailingText("", "x"), "x");
  EXPECT_EQ(Qor::StripTrailingText("ab", "b"), "b");
}

TEST(StringUtil, ReplaceAllDoesNotOverlapOrRescan) {
  // The search goes on behind each replacement: the first two letters become "b" and the single
  // "a" left no longer matches.
  EXPECT_EQ(Qor::ReplaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(Qor::ReplaceAll("a.b.c", ".", ".."), "a..b..c");
  // An empty pattern would match everywhere, so it leaves the text unchanged.
  EXPECT_EQ(Qor::ReplaceAll("abc", "", "x"), "abc");
  EXPECT_EQ(Qor::ReplaceAll("abab", "ab", ""), "");
}

TEST(StringUtil, FindAndReplaceWithoutCase) {
  EXPECT_EQ(Qor::FindNoCase("Hello", "LL", 0), 2);
  EXPECT_EQ(Qor::FindNoCase("Hello", "ll", 3), -1);
  // The result counts from the beginning of the text, not from the start position.
  EXPECT_EQ(Qor::FindNoCase("Hello", "o", 4), 4);
  // Unlike std::string::find, an empty pattern is never found.
  EXPECT_EQ(Qor::FindNoCase("Hello", "", 0), -1);
  EXPECT_EQ(Qor::FindNoCase("Hello", "h", 99), -1);
  EXPECT_EQ(Qor::FindNoCase("ab", "abc", 0), -1);
  EXPECT_EQ(Qor::ReplaceNoCase("<A>x</a>", "a>", "b>"), "<b>x</b>");
}

TEST(StringUtil, SubStrCheckedCutsAndNeverReadsPastTheEnd) {
  EXPECT_EQ(Qor::SubStrChecked("abcdef", 2, 3), "cde");
  EXPECT_EQ(Qor::SubStrChecked("abcdef", 4, 10), "ef");
  EXPECT_EQ(Qor::SubStrChecked("abc", 3, 1), "");
  EXPECT_EQ(Qor::SubStrChecked("abc", 7, 1), "");
  EXPECT_EQ(Qor::SubStrChecked("abc", 1, 1000000), "bc");
  EXPECT_EQ(Qor::SubStrFromSecond("abc"), "bc");
  EXPECT_EQ(Qor::SubStrFromSecond("a"), "");
  EXPECT_EQ(Qor::SubStrFromSecond(""), "");
}

TEST(StringUtil, PrintfStaticCutsToItsBuffer) {
  EXPECT_STREQ(Qor::PrintfStatic("%d-%s", 7, "x"), "7-x");
  std::string longText(5000, 'q');
  // Of 5000 characters the first 2999 come back.
  EXPECT_EQ(std::string(Qor::PrintfStatic("%s", longText.c_str())), std::string(2999, 'q'));
}

TEST(StringUtil, Fill24WritesWholeGroupsOnly) {
  for (std::size_t bytes : {0u, 3u, 12u, 15u, 27u, 28u}) {
    // The marker 0xEE differs from each byte of the pattern, so a write past the last whole group
    // shows up.
    std::vector<unsigned char> buffer(32, 0xEE);
    Qor::Fill24(buffer.data(), bytes, 0x00332211);
    // For 28 bytes this gives 27: nine groups are written and the last byte keeps its marker.
    std::size_t filled = bytes / 3 * 3;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
      // The colour's lowest byte comes first in memory: 0x11, 0x22, 0x33.
      unsigned char expected = i < filled ? static_cast<unsigned char>(0x11 * (i % 3 + 1)) : 0xEE;
      ASSERT_EQ(buffer[i], expected) << "bytes " << bytes << " index " << i;
    }
  }
}

}  // namespace
