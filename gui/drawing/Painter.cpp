/*
 * Turns GUI drawing calls into quads, lines, sections and text for the renderer. The drawing
 * operations check renderer_ first; RenderSection and RenderLine use it unchecked and rely on
 * their callers. Rectangles, lines and stretched sections are converted through units_, while
 * tiling, thin borders and scaled text hand their pixels straight on. DrawEdges chooses between a
 * skin, put together from eight sections, and a bevel, built from FillRect strips in the colours
 * of theme_. Text is aligned as one line or broken into several, and each line then goes to the
 * renderer by itself.
 */
#include "gui/drawing/Painter.h"

#include <string>
#include <vector>

#include "gui/drawing/TextLayout.h"

namespace GUI {

namespace {

// Several lines of text are laid out as blocks of this height, whatever the font.
constexpr std::int32_t kLineBlockHeight = 20;
constexpr std::uint32_t kShadowColour = 0xFF000000;

// Rounds toward zero: 22.5 gives 22 and -2.5 gives -2.
std::int32_t Trunc(float value) { return static_cast<std::int32_t>(value); }

// A copy of the section cut to width by height of its own (unrotated) size, showing its
// top-left part.
Korvo::SectionData Crop(const Korvo::SectionData& section, std::int32_t width, std::int32_t height) {
  // Works on a copy, so the caller's section keeps its full size for the next piece.
  Korvo::SectionData piece = section;
  piece.width = width;
  piece.height = height;
  const KTexture* texture = section.texture;
  // The texture coordinates have to follow the new size; with the old ones the whole image would
  // be squeezed into the smaller piece.
  piece.UpdateTexCoords(texture ? static_cast<int>(texture->textureWidth) : 0,
                        texture ? static_cast<int>(texture->textureHeight) : 0);
  return piece;
}

// Crops to a displayed width or height.
Korvo::SectionData CropDisplayWidth(const Korvo::SectionData& section, std::int32_t width) {
  // With a quarter turn the displayed width runs along the section's own height. A section of 10
  // by 30 is then shown 30 wide, and cropping that to 12 makes it 10 by 12 in its own size.
  return section.IsQuarterTurn() ? Crop(section, section.width, width) : Crop(section, width, section.height);
}

Korvo::SectionData CropDisplayHeight(const Korvo::SectionData& section, std::int32_t height) {
  // The reverse of CropDisplayWidth: turned, the displayed height is the section's own width.
  return section.IsQuarterTurn() ? Crop(section, height, section.height) : Crop(section, section.width, height);
}

// Places each line of a block in rect by the text flags: draw(x, y, line). scale 1 is
// the unscaled layout; advance is the step from one line to the next.
template <class Draw>
void EachLine(Interface::IFont* font, const std::vector<std::string>& lines, std::int32_t flags,
              const Qor::Rect& r, float scale, std::int32_t advance, Draw draw) {
  const std::int32_t block = kLineBlockHeight * static_cast<std::int32_t>(lines.size());
  std::int32_t y = r.top;
  const std::int32_t row = flags & TextRowMask;
  if (row == TextMiddle) {
    // At scale 1, two lines in a rectangle from 0 to 100 make a block of 40 and start at (100 -
    // 40) / 2 = 30. A block taller than the rectangle gives a negative offset and starts above its
    // top.
    y = r.top + Trunc(static_cast<float>((r.bottom - block - r.top) / 2) * scale);
  } else if (row == TextBottom) {
    y = Trunc(static_cast<float>(r.bottom) - static_cast<float>(block) * scale);
  }
  const std::int32_t column = flags & TextColumnMask;
  for (const std::string& line : lines) {
    // Each line is measured by itself, so centred or right-aligned lines of different widths start
    // at different x.
    const std::int32_t w = font->TextWidth(line.c_str());
    std::int32_t x = r.left;
    if (column == TextCentre) {
      x = r.left + Trunc(static_cast<float>((r.right - w - r.left) / 2) * scale);
    } else if (column == TextRight) {
      x = Trunc(static_cast<float>(r.right) - static_cast<float>(w) * scale);
    }
    draw(x, y, line.c_str());
    // An empty line also takes a full step, which keeps blank lines visible as gaps.
    y += advance;
  }
}

}  // namespace

void Painter::FillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       std::uint32_t colour1, std::uint32_t colour2, std::uint32_t colour3, std::uint32_t colour4) {
  if (!renderer_) return;
  units_.VirtualRectToScreen(&x, &y, &width, &height);
  // No texture may stay bound from an earlier draw, or it would show in the plain colour.
  renderer_->SetTexture(0, nullptr);
  renderer_->RenderQuad2d(x, y, width, height, colour1, colour2, colour3, colour4, 0.0f);
}

void Painter::DrawRect(Qor::Point position, Qor::Point size, std::uint32_t colour) {
  if (!renderer_) return;
  renderer_->SetTexture(0, nullptr);
  const Qor::Point from = units_.VirtualToScreen(position);
  // The far corner is converted, not the size, so that the outline ends where a filled rectangle
  // of the same units ends. From 2 to 3, position 1 and size 1 give corners 1 and 3, an extent of
  // 2.
  const Qor::Point to = units_.VirtualToScreen(Qor::Point{position.x + size.x, position.y + size.y});
  const int corner[2] = {from.x, from.y};
  const int extent[2] = {to.x - from.x, to.y - from.y};
  renderer_->RenderRect2d(corner, extent, colour, 0.0f);
}

void Painter::DrawLine(Qor::Point from, Qor::Point to, std::uint32_t colour) {
  if (!renderer_) return;
  renderer_->SetTexture(0, nullptr);
  const Qor::Point a = units_.VirtualToScreen(from);
  const Qor::Point b = units_.VirtualToScreen(to);
  const int p1[2] = {a.x, a.y};
  const int p2[2] = {b.x, b.y};
  renderer_->RenderLine2d(p1, p2, colour, 0, 0.0f);
}

void Painter::SetViewportRect(const Viewport& viewport) {
  if (!renderer_) return;
  // The conversion works on signed values, so the viewport's unsigned fields pass through signed
  // locals and back.
  std::int32_t x = static_cast<std::int32_t>(viewport.x);
  std::int32_t y = static_cast<std::int32_t>(viewport.y);
  std::int32_t width = static_cast<std::int32_t>(viewport.width);
  std::int32_t height = static_cast<std::int32_t>(viewport.height);
  units_.VirtualRectToScreen(&x, &y, &width, &height);
  // Starting from a copy carries the fields other than position and size over unchanged.
  Viewport converted = viewport;
  converted.x = static_cast<std::uint32_t>(x);
  converted.y = static_cast<std::uint32_t>(y);
  converted.width = static_cast<std::uint32_t>(width);
  converted.height = static_cast<std::uint32_t>(height);
  renderer_->SetViewport(&converted);
}

void Painter::DrawSection(std::int32_t x, std::int32_t y, const Korvo::SectionData& section, std::uint32_t colour,
                          std::int32_t width, std::int32_t height, std::int32_t flags) {
  if (!renderer_) return;
  // Without virtual units the placeholders for width, height and flags go to the renderer as they
  // are.
  if (!units_.IsVirtual()) {
    renderer_->RenderTextureSectionColour2d(x, y, &section, colour, width, height, flags, 0.0f);
    return;
  }
  // The placeholder has to become a real size before the far corner is computed, since it is a
  // marker and not a length. The flags are not scaled and can keep theirs.
  const std::int32_t w = width == KRenderer::FromSection ? section.width : width;
  const std::int32_t h = height == KRenderer::FromSection ? section.height : height;
  const Qor::Point from = units_.VirtualToScreen(Qor::Point{x, y});
  const Qor::Point to = units_.VirtualToScreen(Qor::Point{x + w, y + h});
  renderer_->RenderTextureSectionColour2d(from.x, from.y, &section, colour, to.x - from.x, to.y - from.y, flags,
                                          0.0f);
}

void Painter::RenderSection(std::int32_t x, std::int32_t y, const Korvo::SectionData& section,
                            std::uint32_t colour) {
  // Draws at the section's own size with no unit conversion. The tiling methods check renderer_
  // before they come here.
  renderer_->RenderTextureSectionColour2d(x, y, &section, colour, KRenderer::FromSection, KRenderer::FromSection,
                                          KRenderer::FromSection, 0.0f);
}

void Painter::TileSection(std::int32_t x, std::int32_t y, const Qor::Rect& rect, std::uint32_t colour,
                          const Korvo::SectionData& section) {
  const std::int32_t w = section.width;
  const std::int32_t h = section.height;
  // The section's size is a divisor below, so zero has to be turned away here.
  if (!renderer_ || w <= 0 || h <= 0) return;
  // A 100 by 50 rect with a 32 by 32 section gives 3 columns with 4 left over and 1 row with 18
  // left over: three whole pieces, one of 4 by 32, three of 32 by 18 and a corner of 4 by 18. A
  // rect whose right is below its left, or bottom below its top, has no positive counts or rests
  // in that direction and draws nothing.
  const std::int32_t columns = (rect.right - rect.left) / w;
  const std::int32_t rows = (rect.bottom - rect.top) / h;
  const std::int32_t restW = (rect.right - rect.left) % w;
  const std::int32_t restH = (rect.bottom - rect.top) % h;
  const std::int32_t left = x + rect.left;
  const std::int32_t top = y + rect.top;
  for (std::int32_t row = 0; row < rows; ++row) {
    for (std::int32_t column = 0; column < columns; ++column) RenderSection(left + column * w, top + row * h, section, colour);
    if (restW > 0) RenderSection(left + columns * w, top + row * h, Crop(section, restW, h), colour);
  }
  // What follows is the bottom strip, needed only when the height is not a multiple of the
  // section's.
  if (restH <= 0) return;
  for (std::int32_t column = 0; column < columns; ++column)
    RenderSection(left + column * w, top + rows * h, Crop(section, w, restH), colour);
  if (restW > 0) RenderSection(left + columns * w, top + rows * h, Crop(section, restW, restH), colour);
}

void Painter::TileHorizontal(std::int32_t x, std::int32_t y, std::int32_t length, const Korvo::SectionData& section,
                             std::uint32_t colour) {
  const std::int32_t step = section.DisplayWidth();
  // A step of zero would never use up the length, and the loop would not end.
  if (!renderer_ || step <= 0) return;
  // Length 70 with step 32 draws whole pieces at x and x + 32 and a piece of 6 at x + 64. A length
  // of zero or less draws nothing.
  for (; length > 0; x += step, length -= step) {
    if (length < step) {
      RenderSection(x, y, CropDisplayWidth(section, length), colour);
      return;
    }
    RenderSection(x, y, section, colour);
  }
}

void Painter::TileVertical(std::int32_t x, std::int32_t y, std::int32_t length, const Korvo::SectionData& section,
                           std::uint32_t colour) {
  // The displayed height is the step, so a section with a quarter turn advances by its own width.
  // The rest works as in TileHorizontal, downwards.
  const std::int32_t step = section.DisplayHeight();
  if (!renderer_ || step <= 0) return;
  for (; length > 0; y += step, length -= step) {
    if (length < step) {
      RenderSection(x, y, CropDisplayHeight(section, length), colour);
      return;
    }
    RenderSection(x, y, section, colour);
  }
}

void Painter::DrawEdges(const Component* component, std::uint32_t edge, const Qor::Rect& rect, bool skinned) {
  if (!renderer_ || !component) return;
  // Set before the style is chosen, so skins, bevels and thin frames start from the same blending.
  renderer_->SetBlendPreset(BlendPreset::AlphaBlendTested);
  auto hasSkin = [&](int first) {
    // The first piece of a set speaks for all eight: if it is absent or has no width the bevel is
    // drawn, even if other pieces exist.
    const Korvo::SectionData* piece = component->SkinSection(first);
    return skinned && piece && piece->DisplayWidth() > 0;
  };
  // Matters only to skins; bevels and thin frames ignore it.
  const bool tiled = (edge & EdgeTiledSides) != 0;
  if (edge & EdgeRaised) {
    if (hasSkin(0)) {
      DrawSkin(component, 0, rect, tiled);
    } else {
      DrawBevel(rect, true);
    }
  } else if (edge & EdgeSunken) {
    if (hasSkin(kSunkenEdgeFirst)) {
      DrawSkin(component, kSunkenEdgeFirst, rect, tiled);
    } else {
      DrawBevel(rect, false);
    }
  } else if (edge & EdgeThin) {
    const std::uint32_t colour = component->GetColour(Colour3dDarkShadow);
    const std::int32_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    const std::int32_t w = r - l, h = b - t;
    FillRect(l, t, w, 1, colour);
    // The side strips leave out the top and bottom rows, so no corner pixel is painted twice. A 10
    // by 6 rect gets two rows of 10 and two columns of 4.
    FillRect(l, t + 1, 1, h - 2, colour);
    FillRect(r - 1, t + 1, 1, h - 2, colour);
    FillRect(l, b - 1, w, 1, colour);
  }
}

void Painter::DrawSkin(const Component* component, int first, const Qor::Rect& rect, bool tiled) {
  // An absent piece keeps its default SectionData, so the layout below needs no null checks. The
  // order of the references is the order in which a component must hold its edge sections, counted
  // from first.
  Korvo::SectionData p[kEdgePieceCount];
  for (int i = 0; i < kEdgePieceCount; ++i)
    if (const Korvo::SectionData* piece = component->SkinSection(first + i)) p[i] = *piece;
  const Korvo::SectionData &topLeft = p[0], &top = p[1], &topRight = p[2], &left = p[3], &right = p[4],
                           &bottomLeft = p[5], &bottom = p[6], &bottomRight = p[7];
  const std::uint32_t colour = component->GetColour(ColourNonClient);
  const std::int32_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;

  DrawSection(l, t, topLeft, colour);
  DrawSection(r - topRight.DisplayWidth(), t, topRight, colour);
  DrawSection(l, b - bottomLeft.height, bottomLeft, colour);
  DrawSection(r - bottomRight.DisplayWidth(), b - bottomRight.DisplayHeight(), bottomRight, colour);

  // The room between the two corners: a rect 100 wide with corners of 8 leaves 84.
  const std::int32_t across = r - l - topLeft.DisplayWidth() - topRight.DisplayWidth();
  const std::int32_t acrossBottom = tiled ? across : r - l - bottomLeft.DisplayWidth() - bottomRight.DisplayWidth();
  // Takes the top edge's height off twice, so a skin fits when its top and bottom edges are
  // equally high. With a height of 60 and edges of 8 the sides are 44 long.
  const std::int32_t down = b - t - 2 * top.DisplayHeight();
  const std::int32_t sideTop = t + topLeft.DisplayHeight();
  const std::int32_t topX = l + topLeft.DisplayWidth();
  const std::int32_t bottomY = b - bottom.DisplayHeight();
  const std::int32_t rightX = r - right.DisplayWidth();
  if (tiled) {
    TileHorizontal(topX, t, across, top, colour);
    TileHorizontal(topX, bottomY, acrossBottom, bottom, colour);
    TileVertical(l, sideTop, down, left, colour);
    TileVertical(rightX, sideTop, down, right, colour);
  } else {
    // Only the length along the side is stretched; FromSection keeps the piece's own thickness.
    DrawSection(topX, t, top, colour, across, KRenderer::FromSection);
    DrawSection(topX, bottomY, bottom, colour, acrossBottom, KRenderer::FromSection);
    DrawSection(l, sideTop, left, colour, KRenderer::FromSection, down);
    DrawSection(rightX, sideTop, right, colour, KRenderer::FromSection, down);
  }
}

void Painter::DrawBevel(const Qor::Rect& rect, bool raised) {
  // A bevel is two nested one-pixel frames, each with one colour for top and left and another for
  // bottom and right. Raised puts the light colours at the top left and the shadows at the bottom
  // right; sunken turns this round. The colours come from theme_, not from the component.
  const std::uint32_t outerTopLeft = theme_[raised ? Colour3dLight : Colour3dDarkShadow];
  const std::uint32_t innerTopLeft = theme_[raised ? ColourButtonHighlight : ColourButtonShadow];
  const std::uint32_t innerBottomRight = theme_[raised ? ColourButtonShadow : Colour3dLight];
  const std::uint32_t outerBottomRight = theme_[raised ? Colour3dDarkShadow : ColourButtonHighlight];
  const std::int32_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  const std::int32_t w = r - l, h = b - t;
  FillRect(l, t, w - 1, 1, outerTopLeft);
  FillRect(l, t, 1, h - 1, outerTopLeft);
  FillRect(l + 1, t + 1, w - 2, 1, innerTopLeft);
  FillRect(l + 1, t + 1, 1, h - 2, innerTopLeft);
  // This strip and the next reach one pixel into the outer frame: in a 10 by 10 rect at 0 this one
  // covers rows 2 to 9, and row 9 belongs to the outer frame. The outer strips paint over that
  // pixel, so they have to come last.
  FillRect(r - 2, t + 2, 1, h - 2, innerBottomRight);
  FillRect(l + 2, b - 2, w - 2, 1, innerBottomRight);
  FillRect(r - 1, t + 1, 1, h - 1, outerBottomRight);
  FillRect(l + 1, b - 1, w - 1, 1, outerBottomRight);
}

void Painter::DrawThinBorder(const Component* component, std::int32_t x, std::int32_t y, const Qor::Rect& rect) {
  if (!renderer_ || !component || (component->Edge() & EdgeNoThinBorder)) return;
  const std::uint32_t colour = component->GetColour(1);
  // The shift moves only the corner; the size comes from rect alone.
  const std::int32_t l = x + rect.left, t = y + rect.top;
  const std::int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
  renderer_->SetTexture(0, nullptr);
  renderer_->RenderQuad2d(l, t, 1, h, colour, 0, 0, 0, 0.0f);
  renderer_->RenderQuad2d(l, t, w, 1, colour, 0, 0, 0, 0.0f);
  renderer_->RenderQuad2d(l + w - 1, t, 1, h, colour, 0, 0, 0, 0.0f);
  renderer_->RenderQuad2d(l, t + h - 1, w, 1, colour, 0, 0, 0, 0.0f);
}

void Painter::RenderLine(KFont* font, std::int32_t x, std::int32_t y, const char* text, std::uint32_t colour) {
  if (!units_.IsVirtual()) {
    renderer_->RenderText(font, x, y, text, colour, 0.0f);
    return;
  }
  // Only the position is truncated to whole pixels. The glyphs are scaled by the exact ratio of
  // each axis, so a screen of 1600 by 1200 over 800 by 600 units draws them at 2.0. IsVirtual has
  // already ruled out zero divisors.
  const Qor::Point at = units_.VirtualToScreen(Qor::Point{x, y});
  const float scaleX = static_cast<float>(units_.screenWidth) / static_cast<float>(units_.virtualWidth);
  const float scaleY = static_cast<float>(units_.screenHeight) / static_cast<float>(units_.virtualHeight);
  renderer_->RenderTextScaled(font, at.x, at.y, text, scaleX, scaleY, colour, 0, 0, 0, 0.0f);
}

void Painter::DrawText(KFont* font, std::int32_t x, std::int32_t y, const char* text, std::int32_t flags,
                       std::uint32_t colour, const Qor::Rect* rect) {
  if (!renderer_ || !font || !text) return;
  const Qor::Rect area = rect ? *rect : textArea_;
  renderer_->SetBlendPreset(BlendPreset::AlphaBlendTested);
  auto draw = [&](std::int32_t atX, std::int32_t atY, const char* line) {
    // The shadow goes first so that the text covers it. Its offset is one GUI unit, which is two
    // pixels when the screen is twice the virtual size.
    if (flags & TextShadow) RenderLine(font, atX + 1, atY + 1, line, kShadowColour);
    RenderLine(font, atX, atY, line, colour);
  };
  if (!(flags & TextMultiLine)) {
    // The aligned point already contains the rectangle's left and top, so x and y act as a further
    // shift. A line break in the text is not acted on here.
    const Qor::Point at = AlignText(font, text, flags, area);
    draw(x + at.x, y + at.y, text);
    return;
  }
  const std::vector<std::string> lines = (flags & TextWordWrap) ? WrapText(font, text, area) : SplitLines(text);
  std::int32_t advance = font->TextHeight(nullptr);
  if (units_.IsVirtual()) advance *= units_.screenHeight / units_.virtualHeight;
  EachLine(font, lines, flags, area, 1.0f, advance,
           [&](std::int32_t atX, std::int32_t atY, const char* line) { draw(x + atX, y + atY, line); });
}

void Painter::DrawTextScaled(KFont* font, std::int32_t x, std::int32_t y, const char* text, std::int32_t flags,
                             std::uint32_t colour, const Qor::Rect* rect, float scale) {
  if (!renderer_ || !font || !text) return;
  const Qor::Rect area = rect ? *rect : textArea_;
  renderer_->SetBlendPreset(BlendPreset::AlphaBlendTested);
  auto draw = [&](std::int32_t atX, std::int32_t atY, const char* line) {
    renderer_->RenderTextScaled(font, atX, atY, line, scale, scale, colour, 0, 0, 0, 0.0f);
  };
  if (!(flags & TextMultiLine)) {
    const Qor::Point at = AlignText(font, text, flags, area);
    draw(x + at.x, y + at.y, text);
    return;
  }
  // A font height of 15 at scale 1.5 gives 22.5, cut to a step of 22, so the lines sit on whole
  // pixels.
  const std::int32_t advance = Trunc(static_cast<float>(font->TextHeight(nullptr)) * scale);
  EachLine(font, WrapText(font, text, area), flags, area, scale, advance,
           [&](std::int32_t atX, std::int32_t atY, const char* line) { draw(x + atX, y + atY, line); });
}

}  // namespace GUI
