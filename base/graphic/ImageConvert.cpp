// ImageData::ConvertInto and ImageData::ConvertSelfTo: rectangles and whole images
// through the row converters.

#include <algorithm>
#include <cstring>
#include <new>

#include "base/graphic/ConvertRows.h"
#include "base/graphic/ImageData.h"
#include "base/graphic/PixelRules.h"
#include "base/log/DebugLog.h"

namespace Qor::Graphic {
namespace {

bool IsIndexed(ImageFormat format) { return PaletteEntriesOf(format) > 0; }

// The part of a requested rectangle that lies in both images: target pixel (j, i)
// takes source pixel (x + j, y + i) for j0 <= j < j1 and i0 <= i < i1.
struct Span {
  std::int64_t j0, j1, i0, i1;
  bool Empty() const { return j1 <= j0 || i1 <= i0; }
};

// Gives the part of the rectangle that both images can serve. With x = -2, width 10, a source 5
// wide and a target 20 wide, j0 is 2 and j1 is min(10, 7, 20) = 7, so source pixels 0 to 4 land on
// target pixels 2 to 6. The 64-bit arguments keep -x and Width() - x from overflowing at the ends
// of the int range.
Span ClipSpan(const ImageData& source, const ImageData& target, std::int64_t x, std::int64_t y, std::int64_t width,
              std::int64_t height) {
  Span s;
  s.j0 = std::max<std::int64_t>(0, -x);
  s.i0 = std::max<std::int64_t>(0, -y);
  s.j1 = std::min({width, source.Width() - x, std::int64_t{target.Width()}});
  s.i1 = std::min({height, source.Height() - y, std::int64_t{target.Height()}});
  return s;
}

// Same-format copy of a clipped span; packed formats go pixel by pixel.
void CopySpan(const ImageData& source, ImageData& target, const Span& s, std::int64_t x, std::int64_t y) {
  const int bytesPerPixel = source.BytesPerPixel();
  const int bits = source.BitsPerPixel();
  for (std::int64_t i = s.i0; i < s.i1; ++i) {
    const std::uint8_t* srcRow = source.RowPointer(static_cast<int>(y + i));
    std::uint8_t* dstRow = target.RowPointer(static_cast<int>(i));
    // The packed formats report 0 bytes per pixel. Their pixels can start inside a byte at
    // different bit positions in source and target, so a byte copy would not line them up.
    if (bytesPerPixel > 0) {
      // memmove permits the two byte ranges of a row to overlap; memcpy would not.
      std::memmove(dstRow + s.j0 * bytesPerPixel, srcRow + (x + s.j0) * bytesPerPixel,
                   static_cast<std::size_t>((s.j1 - s.j0) * bytesPerPixel));
      continue;
    }
    for (std::int64_t j = s.j0; j < s.j1; ++j) {
      Pixels::StorePacked(dstRow, j, bits, Pixels::LoadPacked(srcRow, x + j, bits));
    }
  }
}

}  // namespace

bool ImageData::ConvertInto(ImageData* target, bool useColorKey, std::uint32_t colorKey, int x, int y, int width,
                            int height) const {
  if (!target || !target->Data()) {
    DebugLogError("ImageData::ConvertInto no targetdata");
    return false;
  }
  if (!pixels_) return false;
  // A zero size becomes the full source size here, and the clip then takes off what lies beyond
  // the edge.
  const Span span = ClipSpan(*this, *target, x, y, width ? width : width_, height ? height : height_);
  // Equal formats without a key need no converter. Only pixels are copied; the target keeps its
  // own palette.
  if (format_ == target->Format() && !useColorKey) {
    if (!span.Empty()) CopySpan(*this, *target, span, x, y);
    return true;
  }
  // The lookup comes before the test for an empty span, so an unsupported pair of formats is
  // reported even when there is nothing to convert.
  const RowConverter convert = FindRowConverter(format_, target->Format(), useColorKey);
  if (!convert) {
    DebugLogError("ImageData::ConvertInto missing conversion code from %d to %d", static_cast<int>(format_),
                  static_cast<int>(target->Format()));
    return false;
  }
  if (span.Empty()) return true;
  ConvertParams params(useColorKey, colorKey);
  if (IsIndexed(format_)) params.SetPalette(palette_);
  const int count = static_cast<int>(span.j1 - span.j0);
  for (std::int64_t i = span.i0; i < span.i1; ++i) {
    // The source is passed as a row start plus a pixel index, because a packed source pixel may
    // begin in the middle of a byte.
    convert(RowPointer(static_cast<int>(y + i)), x + span.j0, target->PixelPointer(static_cast<int>(span.j0),
            static_cast<int>(i)), count, params);
  }
  return true;
}

// Builds the result in a temporary image and takes over its block only after the conversion has
// succeeded, so each failing return comes before this image is touched.
bool ImageData::ConvertSelfTo(ImageFormat format, int pitch, bool useColorKey, std::uint32_t colorKey, int x, int y,
                              int width, int height) {
  if (format == format_) {
    // For these four formats a colour key still calls for a conversion although the format stays
    // the same; in the other cases the call ends here with the image as it is.
    const bool keyedSelf = format == ImageFormat::A1R5G5B5 || format == ImageFormat::A8R8G8B8 ||
                           format == ImageFormat::A8 || format == ImageFormat::A4R4G4B4;
    if (!useColorKey || !keyedSelf) return true;
  }
  // The result is the rectangle, clipped to the image.
  const std::int64_t left = std::max(0, x);
  const std::int64_t top = std::max(0, y);
  // The result shrinks to the clipped rectangle. An image 100 wide with x = 10 and width 0 gives
  // right = min(100, 110) = 100, so the new width is 90.
  const std::int64_t right = std::min<std::int64_t>(width_, std::int64_t{x} + (width ? width : width_));
  const std::int64_t bottom = std::min<std::int64_t>(height_, std::int64_t{y} + (height ? height : height_));
  ImageData temporary;
  // A rectangle wholly outside the image would give a negative size; it becomes 0 and the result
  // is an empty image. ConvertInto reads a width of 0 as the full width, but the empty target
  // still clips the span to nothing.
  if (!temporary.CreateData(static_cast<int>(std::max<std::int64_t>(0, right - left)),
                            static_cast<int>(std::max<std::int64_t>(0, bottom - top)), format, pitch)) {
    return false;
  }
  if (!ConvertInto(&temporary, useColorKey, colorKey, static_cast<int>(left), static_cast<int>(top),
                   temporary.Width(), temporary.Height())) {
    DebugLogError("ImageData::ConvertSelfTo Unsupported Conversion %d to %d (%d,%x).\n", static_cast<int>(format_),
                  static_cast<int>(format), useColorKey ? 1 : 0, colorKey);
    return false;
  }
  if (format == ImageFormat::P8 && IsIndexed(format_)) {
    // The indices keep their colours: the first entries come from the old palette.
    const std::uint32_t carried = std::min(palette_.Count(), temporary.palette_.Count());
    // ConvertInto writes pixels only, so the colours are carried over here. A palette of 16
    // entries is copied as 48 bytes and the other 240 entries stay black.
    if (carried) std::memcpy(temporary.palette_.Entries(), palette_.Entries(), std::size_t{carried} * 3);
  }
  // Take over the temporary's block; an attached block of ours is left alone.
  ReleasePixels();
  // ReleasePixels has set the sizes to 0, so they can be assigned only after it.
  format_ = format;
  width_ = temporary.width_;
  height_ = temporary.height_;
  pitch_ = temporary.pitch_;
  lineBytes_ = temporary.lineBytes_;
  SetPixelsOwned(temporary.pixels_);
  // The block now belongs to this image. Without these two lines the temporary's destructor would
  // free it as well.
  temporary.pixels_ = nullptr;
  temporary.ownsPixels_ = false;
  colorKey_ = colorKey;
  if (format == ImageFormat::P8) palette_ = temporary.palette_;
  return true;
}

}  // namespace Qor::Graphic
