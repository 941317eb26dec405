/*
 * Breaks text into lines and finds where an aligned line starts, measuring through the font.
 * SplitLines and WrapText both read the text through WalkLines, so they agree on what a break is.
 * Each builds up one unfinished line between callbacks and adds it at the end if it holds
 * anything.
 */
#include "gui/drawing/TextLayout.h"

#include "base/plugin_border/IFont.h"

namespace GUI {

namespace {

// Calls take(character) for each printable character and end() at each line break;
// the two-character break backslash-n counts as one.
template <class Take, class End>
void WalkLines(std::string_view text, Take take, End end) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      end();
    } else if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      end();
      // Steps over the n, which would otherwise appear as text.
      ++i;
    } else if (static_cast<unsigned char>(c) >= 0x20) {
      // The unsigned cast above keeps bytes from 0x80 up, which are negative where char is signed.
      take(c);
    }
  }
}

}  // namespace

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  WalkLines(
      text, [&](char c) { line += c; },
      [&] {
        lines.push_back(line);
        line.clear();
      });
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> WrapText(Interface::IFont* font, std::string_view text, const Qor::Rect& rect) {
  std::vector<std::string> lines;
  if (!font) return lines;
  const int width = rect.right - rect.left;
  std::string line;
  auto breakLine = [&] {
    const std::size_t blank = line.rfind(' ');
    // A blank at position 0 does not count, since breaking there would add an empty line.
    if (blank != std::string::npos && blank >= 1) {
      lines.push_back(line.substr(0, blank));
      line.erase(0, blank + 1);
    } else {
      lines.push_back(line);
      line.clear();
    }
  };
  WalkLines(
      text,
      [&](char c) {
        // The width is checked before the character is added, so a line can pass the edge by its
        // last character. The test for an empty line lets even a rectangle of no width take one
        // character per line.
        if (!line.empty() && font->TextWidth(line.c_str()) >= width) breakLine();
        line += c;
      },
      [&] {
        lines.push_back(line);
        line.clear();
      });
  if (!line.empty()) lines.push_back(line);
  return lines;
}

Qor::Point AlignText(Interface::IFont* font, const char* text, std::int32_t flags, const Qor::Rect& rect) {
  Qor::Point point{rect.left, rect.top};
  if (!font) return point;
  const std::int32_t row = flags & TextRowMask;
  if (row == TextMiddle) {
    point.y = rect.top + (rect.bottom - rect.top - font->TextHeight(nullptr)) / 2;
  } else if (row == TextBottom) {
    point.y = rect.bottom - font->TextHeight(nullptr);
  }
  const std::int32_t column = flags & TextColumnMask;
  if (column == TextCentre) {
    point.x = rect.left + (rect.right - rect.left - font->TextWidth(text)) / 2;
  } else if (column == TextRight) {
    point.x = rect.right - font->TextWidth(text);
  }
  return point;
}

}  // namespace GUI
