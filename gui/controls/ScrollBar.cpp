/*
 * Gives the two arrow buttons the overlay pictures that fit the bar's orientation, again after
 * each style change and after a copy takes over its source's state.
 */
#include "gui/controls/ScrollBar.h"

#include "gui/components/ComponentCopy.h"

namespace GUI {

GUIScrollBar::GUIScrollBar(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           std::uint32_t style, std::int32_t id)
    : AbstractScrollbar<GUIComponent, GUIButton, GUISlider>(x, y, width, height, style, id) {
  GiveArrowPictures();
}

Korvo::ICloneAble* GUIScrollBar::Clone() {
  auto* copy = new GUIScrollBar(X(), Y(), Width(), Height(), Style(), ID());
  CopySkinnedState(*this, *copy);
  copy->CopyScrollbarState(*this);
  copy->GiveArrowPictures();
  copy->SetClassName(kFactoryName);
  return copy;
}

bool GUIScrollBar::OnEvent(const ComponentEvent& event) {
  if (event.type == EventStyleChanged) GiveArrowPictures();
  return AbstractScrollbar<GUIComponent, GUIButton, GUISlider>::OnEvent(event);
}

void GUIScrollBar::GiveArrowPictures() {
  const std::uint32_t first = IsHorizontal() ? SectionArrowLeft : SectionArrowUp;
  const CustomSections& sections = GetCustomSections();
  auto give = [&](GUIButton* button, std::uint32_t id) {
    auto found = sections.find(id);
    // The base sets its pointer to null once a button is deleted, and a section may not be
    // defined; either way no overlay is set.
    if (button && found != sections.end()) button->SetCustomSection(kSectionButtonOverlay, found->second);
  };
  give(FirstButton(), first);
  // Relies on the second arrow's section id being one above the first's in both orientations.
  give(SecondButton(), first + 1);
}

}  // namespace GUI
