/*
 * Draws boxes and single pixels straight into a page's memory and keeps the page's geometry. HLine
 * and PutPixel add the offsets, clip, and then write in the way the depth needs; HLine hands each
 * clipped row to FillSpan, which uses PutPixel for pixels that do not fill a whole byte. A derived
 * page calls SetGeometry and sets the pixel pointer before anything can be drawn, and
 * ClearGeometry when its memory goes.
 */
#include "renderer_d3d9/gdi/GFXPage.h"

#include <algorithm>
#include <cstring>

#include "base/io/LittleEndian.h"
#include "base/log/DebugLog.h"

namespace Qor::Graphic {

namespace {

using Qor::LittleEndian::Store16;
using Qor::LittleEndian::Store24;
using Qor::LittleEndian::Store32;

}  // namespace

bool GFXPage::IsSupportedDepth(int depth) {
  switch (depth) {
    case 1: case 4: case 8: case 15: case 16: case 24: case 32:
      return true;
    default:
      return false;
  }
}

std::int32_t GFXPage::PitchOf(std::int32_t width, int depth) {
  if (!IsSupportedDepth(depth) || width < 0) return 0;
  // The row is rounded up to whole bytes, then to a multiple of 4: 10 pixels at depth 24 are 240
  // bits, 30 bytes, and so a pitch of 32.
  const std::int64_t bits = std::int64_t{width} * (depth == 15 ? 16 : depth);
  const std::int64_t bytes = (bits + 7) / 8;
  return static_cast<std::int32_t>((bytes + 3) / 4 * 4);
}

void GFXPage::SetGeometry(std::uint32_t pageWidth, std::uint32_t pageHeight, int pageDepth) {
  depth = static_cast<std::uint8_t>(pageDepth == 16 ? 15 : pageDepth);
  width = pageWidth;
  height = pageHeight;
  pitch = PitchOf(static_cast<std::int32_t>(pageWidth), depth);
  clipLeft = 0;
  clipTop = 0;
  // The right and bottom clip edges are inclusive: a width of 256 gives 255, and a width of 0
  // gives -1, which no pixel passes.
  clipRight = static_cast<std::int32_t>(pageWidth) - 1;
  clipBottom = static_cast<std::int32_t>(pageHeight) - 1;
}

// Only forgets the pixel pointer; freeing the memory is the caller's part. The offsets and the GDI
// handles stay as they are.
void GFXPage::ClearGeometry() {
  depth = 0;
  width = height = 0;
  pitch = 0;
  clipLeft = clipTop = clipRight = clipBottom = 0;
  pixels = nullptr;
  owner = nullptr;
}

PageRecord GFXPage::Record() const {
  PageRecord record;
  // The record shares the page's pixels, so it must not be used after the page has released them.
  record.pixels = pixels;
  record.xOffset = xOffset;
  record.yOffset = yOffset;
  record.depth = depth;
  record.width = static_cast<std::int32_t>(width);
  record.height = static_cast<std::int32_t>(height);
  record.pitch = pitch;
  record.clipLeft = clipLeft;
  record.clipTop = clipTop;
  record.clipRight = clipRight;
  record.clipBottom = clipBottom;
  return record;
}

void GFXPage::PutPixel(int x, int y, std::uint32_t colour, bool absolute) {
  if (!absolute) {
    x += xOffset;
    y += yOffset;
  }
  // The clip rectangle is in page coordinates, so the test has to follow the offsets.
  if (x < clipLeft || x > clipRight || y < clipTop || y > clipBottom || !pixels) return;
  std::uint8_t* row = Row(y);
  switch (depth) {
    case 1: {
      // The leftmost pixel is the highest bit: x = 10 is bit 0x20 of byte 1.
      const std::uint8_t bit = static_cast<std::uint8_t>(0x80u >> (x % 8));
      row[x / 8] = colour ? (row[x / 8] | bit) : (row[x / 8] & ~bit);
      break;
    }
    case 4: {
      std::uint8_t& byte = row[x / 2];
      // The odd pixel's colour is not masked: it may reach into the kept high nibble.
      byte = (x % 2 == 0) ? static_cast<std::uint8_t>(colour << 4) : static_cast<std::uint8_t>((byte & 0xF0) | colour);
      break;
    }
    case 8:
      row[x] = static_cast<std::uint8_t>(colour);
      break;
    case 15:
    case 16:
      Store16(row + 2 * x, colour);
      break;
    case 24:
      Store24(row + 3 * x, colour);
      break;
    case 32:
      Store32(row + 4 * x, colour);
      break;
    default:
      DebugLogF("GFXPage::PutPixel unsupported depth %d\n", depth);
  }
}

void GFXPage::FillSpan(int x1, int x2, int y, std::uint32_t colour) {
  std::uint8_t* row = Row(y);
  switch (depth) {
    case 1: {
      while (x1 <= x2 && x1 % 8 != 0) PutPixel(x1++, y, colour, true);
      while (x2 >= x1 && x2 % 8 != 7) PutPixel(x2--, y, colour, true);
      // Whole bytes are left here. For x1 = 3 and x2 = 20 the loops above set 3 to 7 and 20 down
      // to 16, and this fills the one byte of pixels 8 to 15.
      if (x1 <= x2) std::memset(row + x1 / 8, (colour & 1) ? 0xFF : 0x00, static_cast<std::size_t>((x2 - x1 + 1) / 8));
      break;
    }
    case 4: {
      if (x1 % 2 == 1) PutPixel(x1++, y, colour, true);
      if (x2 >= x1 && x2 % 2 == 0) PutPixel(x2--, y, colour, true);
      if (x1 <= x2)
        std::memset(row + x1 / 2, static_cast<std::uint8_t>(colour * 17), static_cast<std::size_t>((x2 - x1 + 1) / 2));
      break;
    }
    case 8:
      std::memset(row + x1, static_cast<std::uint8_t>(colour), static_cast<std::size_t>(x2 - x1 + 1));
      break;
    case 15:
    case 16:
      for (int x = x1; x <= x2; ++x) Store16(row + 2 * x, colour);
      break;
    case 24:
      for (int x = x1; x <= x2; ++x) Store24(row + 3 * x, colour);
      break;
    case 32:
      for (int x = x1; x <= x2; ++x) Store32(row + 4 * x, colour);
      break;
    default:
      DebugLogF("GFXPage::HLine unsupported depth %d\n", depth);
  }
}

void GFXPage::HLine(int x1, int y1, int x2, int y2, std::uint32_t colour, bool absolute) {
  if (!absolute) {
    x1 += xOffset;
    x2 += xOffset;
    y1 += yOffset;
    y2 += yOffset;
  }
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // A box beside the clip rectangle must stop here: it would make left greater than right, and
  // FillSpan would turn the negative length into a huge memset size. A box above or below it just
  // leaves the loop empty.
  if (!pixels || x2 < clipLeft || x1 > clipRight) return;
  const int left = std::max(x1, clipLeft);
  const int right = std::min(x2, clipRight);
  for (int y = std::max(y1, clipTop); y <= std::min(y2, clipBottom); ++y) {
    if (left == right && IsSupportedDepth(depth))
      PutPixel(left, y, colour, true);
    else
      FillSpan(left, right, y, colour);
  }
}

}  // namespace Qor::Graphic
