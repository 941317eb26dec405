#pragma once
// Text layout of the GUI: lines split at line breaks, word wrapping into a rectangle,
// and the place of an aligned line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/math/Rect.h"

namespace Interface {
class IFont;
}

namespace GUI {

// Text flags: the text alignment plus three layout bits.
enum TextFlag : std::int32_t {
  TextColumnMask = 0x3,  // 3 centred, 2 right, otherwise left
  TextCentre = 0x3,
  TextRight = 0x2,
  TextRowMask = 0xC,  // 0xC middle, 8 bottom, otherwise top
  TextMiddle = 0xC,
  TextBottom = 0x8,
  TextMultiLine = 0x10,
  TextWordWrap = 0x20,  // with TextMultiLine
  TextShadow = 0x40,
};

// A line feed, or the two characters backslash and n, ends a line; other characters
// below 0x20 are dropped. An empty rest after the last break gives no further line.
std::vector<std::string> SplitLines(std::string_view text);
// As SplitLines, and a line whose width reaches the rectangle's breaks before the next
// character: at its last blank after the first character (the blank is dropped), else
// right there. Every line holds at least one character. No lines without a font.
std::vector<std::string> WrapText(Interface::IFont* font, std::string_view text, const Qor::Rect& rect);
// The top-left point of one line of text aligned in rect by flags; (left, top) without a font.
Qor::Point AlignText(Interface::IFont* font, const char* text, std::int32_t flags, const Qor::Rect& rect);

}  // namespace GUI
