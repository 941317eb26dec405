/*
 * Clones the push button and draws it from the state that AbstractButton's event handling leaves
 * behind. That state is read afresh at each draw, which settles the bevel and then layers face,
 * caption, overlay and focus frame in that order.
 */
#include "gui/controls/Button.h"

#include "gui/components/ComponentCopy.h"

namespace GUI {

GUIButton::GUIButton(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t id)
    : AbstractButton<GUIComponent>(x, y, width, height, id) {
  if (!(Style() & ButtonFlat)) ModifyEdge(EdgeRaised, 0);
  SetColour(ColourHighlightText, GetColour(ColourWindowText));
}

Korvo::ICloneAble* GUIButton::Create() { return new GUIButton(); }

Korvo::ICloneAble* GUIButton::Clone() {
  auto* copy = new GUIButton();
  CopySkinnedState(*this, *copy);
  // Only the user value comes from here; the style word, with its pushed and armed bits, was
  // copied by CopySkinnedState.
  copy->CopyButtonState(*this);
  copy->SetPushOffset(pushX_, pushY_);
  copy->SetClassName(kFactoryName);
  return copy;
}

// Without a normal face only the disabled one can appear. Mouse-over and pushed faces count only
// as a pair; if either is absent, the normal face serves both states. The pointer leads into the
// section map, so use it before the sections change.
const Korvo::SectionData* GUIButton::Face() const {
  const CustomSections& sections = GetCustomSections();
  auto at = [&](std::uint32_t id) { return &sections.at(id); };
  if (!IsEnabledInTree(this) && HasCustom(SectionButtonDisabled)) return at(SectionButtonDisabled);
  if (!HasCustom(SectionButton)) return nullptr;
  if (!HasCustom(SectionButtonMouseOver) || !HasCustom(SectionButtonPushed)) return at(SectionButton);
  if (IsPushed()) return at(SectionButtonPushed);
  return IsMouseInside() ? at(SectionButtonMouseOver) : at(SectionButton);
}

std::uint32_t GUIButton::CaptionColour() const {
  if (!IsEnabledInTree(this)) return GetColour(ColourGrayText);
  if (IsMouseInside() || HasFlag(FlagFocus)) return GetColour(ColourButtonHighlight);
  return GetColour(ColourButtonText);
}

void GUIButton::DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) {
  if (!displayer) return;
  Qor::Rect client;
  GetClientRect(&client);
  if (!(Style() & ButtonFlat) && !(Edge() & EdgeThin)) {
    if (IsPushed()) {
      ModifyEdge(EdgeSunken, EdgeRaised);
    } else {
      ModifyEdge(EdgeRaised, EdgeSunken);
    }
  }
  if (const Korvo::SectionData* face = Face()) displayer->DrawSection(x, y, *face, 0xFFFFFFFFu);
  if (GetFont()) {
    Qor::Rect text = client;
    // Both sides move together, so the text shifts without shrinking: by default (0, 0, 20, 20)
    // becomes (1, 1, 21, 21).
    if (IsPushed()) {
      text.left += pushX_;
      text.right += pushX_;
      text.top += pushY_;
      text.bottom += pushY_;
    }
    const std::string caption = GetCaption();
    displayer->DrawText(GetFont(), x, y, caption.c_str(), 15, CaptionColour(), &text);
  }
  if (HasCustom(kSectionButtonOverlay)) {
    // The overlay moves by one pixel whatever push offset is set.
    const std::int32_t shift = IsPushed() ? 1 : 0;
    displayer->DrawSection(x + shift, y + shift, GetCustomSections().at(kSectionButtonOverlay), 0xFFFFFFFFu);
  }
  if (HasFlag(FlagFocus)) {
    // A default component stands in for the button, so the button's own settings do not affect the
    // focus frame.
    GUIComponent plain;
    displayer->DrawThinBorder(&plain, x, y, Qor::Rect{1, 1, client.right - 1, client.bottom - 1});
  }
}

}  // namespace GUI
