/*
 * Builds, clones and draws the skinned dialog. Drawing goes from back to front: the gradient of
 * the caption bar, the caption over it, then the component's own page.
 */
#include "gui/controls/Dialog.h"

#include "gui/components/ComponentCopy.h"
#include "gui/core/GUIComponentDisplayer.h"

namespace GUI {

GUIDialog::GUIDialog(const std::string& caption) : AbstractDialog<GUIComponent>(caption) {
  ModifyEdge(EdgeRaised, 0);
  // The edge changed after the base constructor had computed the client rectangle, so it is
  // computed again.
  RecalcClientRect();
}

Korvo::ICloneAble* GUIDialog::Clone() {
  auto* copy = new GUIDialog();
  CopySkinnedState(*this, *copy);
  copy->SetClassName(kFactoryName);
  return copy;
}

void GUIDialog::DisplayOnPage(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) {
  KRenderer* renderer = displayer ? displayer->GetRenderer() : nullptr;
  if (!renderer) return;
  Qor::Rect bar;
  if (GetCaptionRect(&bar)) {
    renderer->SetBlendPreset(BlendPreset::VertexColour);
    const std::uint32_t left = GetColour(ColourActiveCaption);
    const std::uint32_t right = GetColour(ColourGradientActiveCaption);
    displayer->FillRect(x + bar.left, y + bar.top, bar.right - bar.left, bar.bottom - bar.top, left, right, left,
                        right);
  }
  renderer->SetBlendPreset(BlendPreset::AlphaTested);
  const std::string caption = GetCaption();
  // Without a caption bar GetCaptionRect has set bar to an empty rectangle, and the caption is
  // drawn with that.
  displayer->DrawText(GetFont(), x, y, caption.c_str(), 15, GetColour(ColourCaptionText), &bar);
  GUIComponent::DisplayOnPage(displayer, x, y);
}

}  // namespace GUI
