/*
 * Dresses scroll bar buttons in the arrow pictures of the control that owns the bar. A table maps
 * an arrow section to one of the two buttons and to the button face it fills, and one call passes
 * on one section.
 */
#include "gui/controls/ArrowSkins.h"

#include "gui/controls/ScrollBar.h"

namespace GUI {

namespace {

constexpr std::uint32_t kButtonPictureStyle = 0x80000000u;

struct ArrowFace {
  std::uint32_t id;
  bool down;  // the second (down) button, else the first (up) one
  std::uint32_t buttonSection;
};

constexpr ArrowFace kArrowFaces[] = {
    {SectionArrowUp, false, SectionButton},
    {SectionArrowUpMouseOver, false, SectionButtonMouseOver},
    {SectionArrowUpPushed, false, SectionButtonPushed},
    {SectionArrowUpDisabled, false, SectionButtonDisabled},
    {SectionArrowDown, true, SectionButton},
    {SectionArrowDownMouseOver, true, SectionButtonMouseOver},
    {SectionArrowDownPushed, true, SectionButtonPushed},
    {SectionArrowDownDisabled, true, SectionButtonDisabled},
};

}  // namespace

void PassArrowSection(const GUIComponent& from, GUIScrollBar* bar, std::uint32_t id) {
  if (!bar) return;
  for (const ArrowFace& face : kArrowFaces) {
    if (face.id != id) continue;
    GUIButton* button = face.down ? bar->SecondButton() : bar->FirstButton();
    if (!button) return;
    // For example, SectionArrowDownPushed becomes the second button's SectionButtonPushed.
    const Korvo::SectionData section = from.GetCustomSection(id);
    if (section.texture) {
      button->SetCustomSection(face.buttonSection, section);
      // This is the bit Button.h calls ButtonFlat. Without it the button's DisplayContent would
      // put the bevel back at the next draw.
      button->ModifyStyle(kButtonPictureStyle, 0);
      button->ModifyEdge(0, EdgeSunken | EdgeRaised);
    } else {
      // Only the face is cleared; the style and edge bits are left as they are.
      button->SetCustomSection(face.buttonSection, Korvo::SectionData{});
    }
    return;
  }
}

}  // namespace GUI
