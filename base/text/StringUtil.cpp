/*
 * Trims, searches, replaces and cuts byte strings, formats into a static buffer and fills spans of
 * 24-bit pixels. ReplaceAll and ReplaceNoCase share the loop in ReplaceWith and differ in the
 * finder they hand to it. Offsets and lengths count bytes, so a UTF-8 character outside ASCII
 * takes up more than one position.
 */
#include "base/text/StringUtil.h"

#include <cstdarg>
#include <cstring>

namespace Qor {
namespace {

constexpr std::size_t kStaticBufferSize = 3000;
constexpr std::size_t kMaxSubStrLength = 999999;

// Folds a to z only, without a locale; bytes from 0x80 up pass unchanged, so umlauts match only in
// the same case.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The caller must ensure that at + find.size() stays within text; the loop bound in FindNoCase
// does so.
bool MatchesNoCase(const std::string& text, std::size_t at, const std::string& find) {
  for (std::size_t i = 0; i < find.size(); ++i)
    if (UpperAscii(text[at + i]) != UpperAscii(find[i])) return false;
  return true;
}

std::ptrdiff_t FindExact(const std::string& text, const std::string& find, std::size_t start) {
  std::size_t at = text.find(find, start);
  return at == std::string::npos ? -1 : static_cast<std::ptrdiff_t>(at);
}

using Finder = std::ptrdiff_t (*)(const std::string&, const std::string&, std::size_t);

std::string ReplaceWith(Finder finder, const std::string& text, const std::string& find,
                        const std::string& replacement) {
  // FindExact finds an empty text at every start position, so from would never advance and the
  // loop would not end.
  if (find.empty()) return text;
  std::string out;
  std::size_t from = 0;
  // The search resumes behind the match in the source text: "aaa" with "aa" replaced by "b"
  // matches at 0, goes on from 2 and gives "ba".
  for (std::ptrdiff_t at; (at = finder(text, find, from)) >= 0; from = static_cast<std::size_t>(at) + find.size()) {
    out.append(text, from, static_cast<std::size_t>(at) - from);
    out += replacement;
  }
  out.append(text, from, std::string::npos);
  return out;
}

}  // namespace

std::string TrimBlanks(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string StripTrailingChar(char c, const std::string& text) {
  std::size_t last = text.find_last_not_of(c);
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string StripTrailingText(const std::string& suffix, const std::string& text) {
  // An empty suffix would compare equal forever without shortening end.
  if (suffix.empty()) return text;
  std::size_t end = text.size();
  while (end >= suffix.size() && text.compare(end - suffix.size(), suffix.size(), suffix) == 0) end -= suffix.size();
  return text.substr(0, end);
}

std::string ReplaceAll(const std::string& text, const std::string& find, const std::string& replacement) {
  return ReplaceWith(FindExact, text, find, replacement);
}

std::ptrdiff_t FindNoCase(const std::string& text, const std::string& find, std::size_t start) {
  // The start test comes before the subtraction, which would otherwise wrap around as an unsigned
  // value.
  if (find.empty() || start > text.size() || find.size() > text.size() - start) return -1;
  for (std::size_t at = start; at + find.size() <= text.size(); ++at)
    if (MatchesNoCase(text, at, find)) return static_cast<std::ptrdiff_t>(at);
  return -1;
}

std::string ReplaceNoCase(const std::string& text, const std::string& find, const std::string& replacement) {
  return ReplaceWith(FindNoCase, text, find, replacement);
}

std::string SubStrChecked(const std::string& text, std::size_t offset, std::size_t length) {
  if (offset >= text.size()) DebugLogF("SubStr Offset zu gross!");
  if (length > kMaxSubStrLength) DebugLogF("L\xE4nge zu gross");
  // An offset equal to the size is logged but still valid for substr; a larger one would make
  // substr throw and the next subtraction wrap.
  if (offset > text.size()) return std::string();
  if (length > text.size() - offset) DebugLogF("L\xE4nge \xFC" "ber den Originalstring raus!");
  return text.substr(offset, length);
}

std::string SubStrFromSecond(const std::string& text) {
  if (text.size() < 2) DebugLogF("SubStr Offset zu gross!");
  return text.empty() ? std::string() : text.substr(1);
}

const char* PrintfStatic(const char* format, ...) {
  static char buffer[kStaticBufferSize];
  va_list args;
  va_start(args, format);
  FormatV(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

void Fill24(void* destination, std::size_t bytes, std::uint32_t colour) {
  const unsigned char b0 = colour & 0xFF, b1 = (colour >> 8) & 0xFF, b2 = (colour >> 16) & 0xFF;
  // Twelve bytes hold four whole pixels, so each copy begins at b0 again. For 31 bytes, two copies
  // of 12 and two of 3 leave the last byte untouched.
  const unsigned char pattern[12] = {b0, b1, b2, b0, b1, b2, b0, b1, b2, b0, b1, b2};
  auto* out = static_cast<unsigned char*>(destination);
  for (; bytes >= 12; bytes -= 12, out += 12) std::memcpy(out, pattern, 12);
  for (; bytes >= 3; bytes -= 3, out += 3) std::memcpy(out, pattern, 3);
}

}  // namespace Qor
