/*
 * Converts through the Windows API in two calls: the first, without an output buffer, asks for the
 * length, and the second fills a string of that length. A failure in either call is logged and
 * gives an empty text.
 */
#include "base/text/Utf.h"

#include <windows.h>

#include "base/log/DebugLog.h"

namespace Qor {

std::u16string Utf8ToUtf16Win(const std::string& text) {
  // The system calls treat a length of 0 as an error, so an empty text returns early and logs
  // nothing.
  if (text.empty()) return std::u16string();
  int length = static_cast<int>(text.size());
  // The explicit length keeps a terminator out of the count and lets embedded zero characters
  // through.
  int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  if (units <= 0) {
    DebugLogError("Can't get length of UTF-16 string (MultiByteToWideChar set last error to %lu).", GetLastError());
    return std::u16string();
  }
  std::u16string out(static_cast<std::size_t>(units), u'\0');
  // Any count other than the announced one is a failure, so a partly filled string is not
  // returned.
  if (MultiByteToWideChar(CP_UTF8, 0, text.data(), length, reinterpret_cast<wchar_t*>(out.data()), units) != units) {
    DebugLogError("Can't convert string from UTF-8 to UTF-16 (MultiByteToWideChar set last error to %lu).",
                  GetLastError());
    return std::u16string();
  }
  return out;
}

std::string Utf16ToUtf8Win(const std::u16string& text) {
  if (text.empty()) return std::string();
  auto wide = reinterpret_cast<const wchar_t*>(text.data());
  int length = static_cast<int>(text.size());
  // For CP_UTF8 the last two arguments must be null, or the call fails.
  int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) {
    DebugLogError("Can't get length of UTF-8 string (WideCharToMultiByte set last error to %lu).", GetLastError());
    return std::string();
  }
  std::string out(static_cast<std::size_t>(bytes), '\0');
  if (WideCharToMultiByte(CP_UTF8, 0, wide, length, out.data(), bytes, nullptr, nullptr) != bytes) {
    DebugLogError("Can't convert string from UTF-16 to UTF-8 (WideCharToMultiByte set last error to %lu).",
                  GetLastError());
    return std::string();
  }
  return out;
}

}  // namespace Qor
