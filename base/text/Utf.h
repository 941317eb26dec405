#pragma once
// UTF-8 <-> UTF-16 conversion without system calls, and on Windows through the system.
// Wide texts are 16-bit everywhere.

#include <string>

namespace Qor {

// Decodes UTF-8 leniently: a stray continuation byte extends the code point before it, a
// code point ends where the next byte is not a continuation byte. Surrogate code points
// and code points above 0x10FFFF are dropped; the others above 0xFFFF become pairs.
std::u16string Utf8ToUtf16(const std::string& text);
// Encodes UTF-16; a high surrogate combines with a low surrogate that follows it, every
// other unit is written as a code point of its own.
std::string Utf16ToUtf8(const std::u16string& text);

#ifdef _WIN32
// The same conversions through the system (MultiByteToWideChar, WideCharToMultiByte with
// the UTF-8 code page). An empty result, with an error-log line, when the system fails.
std::u16string Utf8ToUtf16Win(const std::string& text);
std::string Utf16ToUtf8Win(const std::u16string& text);
#endif

}  // namespace Qor
