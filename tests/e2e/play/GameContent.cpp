/*
 * Reads the asset project of a program folder once, into a map of files and a map of image
 * sections, and answers questions about the content from them. File is the lookup the rest builds
 * on: GuiText finds the text database through it, and SectionMatch the sheet that a section is cut
 * from. SectionMatch then compares the sheet with a screenshot pixel by pixel and keeps loaded
 * sheets for later calls. When the project cannot be loaded both maps stay empty, so the paths and
 * texts come back empty and the matches are 0.
 */
#include "tests/e2e/play/GameContent.h"

#include <algorithm>
#include <functional>

#include "base/data/Database.h"
#include "base/data/XML.h"

namespace {

const char* const ProjectFile = "VQ Skywarden.assetproject";
// Sprites are drawn through the renderer's filtering and blending: colours may shift a little.
constexpr int ColourTolerance = 24;
// Pixels tried to either side of the expected place: -2 to 2 both ways, 25 positions in all.
constexpr int Shift = 2;

// Text that does not begin with a number gives 0, as atoi does.
int Number(const Qor::Strings::XMLElement& element, const char* name) {
  return std::atoi(element.GetAttribute(name).c_str());
}

}  // namespace

GameContent::GameContent(const std::string& programFolder) : folder_(programFolder) {
  Qor::Strings::XML project;
  if (!project.LoadFile(folder_ + "\\" + ProjectFile)) return;
  std::function<void(const Qor::Strings::XMLElement&)> walk = [&](const Qor::Strings::XMLElement& element) {
    const std::string name = element.GetAttribute("Name");
    if (element.HasAttribute("File")) {
      const std::string key = element.Name() + "/" + name;
      // The first element of a kind and name wins, and later ones with the same key are passed
      // over.
      if (!files_.count(key)) files_[key] = folder_ + "\\" + element.GetAttribute("File");
      // The key with nothing after the slash stands for the first file of its kind.
      // File("Textbase") finds its entry by it.
      if (!files_.count(element.Name() + "/")) files_[element.Name() + "/"] = files_[key];
    }
    if (element.Name() == "Section") {
      const int x = Number(element, "X"), y = Number(element, "Y");
      // Width and height become excluded edges: X 10 and W 32 give left 10 and right 42.
      sections_[name] = {element.GetAttribute("Image"), {x, y, x + Number(element, "W"), y + Number(element, "H")}};
    }
    for (const auto& child : element.Children()) walk(*child);
  };
  walk(project.Document());
}

std::string GameContent::File(const std::string& kind, const std::string& name) const {
  const auto found = files_.find(kind + "/" + name);
  return found == files_.end() ? std::string() : found->second;
}

std::string GameContent::GuiText(int row) const {
  Qor::Database::Database texts;
  if (!texts.LoadFile(File("Textbase"))) return std::string();
  Qor::Database::Table* table = texts.GetTable("GUI");
  return table && table->Has(row) ? table->Get(row, 0) : std::string();
}

double GameContent::SectionMatch(const Picture& shot, const std::string& name, int x, int y) const {
  const auto section = sections_.find(name);
  if (section == sections_.end()) return 0;
  // A reference into the map, so the sheet loaded on the next line is stored for later calls. An
  // unreadable one is kept as an empty picture, whose pixels count as transparent, and the match
  // is then 0.
  std::unique_ptr<Picture>& sheet = images_[section->second.image];
  if (!sheet) sheet = std::make_unique<Picture>(File("Image", section->second.image));
  const Rect& area = section->second.area;
  // The halves are rounded down: a section 33 wide centred on 100 starts at 84.
  const int left = x - (area.right - area.left) / 2, top = y - (area.bottom - area.top) / 2;
  double best = 0;
  for (int dy = -Shift; dy <= Shift; ++dy)
    for (int dx = -Shift; dx <= Shift; ++dx) best = std::max(best, MatchAt(shot, *sheet, area, left + dx, top + dy));
  return best;
}

double GameContent::MatchAt(const Picture& shot, const Picture& sheet, const Rect& area, int left, int top) const {
  int opaque = 0, found = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      const std::uint32_t texel = sheet.At(x, y);
      // Texels less than half opaque show mostly the background, so they count neither as sought
      // nor as found.
      if ((texel >> 24) < 0x80) continue;
      ++opaque;
      // A place outside the frame reads as black, so a section partly off the screen loses its
      // share there unless it is nearly black itself.
      if (Near(shot.Rgb(left + x - area.left, top + y - area.top), texel & 0xFFFFFF, ColourTolerance)) ++found;
    }
  // 150 of 200 opaque texels found give 0.75. An area without opaque texels gives 0 instead of a
  // division by zero.
  return opaque ? static_cast<double>(found) / opaque : 0;
}
