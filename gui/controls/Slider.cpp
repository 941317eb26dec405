/*
 * Draws the slider's thumb and makes copies of the control; position, dragging and paging live in
 * the AbstractSlider template. Each draw asks GetThumbRect for the thumb's place and takes the
 * first skin that fits: one whole section, then three parts along the track, then a plain filled
 * rectangle. The incoming x and y are added to every coordinate, because the thumb rectangle is
 * relative to the control.
 */
#include "gui/controls/Slider.h"

#include "base/plugin_border/KTexture.h"
#include "gui/components/ComponentCopy.h"
#include "gui/core/GUIComponentDisplayer.h"

namespace GUI {

namespace {

constexpr std::uint32_t kOwnColour = 0xFFFFFFFFu;

// A section without a texture counts as having no alpha, so the format is read only from a texture
// that exists.
bool HasAlpha(const Korvo::SectionData& section) {
  if (!section.texture) return false;
  const Qor::Graphic::ImageFormat format = section.texture->format;
  return format == Qor::Graphic::ImageFormat::A8R8G8B8 || format == Qor::Graphic::ImageFormat::A4R4G4B4;
}

}  // namespace

Korvo::ICloneAble* GUISlider::Clone() {
  auto* copy = new GUISlider();
  CopySkinnedState(*this, *copy);
  copy->CopySliderState(*this);
  copy->SetClassName(kFactoryName);
  return copy;
}

void GUISlider::DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) {
  KRenderer* renderer = displayer ? displayer->GetRenderer() : nullptr;
  if (!renderer) return;
  Qor::Rect r;
  GetThumbRect(&r);
  if (HasCustom(SectionSlider)) {
    const Korvo::SectionData thumb = GetCustomSection(SectionSlider);
    // The blend preset changes only for a thumb with alpha; otherwise the renderer keeps the
    // preset it already had.
    if (HasAlpha(thumb)) renderer->SetBlendPreset(BlendPreset::AlphaBlendTested);
    displayer->DrawSection(x + r.left, y + r.top, thumb, kOwnColour);
    return;
  }
  // The three parts are looked up as first, first + 1 and first + 2, so their section ids must
  // stay consecutive for both directions.
  const std::uint32_t first = IsHorizontal() ? SectionSliderLeft : SectionSliderTop;
  if (HasCustom(first) && HasCustom(first + 1) && HasCustom(first + 2)) {
    DrawThreeParts(displayer, x, y, r, first);
    return;
  }
  displayer->FillRect(x + r.left, y + r.top, r.right - r.left, r.bottom - r.top, GetColour(ColourHighlight));
}

void GUISlider::DrawThreeParts(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y, const Qor::Rect& r,
                               std::uint32_t first) {
  const Korvo::SectionData head = GetCustomSection(first);
  const Korvo::SectionData middle = GetCustomSection(first + 1);
  const Korvo::SectionData tail = GetCustomSection(first + 2);
  displayer->GetRenderer()->SetBlendPreset(BlendPreset::Opaque);
  displayer->DrawSection(x + r.left, y + r.top, head, kOwnColour);
  if (IsHorizontal()) {
    // The middle fills what the end pieces leave: a thumb from 10 to 50 with ends of 6 and 8 tiles
    // 40 - 6 - 8 = 26 pixels from 16, and the tail starts at 42.
    const std::int32_t headLength = head.DisplayWidth();
    const std::int32_t tailLength = tail.DisplayWidth();
    displayer->TileHorizontal(x + r.left + headLength, y + r.top, r.right - r.left - headLength - tailLength, middle,
                              kOwnColour);
    displayer->DrawSection(x + r.right - tailLength, y + r.top, tail, kOwnColour);
    return;
  }
  const std::int32_t headLength = head.DisplayHeight();
  const std::int32_t tailLength = tail.DisplayHeight();
  displayer->TileVertical(x + r.left, y + r.top + headLength, r.bottom - r.top - headLength - tailLength, middle,
                          kOwnColour);
  displayer->DrawSection(x + r.left, y + r.bottom - tailLength, tail, kOwnColour);
}

}  // namespace GUI
