#include "base/text/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// For well-formed text the system's conversions and the portable ones agree.
TEST(UtfWin, AgreesWithThePortableConversion) {
  const std::vector<std::string> texts = {
      "",
      "plain",
      "\xC3\x84rger \xE2\x82\xAC",       // two- and three-byte sequences
      "\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF",  // four-byte sequences: surrogate pairs
      std::string("nul\0inside", 10),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    std::u16string wide = Qor::Utf8ToUtf16Win(text);
    EXPECT_EQ(wide, Qor::Utf8ToUtf16(text));
    EXPECT_EQ(Qor::Utf16ToUtf8Win(wide), text);
  }
}

}  // namespace
