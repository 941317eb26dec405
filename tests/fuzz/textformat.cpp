// Feeds arbitrary bytes to the number readers, the positional formatter and the UTF
// converters; decoded UTF-8 must survive a round trip unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/text/NumberText.h"
#include "base/text/PositionalFormat.h"
#include "base/text/StringUtil.h"
#include "base/text/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  Qor::StringToInt(text, 10);
  Qor::StringToInt(text, 16);
  Qor::StringToNumber(text);
  Qor::StringToFloat(text);

  std::string rendered = (Qor::PositionalFormat(text) % -12345 % 4294967295u % 7).Str();
  if (rendered.size() > text.size() * 10000 + 64) __builtin_trap();

  std::size_t half = size / 2;
  Qor::ReplaceNoCase(text.substr(half), text.substr(0, half % 4), "<>");
  Qor::TrimBlanks(text);

  std::u16string wide = Qor::Utf8ToUtf16(text);
  if (Qor::Utf8ToUtf16(Qor::Utf16ToUtf8(wide)) != wide) __builtin_trap();
  return 0;
}
