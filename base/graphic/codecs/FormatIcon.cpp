/*
 * Converts between one-image icon files and a colour image with a separate mask. ReadSet follows
 * the first directory entry to its info header, lets ChooseDepth settle the depth, then reads
 * palette, colour rows and mask rows in that order, since each block starts where the last one
 * ended. Write lays out the same blocks at a fixed depth of 8 bits, taking transparency from the
 * mask or, without one, from the colour key. Both directions store rows bottom-up with padding.
 */
#include "base/graphic/codecs/FormatIcon.h"

#include <cstring>
#include <memory>
#include <vector>

#include "base/graphic/codecs/CodecIO.h"
#include "base/log/DebugLog.h"

namespace Qor::Graphic {
namespace {

constexpr const char* kCodec = "CFormatIcon";
constexpr std::uint32_t kDirectoryBytes = 22;
constexpr std::uint32_t kInfoBytes = 40;

// Bits per pixel of the first image by its directory entry and header; 0 after logging
// the depth as unsupported.
int ChooseDepth(std::uint8_t colourCount, int entryBits, int headerBits) {
  // The order of the tests decides: 16 colours in the directory entry win over both depth fields,
  // and the header counts only if the entry's depth is 0. Icons from Write leave the entry at 0
  // and are recognised by the 8 in their header.
  if (colourCount == 16) return 4;
  if (entryBits == 8) return 8;
  if (entryBits != 0) {
    DebugLogF("Icon %d unsupported\n", entryBits);
    return 0;
  }
  if (headerBits == 8 || headerBits == 24) return headerBits;
  DebugLogF("Header sagt %d bpp\n", headerBits);
  return 0;
}

void ReadPaletteEntries(ByteReader& in, Palette& palette, int entries) {
  for (int i = 0; i < entries; ++i) {
    // Entries are stored as blue, green, red and a fourth byte that is ignored.
    std::uint8_t bgrx[4];
    in.Read(bgrx, 4);
    palette.SetColor(i, bgrx[2], bgrx[1], bgrx[0]);
  }
}

void ReadColourRows(ByteReader& in, ImageData& image, int depth) {
  const std::int64_t padded = PaddedRowBytes(image.Width(), depth);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(padded));
  for (int y = image.Height() - 1; y >= 0; --y) {
    in.Read(row.data(), row.size());
    std::uint8_t* out = image.RowPointer(y);
    if (depth != 4) {
      std::memcpy(out, row.data(), static_cast<std::size_t>(image.LineBytes()));
      continue;
    }
    // Two pixels share a byte, the left one in the high half: 0x3A gives 3, then 10. Each becomes
    // a full byte because the image is P8.
    for (int x = 0; x < image.Width(); ++x) out[x] = (x & 1) ? row[x / 2] & 0x0F : row[x / 2] >> 4;
  }
}

void ReadAndMask(ByteReader& in, ImageData& mask) {
  const std::int64_t padded = PaddedRowBytes(mask.Width(), 1);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(padded));
  for (int y = mask.Height() - 1; y >= 0; --y) {
    in.Read(row.data(), row.size());
    std::uint8_t* out = mask.RowPointer(y);
    // The leftmost pixel is the highest bit, and a set bit means transparent. Pixel 10 is in byte
    // 1, shifted right by 7 - 2 = 5.
    for (int x = 0; x < mask.Width(); ++x) out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
  }
}

// A given mask decides alone; the colour key counts only without one. The key test compares one
// byte per pixel, which fits the P8 images that CanSave accepts.
bool Transparent(const ImageData& image, const ImageData* mask, int x, int y) {
  if (mask) return mask->RowPointer(y)[x] == 0;
  return image.HasColorKey() && image.RowPointer(y)[x] == image.ColorKey();
}

}  // namespace

bool CFormatIcon::IsFileOfType(const char* path) {
  std::uint8_t head[4];
  return EndsWithNoCase(path, "ICO") && ReadFileHead(path, head, 4) && head[2] == 1 && head[3] == 0;
}

bool CFormatIcon::CanSave(const ImageData* image) { return image && image->Format() == ImageFormat::P8; }

ImageSet* CFormatIcon::ReadSet(IIOStream& stream, const char* name) {
  ByteReader in(stream);
  in.U16();
  const int type = in.U16();
  in.U16();  // image count
  in.Skip(2);  // width, height
  const std::uint8_t colourCount = in.U8();
  in.Skip(3);  // reserved, planes
  const int entryBits = in.U16();
  in.U32();
  const std::uint32_t offset = in.U32();
  if (in.Failed() || type != 1 || !in.SeekTo(offset)) {
    LogCodecError(kCodec, name, "not an icon file");
    return nullptr;
  }
  in.U32();
  const std::int64_t width = static_cast<std::int32_t>(in.U32());
  // The header's height covers the colour rows and the mask rows together, so a 32-pixel icon
  // stores 64.
  const std::int64_t height = static_cast<std::int32_t>(in.U32()) / 2;
  in.U16();
  const int headerBits = in.U16();
  in.Skip(kInfoBytes - 16);
  const int depth = ChooseDepth(colourCount, entryBits, headerBits);
  if (depth == 0 || !CheckImageSize(width, height, kCodec, name)) return nullptr;
  // Only the rows are counted: 32 x 32 at 4 bits needs (16 + 4) * 32 = 640 bytes. A file that ends
  // early because of its palette is caught by the Failed test after the rows.
  const std::int64_t bytes = (PaddedRowBytes(width, depth) + PaddedRowBytes(width, 1)) * height;
  if (in.Failed()) {
    LogCodecError(kCodec, name, "file is shorter than its pixels");
    return nullptr;
  }
  if (!CheckPackedSize(static_cast<std::uint64_t>(bytes), in.Remaining(), 1, 0, kCodec, name)) return nullptr;
  const ImageFormat format = depth == 24 ? ImageFormat::R8G8B8 : ImageFormat::P8;
  std::unique_ptr<ImageData> image(CreateCodecImage(width, height, format, kCodec, name));
  std::unique_ptr<ImageData> mask(CreateCodecImage(width, height, ImageFormat::P8, kCodec, name));
  if (!image || !mask) return nullptr;
  if (depth == 4) {
    ReadPaletteEntries(in, image->GetPalette(), 16);
    image->GetPalette().SetColor(255, 255, 255, 255);
  } else if (depth == 8) {
    ReadPaletteEntries(in, image->GetPalette(), 256);
  }
  ReadColourRows(in, *image, depth);
  ReadAndMask(in, *mask);
  if (in.Failed()) {
    LogCodecError(kCodec, name, "file is truncated");
    return nullptr;
  }
  return SingleImageSet(image.release(), mask.release());
}

bool CFormatIcon::Write(IIOStream& stream, const char* name, const ImageData& image, const ImageData* mask) {
  if (mask && (mask->Format() != ImageFormat::P8 || mask->Width() != image.Width() ||
               mask->Height() != image.Height())) {
    LogCodecError(kCodec, name, "the mask is not a P8 image of the image's size");
    return false;
  }
  const int width = image.Width(), height = image.Height();
  const std::int64_t colourRow = PaddedRowBytes(width, 8), maskRow = PaddedRowBytes(width, 1);
  // Header, 256 palette entries of 4 bytes, and both sets of rows: 32 x 32 gives 40 + 1024 + (32 +
  // 4) * 32 = 2216.
  const std::int64_t resource = kInfoBytes + 1024 + (colourRow + maskRow) * height;
  if (resource > 0x7FFFFFFF) return false;
  ByteWriter out(stream);
  const std::uint8_t directory[8] = {0, 0, 1, 0, 1, 0, static_cast<std::uint8_t>(width),
                                     static_cast<std::uint8_t>(height)};
  out.Write(directory, sizeof directory);
  out.Zeros(6);  // colours, reserved, planes, bit count
  out.U32(static_cast<std::uint32_t>(resource));
  out.U32(kDirectoryBytes);
  out.U32(kInfoBytes);
  out.U32(static_cast<std::uint32_t>(width));
  out.U32(static_cast<std::uint32_t>(2 * height));
  out.U16(1);
  out.U16(8);
  // Fills the info header up to the 40 bytes announced in its first field; 16 are already written.
  out.Zeros(24);
  const Palette& palette = image.GetPalette();
  for (std::uint32_t i = 0; i < 256; ++i) {
    const bool known = i < palette.Count();
    const std::uint8_t bgrx[4] = {known ? palette.Blue(static_cast<int>(i)) : std::uint8_t{0},
                                  known ? palette.Green(static_cast<int>(i)) : std::uint8_t{0},
                                  known ? palette.Red(static_cast<int>(i)) : std::uint8_t{0}, 0};
    out.Write(bgrx, 4);
  }
  std::vector<std::uint8_t> row(static_cast<std::size_t>(colourRow));
  for (int y = height - 1; y >= 0; --y) {
    // Pixels hidden by the mask are written as index 0; without a mask the indices stay as they
    // are. Bytes past the width keep their initial 0 as padding.
    for (int x = 0; x < width; ++x) row[x] = mask && mask->RowPointer(y)[x] == 0 ? 0 : image.RowPointer(y)[x];
    out.Write(row.data(), row.size());
  }
  for (int y = height - 1; y >= 0; --y) {
    // The loop only sets bits, so every row needs a freshly cleared buffer.
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(maskRow), 0);
    for (int x = 0; x < width; ++x) {
      if (Transparent(image, mask, x, y)) bits[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    out.Write(bits.data(), bits.size());
  }
  return out.Ok();
}

}  // namespace Qor::Graphic
