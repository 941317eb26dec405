/*
 * Turns the pixels of a drawn line of text back into characters by comparing them with the cells
 * of the font image. The constructor cuts that image into glyphs once. Read then walks the area
 * from left to right, and at an inked column MatchAt tries the glyphs at possible heights while
 * Matches compares texel by texel. The height found for one letter narrows the search for the
 * next.
 */
#include "tests/e2e/play/TextReader.h"

#include <algorithm>

namespace {

constexpr int Cell = 16;
constexpr int Cells = 16;
// Texels between two letters, and the width a space takes (the serifed I).
constexpr int LetterSpacing = 2;
constexpr int SpaceWidth = 3;

}  // namespace

TextReader::TextReader(const std::string& fontFile) {
  const Picture font(fontFile);
  // An image of another size leaves glyphs_ empty, so Loaded() answers false.
  if (font.Width() != Cell * Cells || font.Height() != Cell * Cells) return;
  for (int code = 33; code < 127; ++code) {
    // 'A' is 65: column 1, row 4, so its cell starts at (16, 64).
    const int left = Cell * (code % Cells), top = Cell * (code / Cells);
    auto lit = [&](int x, int y) { return (font.At(left + x, top + y) >> 24) >= 0x80; };
    int first = Cell, last = -1;
    for (int x = 0; x < Cell; ++x)
      for (int y = 0; y < Cell; ++y)
        if (lit(x, y)) first = std::min(first, x), last = std::max(last, x);
    if (last < 0) continue;
    Glyph glyph{static_cast<char>(code), last - first + 1, {}};
    for (int y = 0; y < Cell; ++y) {
      std::string row;
      for (int x = first; x <= last; ++x) row += lit(x, y) ? '#' : '.';
      glyph.rows.push_back(row);
    }
    glyphs_.push_back(glyph);
  }
  // The first match wins, so a glyph with a clear column inside must be tried before a narrower
  // one that equals its left part.
  std::stable_sort(glyphs_.begin(), glyphs_.end(), [](const Glyph& a, const Glyph& b) { return a.width > b.width; });
}

bool TextReader::InkIn(const Picture& shot, const Rect& area, int x, int y) {
  return x >= area.left && x < area.right && y >= area.top && y < area.bottom && Ink(shot.At(x, y));
}

bool TextReader::InkColumn(const Picture& shot, const Rect& area, int x, int top, int bottom) {
  for (int y = top; y < bottom; ++y)
    if (InkIn(shot, area, x, y)) return true;
  return false;
}

bool TextReader::Matches(const Picture& shot, const Rect& area, const Glyph& glyph, int left, int top,
                         Scale scale) const {
  // Each texel is sampled in the middle of the block it covers.
  for (int row = 0; row < Cell; ++row) {
    const int y = top + row * scale.y + scale.y / 2;
    for (int column = 0; column < glyph.width; ++column) {
      const bool lit = glyph.rows[row][column] == '#';
      if (InkIn(shot, area, left + column * scale.x + scale.x / 2, y) != lit) return false;
    }
    // The letter ends here: the spacing after it is clear.
    if (InkIn(shot, area, left + glyph.width * scale.x + scale.x / 2, y)) return false;
  }
  return true;
}

const TextReader::Glyph* TextReader::MatchAt(const Picture& shot, int left, int& top, bool topKnown,
                                             const Rect& area, Scale scale) const {
  // With the height unknown, every top is tried that leaves at least one row of the cell inside
  // the area. Afterwards one pixel either way is enough.
  const int from = topKnown ? top - 1 : area.top - Cell * scale.y + 1;
  const int to = topKnown ? top + 1 : area.bottom - 1;
  for (const Glyph& glyph : glyphs_)
    for (int y = from; y <= to; ++y)
      if (Matches(shot, area, glyph, left, y, scale)) {
        top = y;
        return &glyph;
      }
  return nullptr;
}

std::string TextReader::Read(const Picture& shot, const Rect& area, int scaleX, int scaleY) const {
  const Scale scale{scaleX, scaleY};
  std::string text;
  int top = 0;
  bool topKnown = false;
  int letterEnd = area.left;
  for (int x = area.left; x < area.right;) {
    const int bandTop = topKnown ? top : area.top;
    const int bandBottom = topKnown ? top + Cell * scale.y : area.bottom;
    if (!InkColumn(shot, area, x, bandTop, bandBottom)) {
      ++x;
      continue;
    }
    // At scale 2 a gap of (2 + 3) * 2 = 10 clear pixels makes a space; a wider gap still makes
    // just one, and a leading gap none.
    if (!text.empty() && x - letterEnd >= (LetterSpacing + SpaceWidth) * scale.x) text += ' ';
    if (const Glyph* glyph = MatchAt(shot, x, top, topKnown, area, scale)) {
      text += glyph->code;
      topKnown = true;
      x += glyph->width * scale.x;
    } else {
      // The whole run of touching inked columns becomes a single '?'.
      text += '?';
      while (x < area.right && InkColumn(shot, area, x, bandTop, bandBottom)) ++x;
    }
    letterEnd = x;
  }
  return text;
}
