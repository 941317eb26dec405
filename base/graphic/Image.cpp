/*
 * Builds image records in memory and writes them, alone or as the frames of an animation, to a
 * stream. Create sets a record's size and zeroed pixels, and the constructor from ImageData goes
 * through it before copying rows. Animation::Save opens the file, writes a header and lets each
 * frame's image append itself through SaveAt. Failures are logged and returned, and a partly
 * written file stays on disk.
 */
#include "base/graphic/Image.h"

#include <algorithm>
#include <cstring>

#include "base/graphic/ImageData.h"
#include "base/graphic/PixelRules.h"
#include "base/io/FileStream.h"
#include "base/log/DebugLog.h"

namespace Qor::Graphic {
namespace {

constexpr std::uint8_t kAnimationKind = 8;

// 0 marks a format that a record can't hold. X1R5G5B5 gets 15, the depth at which ColorKeyRGB
// reads the key as 555.
int DepthForRecord(ImageFormat format) {
  switch (format) {
    case ImageFormat::X1R5G5B5: return 15;
    case ImageFormat::P8:
    case ImageFormat::A1R5G5B5:
    case ImageFormat::R5G6B5:
    case ImageFormat::R8G8B8:
    case ImageFormat::X8R8G8B8:
    case ImageFormat::A8R8G8B8:
    case ImageFormat::A8:
    case ImageFormat::P4:
    case ImageFormat::P1:
    case ImageFormat::P2: return DepthOfFormat(format);
    default: return 0;
  }
}

}  // namespace

std::int64_t Image::RowBytesOf(int width, int depth) {
  // 15-bit pixels take two full bytes; the general formula would give 19 bytes for 10 pixels
  // instead of 20. Other rows round up to whole bytes: 10 pixels at depth 1 take 2.
  if (depth == 15) return 2 * std::int64_t{width};
  return (std::int64_t{depth} * width + 7) / 8;
}

bool Image::Create(int newWidth, int newHeight, int newDepth) {
  // The old content goes first, so a refused size leaves an empty 0 by 0 record. A width or height
  // of 0 is accepted and gives no pixels.
  pixels.clear();
  extraData.clear();
  reserved = 0;
  colorKey = 0;
  width = height = 0;
  depth = 0;
  // The sides must fit the 16-bit fields, and the product is taken in 64 bits so that it can't
  // overflow before the comparison.
  if (newWidth < 0 || newHeight < 0 || newWidth > 0xFFFF || newHeight > 0xFFFF ||
      std::int64_t{newWidth} * newHeight > ImageData::kMaxPixels) {
    DebugLogError("Image::Create refused size %dx%d", newWidth, newHeight);
    return false;
  }
  width = static_cast<std::uint16_t>(newWidth);
  height = static_cast<std::uint16_t>(newHeight);
  depth = static_cast<std::uint8_t>(newDepth);
  // Must follow the assignments above, since the row size depends on the new width and depth.
  pixels.assign(static_cast<std::size_t>(RowBytes() * height), 0);
  return true;
}

Image::Image(const ImageData& source) {
  const int recordDepth = DepthForRecord(source.Format());
  if (recordDepth == 0) {
    DebugLogF("Cannot create image from ImageData Format %d\n", static_cast<int>(source.Format()));
    return;
  }
  if (!source.Data() || !Create(source.Width(), source.Height(), recordDepth)) return;
  // The two row lengths may differ. Copying the shorter keeps both buffers in bounds, and the rest
  // of a longer record row stays 0 from Create.
  const std::size_t rowBytes = static_cast<std::size_t>(std::min<std::int64_t>(RowBytes(), source.LineBytes()));
  for (int y = 0; y < height; ++y) {
    std::memcpy(&pixels[static_cast<std::size_t>(y * RowBytes())], source.RowPointer(y), rowBytes);
  }
}

bool Image::SaveAt(IIOStream& stream) const {
  if (!stream.IsOpen()) {
    DebugLogError("Fehler: Image.SaveAt Could'nt save Image.");
    return false;
  }
  std::uint32_t written = stream.WriteU16(width) + stream.WriteU16(height) + stream.WriteU32(colorKey);
  if (!pixels.empty()) written += stream.WriteBlock(pixels.data(), static_cast<std::uint32_t>(pixels.size()));
  // The fixed fields take 2 + 2 + 4 = 8 bytes, so a short write shows up in the total. Depth isn't
  // among them; Animation::Save puts it in the file header.
  return written == 8 + pixels.size();
}

std::uint32_t Image::ColorKeyRGB() const {
  if (depth == 15) return Pixels::RGBof555(colorKey);
  if (depth == 16) return Pixels::RGBof565(colorKey);
  return colorKey;
}

// Takes ownership of the image. A null image is stored too, and makes a later Save report failure.
void Animation::AddFrame(std::unique_ptr<Image> image, float delay) {
  frames_.push_back(Frame{std::move(image), delay});
}

void Animation::Clear() {
  frames_.clear();
  firstWord = 0;
  mode = 0;
}

bool Animation::Save(const std::string& path) const {
  IO::FileStream file;
  if (!file.Open(path, OS::OpenWrite)) {
    DebugLogError("Fehler: Animation.Save Could'nt save %s.", path.c_str());
    return false;
  }
  // The first frame's depth stands for the whole file; it is 0 when there are no frames or the
  // first has no image.
  const Image* first = frames_.empty() ? nullptr : frames_.front().image.get();
  file.WriteU8(kAnimationKind);
  file.WriteU8(first ? first->depth : 0);
  file.WriteU32(static_cast<std::uint32_t>(frames_.size()));
  file.WriteU32(mode);
  unsigned long saved = 0;
  for (const Frame& frame : frames_) {
    std::uint32_t delayBits;
    // Copies the float's bits unchanged, so no rounding or conversion touches the delay.
    std::memcpy(&delayBits, &frame.delay, 4);
    file.WriteU32(delayBits);
    file.WriteU32(0);
    // A missing or failed image doesn't stop the loop; it just leaves `saved` behind the frame
    // count, which is tested after closing. An animation without frames passes that test.
    if (frame.image && frame.image->SaveAt(file)) ++saved;
  }
  file.Close();
  if (saved < frames_.size()) {
    DebugLogError("Fehler: Animation.Save %lu Images saved out of %lu.", saved,
                  static_cast<unsigned long>(frames_.size()));
    DebugLogF("Note: Animation.Save Please delete the File %s. It may contain errors now.", path.c_str());
    return false;
  }
  return true;
}

}  // namespace Qor::Graphic
