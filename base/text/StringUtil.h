#pragma once
// Helpers on byte strings (UTF-8 texts): trimming, replacing, searching, checked
// substrings, a static printf buffer and the 24-bit span fill of the drawing views.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/log/DebugLog.h"

namespace Qor {

// The text without leading and trailing blanks (' ' only).
std::string TrimBlanks(const std::string& text);
// The text without the run of c at its end.
std::string StripTrailingChar(char c, const std::string& text);
// The text with suffix removed from its end as long as it ends with it.
std::string StripTrailingText(const std::string& suffix, const std::string& text);

// Every occurrence of find replaced from left to right; replacements are not searched
// again. An empty find leaves the text as it is.
std::string ReplaceAll(const std::string& text, const std::string& find, const std::string& replacement);
// Position of the first match of find at or after start, letters compared without regard
// to case; -1 when there is none. An empty find is never found.
std::ptrdiff_t FindNoCase(const std::string& text, const std::string& find, std::size_t start);
// As ReplaceAll, with FindNoCase as the search.
std::string ReplaceNoCase(const std::string& text, const std::string& find, const std::string& replacement);

// At most length characters from offset; logs what is out of range. An offset at or past
// the end gives an empty text.
std::string SubStrChecked(const std::string& text, std::size_t offset, std::size_t length);
// The text without its first character.
std::string SubStrFromSecond(const std::string& text);

// printf into a static 3000-byte buffer (cut to fit); the next call overwrites it.
const char* PrintfStatic(const char* format, ...) QOR_PRINTF(1, 2);

// Fills bytes bytes of destination with the colour's three bytes, low byte first. Only
// whole three-byte groups are written.
void Fill24(void* destination, std::size_t bytes, std::uint32_t colour);

}  // namespace Qor
