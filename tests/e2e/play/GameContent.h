#pragma once
// The game's content as the program folder holds it: the files and image sections that
// the asset project names, the sprite sheet and the "GUI" text table. Tests compare what
// the frames show with it, so they follow the content wherever it changes.

#include <map>
#include <memory>
#include <string>

#include "tests/e2e/play/Picture.h"

class GameContent {
 public:
  explicit GameContent(const std::string& programFolder);

  // The file that the project names for the asset element of that kind and name (the
  // first of its kind when the name is empty), as a path; empty when there is none.
  std::string File(const std::string& kind, const std::string& name = std::string()) const;
  // Row n of the text table "GUI"; empty when there is none.
  std::string GuiText(int row) const;

  // How well the section, drawn centred on (x, y) at its own size, shows in the frame:
  // the share of its opaque pixels found in their colours (the best of a few pixels'
  // shift either way); 0 for an unknown section.
  double SectionMatch(const Picture& shot, const std::string& section, int x, int y) const;

 private:
  struct Section {
    std::string image;
    Rect area;
  };
  double MatchAt(const Picture& shot, const Picture& sheet, const Rect& area, int left, int top) const;

  std::string folder_;
  std::map<std::string, std::string> files_;  // "kind/name" -> path
  std::map<std::string, Section> sections_;
  mutable std::map<std::string, std::unique_ptr<Picture>> images_;
};
