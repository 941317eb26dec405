#pragma once
// Reads the lines that the game draws with its square-cell bitmap font out of a
// screenshot: each letter is matched against the font image's own cells, scaled as drawn.

#include <string>
#include <vector>

#include "tests/e2e/play/Picture.h"

class TextReader {
 public:
  // fontFile: the 256 by 256 font image with 16 by 16 cells (code = row x 16 + column).
  explicit TextReader(const std::string& fontFile);

  bool Loaded() const { return !glyphs_.empty(); }
  // The text drawn at the scale inside the area (which holds one line), letters of the
  // Ink test; a space where the gap between letters is as wide as a space; '?' for a
  // mark that matches no letter.
  std::string Read(const Picture& shot, const Rect& area, int scaleX = 2, int scaleY = 2) const;

 private:
  struct Glyph {
    char code;
    int width;                      // lit columns
    std::vector<std::string> rows;  // the cell's rows over the lit columns, '#' lit
  };
  struct Scale {
    int x, y;
  };

  // Letter pixels count only inside the area.
  static bool InkIn(const Picture& shot, const Rect& area, int x, int y);
  static bool InkColumn(const Picture& shot, const Rect& area, int x, int top, int bottom);
  bool Matches(const Picture& shot, const Rect& area, const Glyph& glyph, int left, int top, Scale scale) const;
  const Glyph* MatchAt(const Picture& shot, int left, int& top, bool topKnown, const Rect& area, Scale scale) const;

  std::vector<Glyph> glyphs_;  // widest first
};
