#include "base/text/Utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf, RoundTripsEveryLength) {
  const std::string utf8 = "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a, ä, €, U+1F600, z
  const std::u16string utf16 = u"a\u00E4\u20AC\U0001F600z";
  EXPECT_EQ(Qor::Utf8ToUtf16(utf8), utf16);
  EXPECT_EQ(Qor::Utf16ToUtf8(utf16), utf8);
  EXPECT_EQ(Qor::Utf8ToUtf16("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
  EXPECT_EQ(Qor::Utf16ToUtf8(std::u16string{0xD83D, 0xDE00}), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Qor::Utf8ToUtf16("\xF4\x8F\xBF\xBF"), (std::u16string{0xDBFF, 0xDFFF}));
  EXPECT_EQ(Qor::Utf8ToUtf16(""), u"");
  EXPECT_EQ(Qor::Utf16ToUtf8(u""), "");
}

TEST(Utf, DecodingDropsWhatIsNoCharacter) {
  // Encoded surrogates and code points beyond U+10FFFF are dropped.
  EXPECT_EQ(Qor::Utf8ToUtf16("a\xED\xA0\x80z"), u"az");
  EXPECT_EQ(Qor::Utf8ToUtf16("a\xF4\x90\x80\x80z"), u"az");
  // Endless continuation bytes do not wrap round into a valid character.
  EXPECT_EQ(Qor::Utf8ToUtf16("a\xF0\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBFz"), u"az");
  EXPECT_EQ(Qor::Utf8ToUtf16("a\xF0\xBC\x80\x80\x80\x81\x81z"), u"az");
  // A lead byte cut short ends where the next lead byte starts.
  EXPECT_EQ(Qor::Utf8ToUtf16("\xC3" "a"), (std::u16string{0x03, u'a'}));
  EXPECT_EQ(Qor::Utf8ToUtf16("\x9F"), (std::u16string{0x1F}));
}

TEST(Utf, LoneSurrogatesStayUnitsOfTheirOwn) {
  EXPECT_EQ(Qor::Utf16ToUtf8(std::u16string{0xD83D, u'A'}), "\xED\xA0\xBD" "A");
  EXPECT_EQ(Qor::Utf16ToUtf8(std::u16string{0xD83D}), "\xED\xA0\xBD");
  EXPECT_EQ(Qor::Utf16ToUtf8(std::u16string{0xDE00, 0xD83D}), "\xED\xB8\x80\xED\xA0\xBD");
}

}  // namespace
