/*
 * Draws check boxes and radio buttons, and clones them. Each control takes its skin only when both
 * the checked and unchecked pictures are set, and otherwise draws a plain square with a cross. The
 * box side is worked out first, since the caption is placed beside it. Checked and pressed state
 * come from the style word, which the event handlers in the header change.
 */
#include "gui/controls/CheckBox.h"

#include <algorithm>
#include <string>

#include "gui/components/ComponentCopy.h"
#include "gui/core/GUIComponentDisplayer.h"

namespace GUI {

namespace {

constexpr std::int32_t kLargestBox = 20;
constexpr std::uint32_t kOwnColour = 0xFFFFFFFFu;

// Two one-pixel lines from corner to corner of the square, both ends inclusive.
void DrawCross(GUIComponentDisplayer* displayer, std::int32_t left, std::int32_t top, std::int32_t size,
               std::uint32_t colour) {
  // Both ends are inclusive, so a square of 20 starting at 10 ends at 29.
  const std::int32_t right = left + size - 1;
  const std::int32_t bottom = top + size - 1;
  displayer->DrawLine(Qor::Point{left, top}, Qor::Point{right, bottom}, colour);
  displayer->DrawLine(Qor::Point{right, top}, Qor::Point{left, bottom}, colour);
}

bool HasBoth(const GUIComponent& c, std::uint32_t a, std::uint32_t b) {
  return c.GetCustomSections().count(a) != 0 && c.GetCustomSections().count(b) != 0;
}

template <class T>
T* CopyCheckable(const T& original) {
  auto* copy = new T();
  CopySkinnedState(original, *copy);
  // UncheckSiblings finds radio buttons by the class name "RadioButton", so a clone must carry it
  // to belong to its group. The checked bit has already come over with the style word.
  copy->SetClassName(T::kFactoryName);
  return copy;
}

}  // namespace

Korvo::ICloneAble* GUICheckBox::Clone() { return CopyCheckable(*this); }

void GUICheckBox::DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) {
  KRenderer* renderer = displayer ? displayer->GetRenderer() : nullptr;
  if (!renderer) return;
  renderer->SetBlendPreset(BlendPreset::AlphaTested);
  const std::int32_t h = Height();
  const bool skinned = HasBoth(*this, SectionCheckboxChecked, SectionCheckboxUnchecked);
  // The plain box leaves two pixels above and below, up to a side of 20: height 16 gives side 12
  // and inset 2, height 40 gives side 20 and inset 10. A skin's height serves as its width too.
  const std::int32_t b = skinned ? GetCustomSection(SectionCheckboxChecked).height : std::min(h - 4, kLargestBox);
  const std::int32_t inset = (h - b) / 2;
  // The box sits in a square cell of side h at the left, or at the right end.
  const std::int32_t shift = (Style() & CheckBoxAtRight) ? ClientWidth() - h : 0;
  if (GetFont()) {
    // With the box at the left, the caption starts four pixels after it: height 24 without a skin
    // gives side 20 and inset 2, so the text begins at x + 26.
    const std::int32_t left = (Style() & CheckBoxAtRight) ? x : x + inset + b + 4;
    // With the box at the right, a client width of 100 and the same height end the text at x + 76,
    // two pixels before the box at x + 78.
    const Qor::Rect text{left, y, left + ClientWidth() - inset - b - 2, y + ClientHeight()};
    const std::string caption = GetCaption();
    // The rectangle already contains x and y, so the origin passed is zero.
    displayer->DrawText(GetFont(), 0, 0, caption.c_str(), TextAlignment(), GetColour(ColourWindowText), &text);
  }
  const std::int32_t boxX = x + shift + inset;
  const std::int32_t boxY = y + inset;
  if (skinned) {
    renderer->SetBlendPreset(BlendPreset::AlphaTested);
    displayer->DrawSection(boxX, boxY, GetCustomSection(IsChecked() ? SectionCheckboxChecked : SectionCheckboxUnchecked),
                           kOwnColour);
    return;
  }
  renderer->SetBlendPreset(BlendPreset::VertexColour);
  // A held box shows the button face colour until it is released or the mouse leaves.
  displayer->FillRect(boxX, boxY, b, b, GetColour(IsPressed() ? int{ColourButtonFace} : int{ColourWindow}));
  displayer->DrawEdges(this, EdgeSunken, Qor::Rect{boxX, boxY, boxX + b, boxY + b}, true);
  if (!IsChecked()) return;
  if (GetCustomSections().count(SectionCheckboxCheck)) {
    const Korvo::SectionData check = GetCustomSection(SectionCheckboxCheck);
    // The check picture is centred in the square cell by its own height, not fitted to the box:
    // height 24 and a 10-pixel picture give an offset of 7.
    const std::int32_t inner = (h - check.height) / 2;
    displayer->DrawSection(x + shift + inner, y + inner, check, kOwnColour);
    return;
  }
  DrawCross(displayer, boxX, boxY, b, GetColour(ColourWindowText));
}

Korvo::ICloneAble* GUIRadioButton::Create() {
  auto* radio = new GUIRadioButton();
  // Set here and not in the constructor, so a radio button built directly keeps the component's
  // own text colour. A clone copies the colour from its original.
  radio->SetColour(ColourWindowText, kOpaque);
  return radio;
}

Korvo::ICloneAble* GUIRadioButton::Clone() { return CopyCheckable(*this); }

void GUIRadioButton::DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) {
  KRenderer* renderer = displayer ? displayer->GetRenderer() : nullptr;
  if (!renderer) return;
  renderer->SetBlendPreset(BlendPreset::AlphaTested);
  const std::int32_t ch = ClientHeight();
  const bool skinned = HasBoth(*this, SectionRadioChecked, SectionRadioUnchecked);
  // Unlike the check box, the plain square may fill the whole client height, up to 20.
  const std::int32_t b = skinned ? GetCustomSection(SectionRadioChecked).height : std::min(ch, kLargestBox);
  if (GetFont()) {
    // A client height of 30 gives side 20 and inset 5, so the caption starts at x + 29.
    const std::int32_t left = x + 4 + (ch - b) / 2 + b;
    const Qor::Rect text{left, y, left + ClientWidth() - (ch - b) / 2 - b - 2, y + ch};
    const std::string caption = GetCaption();
    // The alignment is fixed at 13; the component's own text alignment has no effect here.
    displayer->DrawText(GetFont(), 0, 0, caption.c_str(), 13, GetColour(ColourWindowText), &text);
  }
  if (skinned) {
    const std::int32_t inset = (Height() - b) / 2;
    renderer->SetBlendPreset(BlendPreset::AlphaTested);
    displayer->DrawSection(x + inset, y + inset,
                           GetCustomSection(IsChecked() ? SectionRadioChecked : SectionRadioUnchecked), kOwnColour);
    return;
  }
  const std::int32_t inset = (ch - b) / 2;
  renderer->SetBlendPreset(BlendPreset::VertexColour);
  // The fill comes from the displayer's colour table, so changing this control's window colour
  // does not alter it.
  displayer->FillRect(x + inset, y + inset, b, b, displayer->GetColours()[ColourWindow] | kOpaque);
  if (IsChecked()) DrawCross(displayer, x + inset, y + inset, b, GetColour(ColourWindowText));
}

}  // namespace GUI
