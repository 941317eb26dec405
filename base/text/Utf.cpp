/*
 * Converts between UTF-8 and UTF-16 by way of single code points. Each direction gathers one code
 * point from its input and hands it to PutUtf16 or PutUtf8, which choose the length of the output.
 * Neither direction reports malformed input.
 */
#include "base/text/Utf.h"

#include <cstdint>

namespace Qor {
namespace {

constexpr std::uint32_t kMaxCodePoint = 0x10FFFF;

bool IsContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

std::uint32_t LeadBits(unsigned char byte) {
  if (byte < 0x80) return byte;
  // Reached only for a continuation byte at the start of the text, as later ones are taken up by
  // the loop in Utf8ToUtf16.
  if (IsContinuation(byte)) return byte & 0x3F;
  if (byte >= 0xC0 && byte <= 0xDF) return byte & 0x1F;
  if (byte >= 0xE0 && byte <= 0xEF) return byte & 0x0F;
  return byte & 0x07;
}

void PutUtf16(std::u16string& out, std::uint32_t codePoint) {
  if (codePoint > kMaxCodePoint || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return;
  if (codePoint <= 0xFFFF) {
    out += static_cast<char16_t>(codePoint);
    return;
  }
  // 0xD7C0 is 0xD800 less 0x10000 >> 10, which saves subtracting 0x10000 first. 0x1F600 gives
  // 0xD83D and 0xDE00.
  out += static_cast<char16_t>(0xD7C0 + (codePoint >> 10));
  out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

// Both callers' values stay at or below 0x10FFFF, so four bytes are enough.
void PutUtf8(std::string& out, std::uint32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace

std::u16string Utf8ToUtf16(const std::string& text) {
  std::u16string out;
  // A code point never gives more units than it had bytes, so this is enough room.
  out.reserve(text.size());
  std::size_t at = 0;
  // Each further byte adds six bits: E2 82 AC goes from 0x2 through 0x82 to 0x20AC.
  while (at < text.size()) {
    std::uint32_t codePoint = LeadBits(static_cast<unsigned char>(text[at++]));
    // Too many continuation bytes push the value past every valid code point; stop
    // shifting there so that the value stays out of range and is dropped.
    for (; at < text.size() && IsContinuation(static_cast<unsigned char>(text[at])); ++at)
      if (codePoint <= kMaxCodePoint) codePoint = (codePoint << 6) | (text[at] & 0x3F);
    PutUtf16(out, codePoint);
  }
  return out;
}

std::string Utf16ToUtf8(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    std::uint32_t unit = text[at];
    bool paired = unit >= 0xD800 && unit <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
                  text[at + 1] <= 0xDFFF;
    // The increment consumes the low surrogate, so the loop does not write it again. 0xD83D with
    // 0xDE00 gives 0x1F600.
    if (paired) unit = (unit - 0xD800) * 1024 + 0x10000 + (text[++at] - 0xDC00);
    PutUtf8(out, unit);
  }
  return out;
}

}  // namespace Qor
