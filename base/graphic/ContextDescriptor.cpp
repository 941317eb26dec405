/*
 * Manages a drawing view over an image's pixels: it keeps depth, clip rectangle and a table of
 * depth-specific routines in step, and draws through that table. Creating, attaching or converting
 * pixels refills the table, so this has to happen before any drawing. The public calls check and
 * clip their arguments first, because the table's routines trust the coordinates they get. Colours
 * arrive as RGB and pass through MapColor, while the raw, direct and keyed line calls take native
 * values. Rectangle copies are cut by ClipBlit, which the blending entries share, and then run row
 * by row.
 */
#include "base/graphic/ContextDescriptor.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "base/graphic/Image.h"
#include "base/graphic/ViewPixels.h"
#include "base/log/DebugLog.h"

namespace Qor::Graphic {

using namespace ViewPixels;

namespace ViewPixels {

namespace {

// Cuts the rectangle (x, y, width, height) to the box; the other side's position follows
// each shift. False when nothing of it is inside.
bool ClipSide(const Box& box, std::int64_t& x, std::int64_t& y, std::int64_t& width, std::int64_t& height,
              std::int64_t& otherX, std::int64_t& otherY) {
  // The box's right and bottom edges are inside it, while x + width is the first column after the
  // rectangle; hence the different comparisons.
  if (box.right < x || box.bottom < y || box.left >= x + width || box.top >= y + height) return false;
  // With left edge 0, x = -3, width 10 and otherX = 20, three columns are lost: width becomes 7,
  // otherX 23 and x 0.
  if (x < box.left) {
    width -= box.left - x;
    otherX += box.left - x;
    x = box.left;
  }
  if (y < box.top) {
    height -= box.top - y;
    otherY += box.top - y;
    y = box.top;
  }
  width = std::min(width, box.right - x + 1);
  height = std::min(height, box.bottom - y + 1);
  return true;
}

}  // namespace

// Cuts to the source box first and then to the target box, moving both positions together so that
// each pixel keeps its partner. The second cut only shrinks the rectangle, so the source side
// stays inside its box. The 64-bit values keep sums of extreme positions and sizes from
// overflowing.
bool ClipBlit(const Box& source, const Box& target, std::int64_t srcX, std::int64_t srcY, std::int64_t width,
              std::int64_t height, std::int64_t dstX, std::int64_t dstY, Blit& out) {
  if (width <= 0 || height <= 0) return false;
  if (!ClipSide(source, srcX, srcY, width, height, dstX, dstY)) return false;
  if (!ClipSide(target, dstX, dstY, width, height, srcX, srcY)) return false;
  // A crossed box can pass ClipSide and leave a negative size: edges 5 and 3 with x = 0 and width
  // 10 give width -1. This test turns such an empty clip into a refusal.
  if (width <= 0 || height <= 0) return false;
  // The narrowing is harmless because the positions now lie within the boxes.
  out = {static_cast<int>(srcX), static_cast<int>(srcY), static_cast<int>(dstX),
         static_cast<int>(dstY), static_cast<int>(width), static_cast<int>(height)};
  return true;
}

}  // namespace ViewPixels

namespace {

// ---- Primitives per depth.

template <int D>
void PutPixelRawAt(ContextDescriptor& view, int x, int y, std::uint32_t native) {
  Store<D>(view, x, y, native);
}

template <int D>
std::uint32_t GetPixelRGBAt(const ContextDescriptor& view, int x, int y) {
  const std::uint32_t v = Load<D>(view, x, y);
  // Up to depth 8 the stored value is a palette index, so the colour depends on the view's current
  // palette.
  if constexpr (D <= 8) return view.GetPalette().ColorRGB(static_cast<int>(v));
  if constexpr (D == 15) return Pixels::RGBof555(v);
  if constexpr (D == 16) return Pixels::RGBof565(v);
  if constexpr (D == 24) return v;
  // The top byte is returned as stored, so a caller comparing plain RGB values has to mask it off.
  if constexpr (D == 32) return v;
}

// Spans at depths 8 and above: byte fills, 16- and 32-bit stores, and a pattern of
// twelve bytes per step at depth 24.
template <int D>
void FillSpan(std::uint8_t* p, int count, std::uint32_t v) {
  if constexpr (D == 8) {
    std::memset(p, static_cast<int>(v & 0xFF), static_cast<std::size_t>(count));
  } else if constexpr (D == 24) {
    // Twelve bytes hold four whole pixels. A span of 10 pixels takes two pattern copies and then
    // two single stores, so nothing is written past its end.
    std::uint8_t pattern[12];
    for (int i = 0; i < 4; ++i) Pixels::Store24(pattern + 3 * i, v);
    int i = 0;
    for (; i + 4 <= count; i += 4) std::memcpy(p + 3 * i, pattern, 12);
    for (; i < count; ++i) Pixels::Store24(p + 3 * i, v);
  } else {
    for (int i = 0; i < count; ++i) StoreAt<D>(p + i * kBytes<D>, v);
  }
}

// Packed depths: the end pixels that share a byte with pixels outside the span go
// one by one; the whole bytes between them are filled with the index in every slot.
template <int D>
void FillPacked(ContextDescriptor& view, int x1, int x2, int y, std::uint32_t index) {
  constexpr int kPerByte = 8 / D;
  int x = x1;
  // At depth 1 a span from 3 to 20 stores pixels 3 to 7 here and 20 down to 16 in the next loop,
  // leaving 8 to 15 as one whole byte.
  for (; x <= x2 && x % kPerByte != 0; ++x) Store<D>(view, x, y, index);
  int last = x2;
  // The loop stops at x, so a span that lies within one byte isn't written twice.
  for (; last >= x && (last + 1) % kPerByte != 0; --last) Store<D>(view, last, y, index);
  if (x > last) return;
  std::uint8_t fill = 0;
  // Repeats the index through the byte: at depth 4, index 10 becomes 0xAA. The mask keeps stray
  // high bits out of the neighbouring slots.
  for (int slot = 0; slot < kPerByte; ++slot) fill = static_cast<std::uint8_t>((fill << D) | (index & ((1 << D) - 1)));
  std::memset(view.RowPointer(y) + x / kPerByte, fill, static_cast<std::size_t>((last + 1 - x) / kPerByte));
}

template <int D>
void HLineAt(ContextDescriptor& view, int x1, int x2, int y, std::uint32_t rgb) {
  // The colour is mapped once for the line, which at palette depths saves a search per pixel.
  const std::uint32_t native = view.MapColor(rgb);
  if constexpr (D < 8) {
    FillPacked<D>(view, x1, x2, y, native);
  } else {
    FillSpan<D>(view.RowPointer(y) + std::intptr_t{x1} * kBytes<D>, x2 - x1 + 1, native);
  }
}

// Copies of one row; `dst` has the same depth. Packed depths go pixel by pixel, right
// to left when the run moves right within its own row.
template <int D>
void CopyLineAt(const ContextDescriptor& view, int srcX, int srcY, int count, int dstX, int dstY,
                ContextDescriptor& dst) {
  if constexpr (D < 8) {
    const Blit b{srcX, srcY, dstX, dstY, count, 1};
    ForEachPixel(b, &view == &dst, [&](int sx, int sy, int dx, int dy) { Store<D>(dst, dx, dy, Load<D>(view, sx, sy)); });
  } else {
    // Source and destination may overlap within one row, which memmove allows and memcpy does not.
    std::memmove(dst.RowPointer(dstY) + std::intptr_t{dstX} * kBytes<D>,
                 view.RowPointer(srcY) + std::intptr_t{srcX} * kBytes<D>,
                 static_cast<std::size_t>(count) * kBytes<D>);
  }
}

// The key is a native value, compared before anything is written, and matching pixels leave the
// destination as it was. This goes pixel by pixel at every depth, since a block copy couldn't
// leave gaps.
template <int D>
void CopyLineKeyedAt(const ContextDescriptor& view, int srcX, int srcY, int count, int dstX, int dstY,
                     std::uint32_t key, ContextDescriptor& dst) {
  const Blit b{srcX, srcY, dstX, dstY, count, 1};
  ForEachPixel(b, &view == &dst, [&](int sx, int sy, int dx, int dy) {
    const std::uint32_t v = Load<D>(view, sx, sy);
    if (v != key) Store<D>(dst, dx, dy, v);
  });
}

template <int D>
void InstallPrimitives(ContextDescriptor::Operations& ops) {
  ops.putPixelRaw = PutPixelRawAt<D>;
  ops.hLine = HLineAt<D>;
  ops.getPixelRGB = GetPixelRGBAt<D>;
  ops.copyLine = CopyLineAt<D>;
  // Depth 1 has no keyed copy; the entry stays empty and CopyLineKeyed does nothing there.
  if constexpr (D != 1) ops.copyLineKeyed = CopyLineKeyedAt<D>;
}

// Native access without a table, for the direct pixel calls.
template <typename Action>
bool WithDepth(int depth, Action action) {
  // Turns the run-time depth into a compile-time constant, so one generic action is built for each
  // supported depth. For other depths the action isn't run and the result is false.
  switch (depth) {
    case 1: action(std::integral_constant<int, 1>{}); return true;
    case 4: action(std::integral_constant<int, 4>{}); return true;
    case 8: action(std::integral_constant<int, 8>{}); return true;
    case 15: action(std::integral_constant<int, 15>{}); return true;
    case 16: action(std::integral_constant<int, 16>{}); return true;
    case 24: action(std::integral_constant<int, 24>{}); return true;
    case 32: action(std::integral_constant<int, 32>{}); return true;
    default: return false;
  }
}

}  // namespace

// ---- Set-up.

ContextDescriptor::ContextDescriptor(const ImageData& source) {
  // Asking for the source's pitch gives both buffers the same row layout, which is what lets a
  // single memcpy move all rows, padding included.
  if (!CreateData(source.Width(), source.Height(), source.Format(), source.Pitch())) return;
  if (source.Data()) std::memcpy(Data(), source.Data(), static_cast<std::size_t>(Pitch()) * Height());
  GetPalette() = source.GetPalette();
}

// Goes through the image constructor, so the copy starts with a clip over its whole area and not
// with the source's clip.
ContextDescriptor::ContextDescriptor(const ContextDescriptor& source) : ContextDescriptor(static_cast<const ImageData&>(source)) {}

ContextDescriptor& ContextDescriptor::operator=(const ContextDescriptor& source) {
  ImageData::operator=(source);
  return *this;
}

// Runs once the pixels are in place. The depth must be set before SetupDepthFunctions, which
// chooses routines by it. The clip edges are inclusive, so a width of 640 gives a right edge of
// 639.
void ContextDescriptor::BecomeView() {
  depth_ = BitsPerPixel();
  invalid_ = false;
  SetupDepthFunctions();
  clipLeft_ = clipTop_ = 0;
  clipRight_ = Width() - 1;
  clipBottom_ = Height() - 1;
}

bool ContextDescriptor::CreateData(int width, int height, ImageFormat format, int pitch) {
  // Marked invalid first, so a failed creation leaves a view that refuses to draw; BecomeView
  // clears the mark on success.
  invalid_ = true;
  if (!ImageData::CreateData(width, height, format, pitch)) return false;
  BecomeView();
  return true;
}

// Pitch comes before format here, the reverse of CreateData. As there, failure leaves the view
// invalid.
bool ContextDescriptor::AttachData(int width, int height, int pitch, ImageFormat format, void* pixels) {
  invalid_ = true;
  if (!ImageData::AttachData(width, height, pitch, format, pixels)) return false;
  BecomeView();
  return true;
}

bool ContextDescriptor::ConvertSelfTo(ImageFormat format, int pitch, bool useColorKey, std::uint32_t colorKey, int x,
                                      int y, int width, int height) {
  if (!ImageData::ConvertSelfTo(format, pitch, useColorKey, colorKey, x, y, width, height)) return false;
  // Depth and table must follow the new format at once, or later calls would address the converted
  // pixels with the old pixel size. On failure neither is touched.
  depth_ = BitsPerPixel();
  SetupDepthFunctions();
  SetClipRect(clipLeft_, clipTop_, clipRight_, clipBottom_);  // a smaller result cuts the clip
  return true;
}

bool ContextDescriptor::AttachImage(Image* image, const Palette* palette) {
  if (!image) return false;
  const ImageFormat format = FormatFromDepth(image->depth);
  const std::int64_t rowBytes = image->RowBytes();
  // Checks the image's own row size against the format's and makes sure the vector holds every
  // row, since drawing relies on the dimensions and never looks at the vector's length.
  if (format == ImageFormat::None || LineBytesOf(format, image->width) != rowBytes ||
      static_cast<std::int64_t>(image->pixels.size()) < rowBytes * image->height) {
    DebugLogError("ContextDescriptor::AttachImage unusable image %dx%d depth %d", image->width, image->height,
                  image->depth);
    return false;
  }
  if (!AttachData(image->width, image->height, 0, format, image->pixels.data())) return false;
  // A palette from an earlier attachment would otherwise survive when none is passed or the depth
  // is above 8.
  GetPalette().Free();
  if (palette && depth_ <= 8) GetPalette() = *palette;
  if (!image->extraData.empty()) SetColorKey(image->ColorKeyRGB());
  return true;
}

bool ContextDescriptor::AttachPage(const PageRecord* page, const Palette* palette) {
  if (!page) return false;
  const ImageFormat format = FormatFromDepth(page->depth);
  if (!AttachData(page->width, page->height, page->pitch, format, page->pixels)) return false;
  GetPalette().Free();
  if (palette && depth_ <= 8) GetPalette() = *palette;
  const int xOffset = page->xOffset;
  const int yOffset = page->yOffset;
  const std::int64_t xBits = std::int64_t{xOffset} * BitsPerPixel();
  // The view's origin must be a pixel inside the page that starts on a byte boundary: at depth 4
  // an xOffset of 3 is 12 bits and is refused, while 4 is 16 bits, or two bytes. A refused offset
  // still returns true, so callers have to check IsValid as well.
  if ((xOffset != 0 || yOffset != 0) &&
      (xOffset < 0 || yOffset < 0 || xOffset >= page->width || yOffset >= page->height || xBits % 8 != 0)) {
    Invalidate();  // no pixel of the page lies there
    return true;
  }
  const int width = page->width - xOffset;
  const int height = page->height - yOffset;
  // Taken before the size shrinks, because the rows are still as far apart as in the full page.
  const int pitch = Pitch();
  SetSize(width, height);
  OffsetPixels(std::intptr_t{yOffset} * pitch + static_cast<std::intptr_t>(xBits / 8));
  // The page's clip is in page coordinates: a clipLeft of 10 with an xOffset of 4 becomes 6. The
  // size is already reduced, so SetClipRect cuts to the visible part.
  SetClipRect(page->clipLeft - xOffset, page->clipTop - yOffset, page->clipRight - xOffset,
              page->clipBottom - yOffset);
  // Repeated because the bytes per line depend on the width, which has just changed.
  SetupDepthFunctions();
  return true;
}

void ContextDescriptor::SetupDepthFunctions() {
  // Cleared first, so that no routine of the previous depth stays behind in an entry the new depth
  // doesn't fill.
  ops_ = Operations{};
  // Depth 15 occupies two bytes per pixel. The others round up to whole bytes: 10 pixels at depth
  // 1 need (10 + 7) / 8 = 2 bytes.
  const std::int64_t lineBytes = depth_ == 15 ? 2 * std::int64_t{Width()} : (std::int64_t{depth_} * Width() + 7) / 8;
  const bool known = WithDepth(depth_, [this](auto d) {
    InstallPrimitives<decltype(d)::value>(ops_);
  });
  ViewPixels::InstallBlending(ops_, depth_);
  if (known) SetLineBytes(static_cast<int>(lineBytes));
}

// Edges are cut to the image but not sorted. A crossed or outlying rectangle is kept as an empty
// clip, through which nothing is drawn.
void ContextDescriptor::SetClipRect(int left, int top, int right, int bottom) {
  clipLeft_ = std::max(left, 0);
  clipTop_ = std::max(top, 0);
  clipRight_ = std::min(right, Width() - 1);
  clipBottom_ = std::min(bottom, Height() - 1);
}

// ---- Pixels and lines.

std::uint32_t ContextDescriptor::MapColor(std::uint32_t rgb) const {
  switch (depth_) {
    case 1:
    case 4:
    // An empty palette has no nearest entry, so each colour maps to index 0.
    case 8: return GetPalette().Count() ? GetPalette().FindNearestColor(rgb) : 0;
    case 15: return Pixels::To555(rgb);
    case 16: return Pixels::To565(rgb);
    case 24: return rgb & 0xFFFFFF;
    default: return rgb;
  }
}

// Obeys the clip rectangle, unlike PutPixelRaw below, which checks only the image bounds.
void ContextDescriptor::PutPixel(int x, int y, std::uint32_t rgb) {
  if (IsValid() && InClip(x, y)) PutPixelRaw(x, y, MapColor(rgb));
}

// Takes a native value and skips both the clip and the validity test; it needs only pixels and a
// position inside the image.
void ContextDescriptor::PutDirectPixel(int x, int y, std::uint32_t native) {
  if (!Data() || !Contains(x, y)) return;
  if (!WithDepth(depth_, [&](auto d) { Store<decltype(d)::value>(*this, x, y, native); }))
    DebugLogF("ContextDescriptor::PutDirectPixel unsupported depth %d\n", depth_);
}

std::uint32_t ContextDescriptor::GetDirectPixel(int x, int y) const {
  if (!Data() || !Contains(x, y)) return 0;
  std::uint32_t value = 0;
  if (!WithDepth(depth_, [&](auto d) { value = Load<decltype(d)::value>(*this, x, y); }))
    DebugLogF("ContextDescriptor::GetDirectPixel unsupported depth %d\n", depth_);
  return value;
}

void ContextDescriptor::PutPixelRaw(int x, int y, std::uint32_t native) {
  if (ops_.putPixelRaw && Data() && Contains(x, y)) ops_.putPixelRaw(*this, x, y, native);
}

// Returns 0 outside the image, which can't be told apart from black.
std::uint32_t ContextDescriptor::GetPixelRGB(int x, int y) const {
  return ops_.getPixelRGB && Data() && Contains(x, y) ? ops_.getPixelRGB(*this, x, y) : 0;
}

// Both ends belong to the line, so x1 equal to x2 draws one pixel. Ends given in reverse order
// draw nothing.
void ContextDescriptor::HLine(int x1, int x2, int y, std::uint32_t rgb) {
  if (!ops_.hLine || !IsValid() || y < clipTop_ || y > clipBottom_) return;
  x1 = std::max(x1, clipLeft_);
  x2 = std::min(x2, clipRight_);
  if (x1 <= x2) ops_.hLine(*this, x1, x2, y, rgb);
}

void ContextDescriptor::FillBox(int x, int y, int width, int height, std::uint32_t rgb) {
  if (width == 0 || height <= 0) return;
  // A negative width runs the span leftwards from x.
  std::int64_t left = x;
  // Computed in 64 bits, as x + width can exceed the int range before the clip cuts it.
  std::int64_t right = std::int64_t{x} + width - 1;
  if (left > right) std::swap(left, right);
  left = std::max<std::int64_t>(left, clipLeft_);
  right = std::min<std::int64_t>(right, clipRight_);
  if (left > right) return;
  const int top = std::max(y, clipTop_);
  const int bottom = static_cast<int>(std::min<std::int64_t>(std::int64_t{y} + height - 1, clipBottom_));
  // A box wholly above or below the clip gives top greater than bottom, and the loop doesn't run.
  for (int row = top; row <= bottom; ++row) HLine(static_cast<int>(left), static_cast<int>(right), row, rgb);
}

void ContextDescriptor::CopyLine(int srcX, int srcY, int count, int dstX, int dstY, ContextDescriptor& dst) const {
  Blit b;
  // Without a conversion step, both views must already share a depth. The row is clipped as a
  // rectangle of height 1 against the image boxes.
  if (ops_.copyLine && Data() && dst.Data() && dst.depth_ == depth_ &&
      ClipBlit(ImageBox(*this), ImageBox(dst), srcX, srcY, count, 1, dstX, dstY, b))
    ops_.copyLine(*this, b.srcX, b.srcY, b.width, b.dstX, b.dstY, dst);
}

void ContextDescriptor::CopyLineKeyed(int srcX, int srcY, int count, int dstX, int dstY, std::uint32_t key,
                                      ContextDescriptor& dst) const {
  Blit b;
  if (ops_.copyLineKeyed && Data() && dst.Data() && dst.depth_ == depth_ &&
      ClipBlit(ImageBox(*this), ImageBox(dst), srcX, srcY, count, 1, dstX, dstY, b))
    ops_.copyLineKeyed(*this, b.srcX, b.srcY, b.width, b.dstX, b.dstY, key, dst);
}

// ---- Rectangle copy.

bool ContextDescriptor::MatchFormat(const ContextDescriptor& dst, bool logFailure) {
  // Converts this view, the source, and never the destination. The change is lasting: after a copy
  // into another format the source stays in that format.
  if (Format() == dst.Format()) return true;
  if (ConvertSelfTo(dst.Format())) return true;
  if (logFailure) {
    DebugLogError("CopyArea: ConvertSelfTo failed");
    DebugLogError("Format not matching  (%d != %d)", static_cast<int>(Format()), static_cast<int>(dst.Format()));
  }
  return false;
}

void ContextDescriptor::CopyArea(int srcX, int srcY, int width, int height, int dstX, int dstY,
                                 ContextDescriptor* dst) {
  ContextDescriptor& target = dst ? *dst : *this;
  // The table is tested after MatchFormat because a conversion replaces it.
  if (!MatchFormat(target, true) || !IsValid() || !target.IsValid() || !ops_.copyLine) return;
  Blit b;
  if (!ClipBlit(ClipBox(*this), ClipBox(target), srcX, srcY, width, height, dstX, dstY, b)) return;
  // Moving rows 0 to 9 down by two within one view would overwrite row 2 before it is read, so the
  // last row goes first. Overlap inside a single row is left to the line routine.
  const bool upward = &target == this && b.dstY > b.srcY;
  for (int n = 0; n < b.height; ++n) {
    const int i = upward ? b.height - 1 - n : n;
    ops_.copyLine(*this, b.srcX, b.srcY + i, b.width, b.dstX, b.dstY + i, target);
  }
}

}  // namespace Qor::Graphic
