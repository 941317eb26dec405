#pragma once
// The drawing operations of the GUI over the renderer: filled and outlined rectangles,
// lines, image sections drawn stretched or tiled, borders from skin sections or as
// bevels, and text with alignment, wrapping and shadow. Positions are GUI units and are
// converted to screen pixels unless an operation says otherwise. Nothing is drawn
// without a renderer.

#include <cstdint>

#include "base/math/Rect.h"
#include "base/plugin_border/KRenderer.h"
#include "gui/core/Component.h"
#include "gui/drawing/GuiUnits.h"

namespace GUI {

class Painter {
 public:
  virtual ~Painter() = default;

  void SetRenderer(KRenderer* renderer) { renderer_ = renderer; }
  KRenderer* GetRenderer() const { return renderer_; }
  GuiUnits& Units() { return units_; }
  const GuiUnits& Units() const { return units_; }
  // The theme: the bevels are drawn in its colours.
  Component::Colours& ThemeColours() { return theme_; }
  // Where text goes when no rectangle is given: the root's client area.
  void SetTextArea(const Qor::Rect& area) { textArea_ = area; }

  // Colours 2 to 4 given as 0 mean colour 1.
  void FillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t colour1,
                std::uint32_t colour2 = 0, std::uint32_t colour3 = 0, std::uint32_t colour4 = 0);
  void DrawRect(Qor::Point position, Qor::Point size, std::uint32_t colour);
  void DrawLine(Qor::Point from, Qor::Point to, std::uint32_t colour);
  void SetViewportRect(const Viewport& viewport);
  // -1 for width, height or flags: the section's own value.
  virtual void DrawSection(std::int32_t x, std::int32_t y, const Korvo::SectionData& section, std::uint32_t colour,
                           std::int32_t width = -1, std::int32_t height = -1, std::int32_t flags = -1);
  // Covers rect shifted by (x, y) with pieces of the section's own size from its top-left
  // corner, cropped at the right and bottom; in pixels.
  void TileSection(std::int32_t x, std::int32_t y, const Qor::Rect& rect, std::uint32_t colour,
                   const Korvo::SectionData& section);
  // A row (column) of whole sections, the last one cropped to the rest; in pixels.
  void TileHorizontal(std::int32_t x, std::int32_t y, std::int32_t length, const Korvo::SectionData& section,
                      std::uint32_t colour);
  void TileVertical(std::int32_t x, std::int32_t y, std::int32_t length, const Korvo::SectionData& section,
                    std::uint32_t colour);

  // The border of component by edge style: raised wins over sunken, sunken over thin;
  // skinned draws the component's edge sections where it has them, else a bevel.
  virtual void DrawEdges(const Component* component, std::uint32_t edge, const Qor::Rect& rect, bool skinned);
  // A 1-pixel frame of rect shifted by (x, y) in the component's colour 1, in pixels;
  // nothing with the edge bit EdgeNoThinBorder.
  virtual void DrawThinBorder(const Component* component, std::int32_t x, std::int32_t y, const Qor::Rect& rect);
  // Text at (x, y) laid out in rect (null: the text area) by the text flags.
  virtual void DrawText(KFont* font, std::int32_t x, std::int32_t y, const char* text, std::int32_t flags,
                        std::uint32_t colour, const Qor::Rect* rect);
  // As DrawText, scaled, without shadow and in pixels; several lines are always wrapped.
  virtual void DrawTextScaled(KFont* font, std::int32_t x, std::int32_t y, const char* text, std::int32_t flags,
                              std::uint32_t colour, const Qor::Rect* rect, float scale);

 private:
  void RenderSection(std::int32_t x, std::int32_t y, const Korvo::SectionData& section, std::uint32_t colour);
  void DrawSkin(const Component* component, int first, const Qor::Rect& rect, bool tiled);
  void DrawBevel(const Qor::Rect& rect, bool raised);
  void RenderLine(KFont* font, std::int32_t x, std::int32_t y, const char* text, std::uint32_t colour);

  KRenderer* renderer_ = nullptr;
  GuiUnits units_;
  Component::Colours theme_{};
  Qor::Rect textArea_;
};

}  // namespace GUI
