/*
 * Clones the progress bar and draws its filled part when the owner calls DrawBar. The width comes
 * from position and maximum, and the bar section decides between a plain quad and tiling.
 */
#include "gui/components/ProgressBar.h"

#include "gui/components/ComponentCopy.h"
#include "gui/drawing/Painter.h"

namespace GUI {

Korvo::ICloneAble* GUIProgressBar::Clone() {
  auto* copy = new GUIProgressBar();
  CopySkinnedState(*this, *copy);
  // The maximum goes first: position 150 of 200 would otherwise be cut to the default maximum of
  // 100.
  copy->SetMaximum(Maximum());
  copy->SetPosition(Position());
  copy->bar_ = bar_;
  copy->SetClassName(kFactoryName);
  return copy;
}

void GUIProgressBar::DropRendererResources() {
  GUIComponent::DropRendererResources();
  bar_ = Korvo::SectionData();
}

void GUIProgressBar::DrawBar(KRenderer* renderer, std::int32_t x, std::int32_t y) const {
  if (!renderer) return;
  renderer->SetBlendPreset(BlendPreset::AlphaBlendTested);
  // A client width of 200 at position 25 of 100 gives 50 pixels.
  const std::int32_t filled = FilledWidth();
  if (filled <= 0) return;
  const std::uint32_t colour = GetColour(ColourButtonFace);
  if (bar_.width <= 0) {
    // With no texture bound, the quad shows the plain colour.
    renderer->SetTexture(0, nullptr);
    renderer->RenderQuad2d(x, y, filled, ClientHeight(), colour, 0, 0, 0, 0.0f);
    return;
  }
  Painter painter;
  painter.SetRenderer(renderer);
  painter.TileHorizontal(x, y, filled, bar_, colour);
}

}  // namespace GUI
