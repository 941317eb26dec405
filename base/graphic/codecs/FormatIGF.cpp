/*
 * Stores a picture as a 14-byte header, its plain pixel rows and, by the kind byte at the front,
 * further blocks after them. ReadSet checks the header, compares the pixel size with the bytes
 * left, then fills a new image row by row and lets ReadTrailer finish it. Write produces the same
 * layout, with kind 6 if the palette has entries and kind 1 if not. SaveSet passes a single frame
 * to Save and hands other sets to an Animation.
 */
#include "base/graphic/codecs/FormatIGF.h"

#include <memory>

#include "base/graphic/Image.h"
#include "base/graphic/codecs/CodecIO.h"
#include "base/log/DebugLog.h"

namespace Qor::Graphic {
namespace {

constexpr const char* kCodec = "CFormatIGF";

// Gives the depth byte for the header, or 0 for a format that cannot be stored; CanSave and Write
// both refuse on that 0. X1R5G5B5 is stored as 15 to keep it apart from R5G6B5 at 16.
int BitsOfFormat(ImageFormat format) {
  switch (format) {
    case ImageFormat::P8: return 8;
    case ImageFormat::X1R5G5B5: return 15;
    case ImageFormat::R5G6B5: return 16;
    case ImageFormat::R8G8B8: return 24;
    case ImageFormat::X8R8G8B8:
    case ImageFormat::A8R8G8B8: return 32;
    default: return 0;
  }
}

bool IsImageKind(int kind) { return kind == 1 || kind == 5 || kind == 6 || kind == 7; }

// The blocks after the pixels: the counted extra data (kinds 5 and 7) and the palette (6 and 7).
bool ReadTrailer(ByteReader& in, int kind, ImageData& image) {
  Palette& palette = image.GetPalette();
  palette.Create(256);
  if (kind == 5 || kind == 7) {
    const std::uint32_t extra = in.U32();
    // The count comes from the file, so it is held against the bytes left before skipping.
    if (extra > in.Remaining()) return false;
    in.Skip(extra);
  }
  if (kind == 6 || kind == 7) {
    // One byte precedes the colours, which makes the palette block 1 + 256 * 3 = 769 bytes; Write
    // puts a 0 there.
    in.U8();
    for (int i = 0; i < 256; ++i) {
      std::uint8_t rgb[3];
      in.Read(rgb, 3);
      palette.SetColor(i, rgb[0], rgb[1], rgb[2]);
    }
  }
  return !in.Failed();
}

}  // namespace

bool CFormatIGF::IsFileOfType(const char* path) {
  std::uint8_t kind = 0;
  return ReadFileHead(path, &kind, 1) && IsImageKind(kind);
}

bool CFormatIGF::CanSave(const ImageData* image) { return image && BitsOfFormat(image->Format()) != 0; }

ImageSet* CFormatIGF::LoadSet(const char* path) {
  return EndsWithNoCase(path, "IGF") ? AbstractImageFileFormat::LoadSet(path) : nullptr;
}

ImageSet* CFormatIGF::ReadSet(IIOStream& stream, const char* name) {
  ByteReader in(stream);
  const int kind = in.U8();
  const int bits = in.U8();
  in.U32();
  const int width = in.U16();
  const int height = in.U16();
  in.U32();
  if (in.Failed() || !IsImageKind(kind)) {
    LogCodecError(kCodec, name, "not an IGF image file");
    return nullptr;
  }
  const ImageFormat format = FormatFromDepth(bits);
  if (format == ImageFormat::None) {
    DebugLogF("Unsupported BPP for IGF: %d", bits);
    return nullptr;
  }
  if (!CheckImageSize(width, height, kCodec, name)) return nullptr;
  const std::int64_t rowBytes = LineBytesOf(format, width);
  // The rows are not compressed, so a file too short for them is refused before the image is
  // allocated.
  if (!CheckPackedSize(static_cast<std::uint64_t>(rowBytes * height), in.Remaining(), 1, 0, kCodec, name))
    return nullptr;
  std::unique_ptr<ImageData> image(CreateCodecImage(width, height, format, kCodec, name));
  if (!image) return nullptr;
  for (int y = 0; y < height; ++y) in.Read(image->RowPointer(y), static_cast<std::size_t>(rowBytes));
  if (!ReadTrailer(in, kind, *image)) {
    LogCodecError(kCodec, name, "file is truncated");
    return nullptr;
  }
  return SingleImageSet(image.release());
}

bool CFormatIGF::Write(IIOStream& stream, const char*, const ImageData& image, const ImageData*) {
  const int bits = BitsOfFormat(image.Format());
  // Width and height go into 16-bit header fields.
  if (bits == 0 || image.Width() > 0xFFFF || image.Height() > 0xFFFF) return false;
  const Palette& palette = image.GetPalette();
  const bool withPalette = palette.Count() > 0;
  ByteWriter out(stream);
  out.U8(withPalette ? 6 : 1);
  out.U8(static_cast<std::uint8_t>(bits));
  out.U32(1);
  out.U16(static_cast<std::uint16_t>(image.Width()));
  out.U16(static_cast<std::uint16_t>(image.Height()));
  out.U32(0);
  for (int y = 0; y < image.Height(); ++y) out.Write(image.RowPointer(y), static_cast<std::size_t>(image.LineBytes()));
  if (withPalette) {
    out.U8(0);
    // ReadTrailer expects 256 colours whatever the palette's size: with 16 entries, 16 to 255 are
    // written as black.
    for (std::uint32_t i = 0; i < 256; ++i) {
      const bool known = i < palette.Count();
      const std::uint8_t rgb[3] = {known ? palette.Red(static_cast<int>(i)) : std::uint8_t{0},
                                   known ? palette.Green(static_cast<int>(i)) : std::uint8_t{0},
                                   known ? palette.Blue(static_cast<int>(i)) : std::uint8_t{0}};
      out.Write(rgb, 3);
    }
  }
  return out.Ok();
}

bool CFormatIGF::SaveSet(const char* path, ImageSet* set) {
  if (!path || !set) return false;
  if (set->frames.size() == 1) {
    ImageData* image = set->frames.front()->FirstImage();
    return image && Save(path, image, nullptr);
  }
  // An empty set also comes this way. Frames without an image are left out, and a delay of 100
  // becomes 0.1.
  Animation animation;
  for (const ImageSetFrame* frame : set->frames) {
    if (const ImageData* image = frame->FirstImage())
      animation.AddFrame(std::make_unique<Image>(*image), static_cast<float>(frame->delay * 0.001));
  }
  return animation.Save(path);
}

}  // namespace Qor::Graphic
