/*
 * Reads and writes TGA images. ReadSet takes the header, picks the pixel format from the depth
 * alone, checks the size against the bytes left, then reads the colour map and the pixels in file
 * order. RowCursor hides whether rows are stored top or bottom first, so ReadRunLength and
 * ReadPlain just count rows as they arrive. Write emits the header, an optional colour map and
 * uncompressed rows from the bottom up, merging a P8 mask into the fourth byte of R8G8B8 pixels.
 */
#include "base/graphic/codecs/FormatTGA.h"

#include <cstring>
#include <memory>
#include <vector>

#include "base/graphic/codecs/CodecIO.h"
#include "base/io/LittleEndian.h"
#include "base/io/FileStream.h"

namespace Qor::Graphic {
namespace {

constexpr const char* kCodec = "CFormatTGA";
constexpr char kFooter[] = "TRUEVISION-XFILE";

struct TgaHeader {
  std::uint8_t idLength = 0;
  std::uint8_t mapType = 0;
  std::uint8_t imageType = 0;
  std::uint16_t mapFirst = 0;
  std::uint16_t mapLength = 0;
  std::uint8_t mapEntryBits = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint8_t depth = 0;
  std::uint8_t descriptor = 0;
};

// Reads the 18 header bytes field by field, so neither struct padding nor the machine's byte order
// matters. Nothing is checked here; ReadSet asks the reader once afterwards whether anything
// failed.
void ReadHeader(ByteReader& in, TgaHeader& h) {
  h.idLength = in.U8();
  h.mapType = in.U8();
  h.imageType = in.U8();
  h.mapFirst = in.U16();
  h.mapLength = in.U16();
  h.mapEntryBits = in.U8();
  in.Skip(4);  // origin
  h.width = in.U16();
  h.height = in.U16();
  h.depth = in.U8();
  h.descriptor = in.U8();
}

ImageFormat FormatOfDepth(int depth) {
  switch (depth) {
    case 8: return ImageFormat::P8;
    case 15: case 16: return ImageFormat::X1R5G5B5;
    case 24: return ImageFormat::R8G8B8;
    case 32: return ImageFormat::A8R8G8B8;
    default: return ImageFormat::None;
  }
}

// Reads the colour map into the palette (8-bit images) or past it (deeper images).
void ReadColourMap(ByteReader& in, const TgaHeader& h, ImageData& image) {
  // Rounds up to whole bytes: 15-bit entries take 2 bytes, 24-bit ones 3, and the largest value,
  // 255, gives 32, the size of the `entry` buffer below.
  const int entryBytes = (h.mapEntryBits + 7) / 8;
  if (h.mapType != 1) {
    if (h.depth != 8) return;
    // An 8-bit image without a colour map holds grey levels, so each index stands for itself as a
    // shade.
    for (int i = 0; i < 256; ++i) image.GetPalette().SetColor(i, i, i, i);
    return;
  }
  if (h.depth != 8) {
    // The map lies between the header and the pixels, so it must be stepped over even though
    // deeper images have no use for it.
    in.Skip(std::uint64_t{h.mapLength} * entryBytes);
    return;
  }
  for (std::uint32_t i = 0; i < h.mapLength; ++i) {
    std::uint8_t entry[32] = {};  // entry sizes go up to 255 bits
    in.Read(entry, static_cast<std::size_t>(entryBytes));
    std::uint8_t b = entry[0], g = entry[1], r = entry[2];
    if (entryBytes == 2) {
      const unsigned value = LittleEndian::Load16(entry);
      // Scales five bits to eight so that 31 becomes 255 and 16 becomes 131; a plain shift would
      // leave full intensity at 248.
      r = static_cast<std::uint8_t>(((value >> 10) & 31) * 255 / 31);
      g = static_cast<std::uint8_t>(((value >> 5) & 31) * 255 / 31);
      b = static_cast<std::uint8_t>((value & 31) * 255 / 31);
    }
    // The file's first entry belongs at index mapFirst. With mapFirst 16, entry 0 sets colour 16;
    // entries that land past the palette are still read, to keep the stream in step, but dropped.
    const std::uint32_t index = h.mapFirst + i;
    if (index < image.GetPalette().Count()) image.GetPalette().SetColor(static_cast<int>(index), r, g, b);
  }
}

// Rows of the image in the order the file stores them.
class RowCursor {
 public:
  RowCursor(ImageData& image, bool topFirst) : image_(image), topFirst_(topFirst) {}
  // With the bottom row first in an image of height 4, row 0 of the file is row 3 of the image.
  std::uint8_t* Row(int n) const { return image_.RowPointer(topFirst_ ? n : image_.Height() - 1 - n); }

 private:
  ImageData& image_;
  bool topFirst_;
};

// Fills the image packet by packet, with x and n marking the next pixel across packets. A packet
// may run over the end of a row, so the wrap is tested per pixel, and whatever a last packet holds
// beyond the final row is ignored.
bool ReadRunLength(ByteReader& in, ImageData& image, const RowCursor& rows) {
  const int bytes = image.BytesPerPixel();
  const int width = image.Width();
  const int height = image.Height();
  int x = 0;
  int n = 0;
  std::uint8_t value[4];
  while (n < height) {
    const std::uint8_t packet = in.U8();
    // The low seven bits store the count less one: 0x83 repeats one pixel 4 times, while 0x03 is
    // followed by 4 separate pixels.
    const int count = (packet & 0x7F) + 1;
    const bool run = packet & 0x80;
    if (run) in.Read(value, static_cast<std::size_t>(bytes));
    for (int i = 0; i < count && n < height; ++i) {
      std::uint8_t* pixel = rows.Row(n) + x * bytes;
      if (run) {
        std::memcpy(pixel, value, static_cast<std::size_t>(bytes));
      } else {
        in.Read(pixel, static_cast<std::size_t>(bytes));
      }
      if (++x == width) {
        x = 0;
        ++n;
      }
    }
    // One test per packet is enough, as it also covers the count byte and the pixels read above.
    if (in.Failed()) return false;
  }
  return true;
}

bool ReadPlain(ByteReader& in, ImageData& image, const RowCursor& rows) {
  for (int n = 0; n < image.Height(); ++n) {
    if (!in.Read(rows.Row(n), static_cast<std::size_t>(image.LineBytes()))) return false;
  }
  return true;
}

bool HasFooter(const char* path) {
  IO::FileStream file;
  if (!file.Open(path, OS::OpenRead)) return false;
  const std::uint64_t size = file.GetSize();
  char tail[26];
  // The size test comes first because the unsigned subtraction would wrap for files under 26
  // bytes.
  if (size < sizeof tail || file.SeekTo(static_cast<std::int64_t>(size - sizeof tail), 0) < 0 ||
      file.ReadBlock(tail, sizeof tail) != sizeof tail)
    return false;
  // The 16 characters start 8 bytes into the 26-byte tail; the two bytes behind them are not
  // compared.
  return std::memcmp(tail + 8, kFooter, 16) == 0;
}

void WriteRowWithMask(ByteWriter& out, const ImageData& image, const ImageData& mask, int y) {
  std::vector<std::uint8_t> row(static_cast<std::size_t>(image.Width()) * 4);
  const std::uint8_t* source = image.RowPointer(y);
  const std::uint8_t* alpha = mask.RowPointer(y);
  for (int x = 0; x < image.Width(); ++x) {
    std::memcpy(&row[4 * x], source + 3 * x, 3);
    row[4 * x + 3] = alpha[x];
  }
  out.Write(row.data(), row.size());
}

}  // namespace

bool CFormatTGA::IsFileOfType(const char* path) {
  IO::FileStream file;
  // Opening the file first means that a matching name alone does not qualify a file that cannot be
  // opened. It is closed again because HasFooter opens it for itself.
  if (!path || !file.Open(path, OS::OpenRead)) return false;
  file.Close();
  return HasFooter(path) || (std::strlen(path) >= 3 && EndsWithNoCase(path, "tga"));
}

bool CFormatTGA::CanSave(const ImageData* image) {
  if (!image) return false;
  switch (image->Format()) {
    case ImageFormat::P8: case ImageFormat::X1R5G5B5: case ImageFormat::R8G8B8:
    case ImageFormat::X8R8G8B8: case ImageFormat::A8R8G8B8:
      return true;
    default:
      return false;
  }
}

ImageSet* CFormatTGA::ReadSet(IIOStream& stream, const char* name) {
  ByteReader in(stream);
  TgaHeader h;
  ReadHeader(in, h);
  if (in.Failed()) {
    LogCodecError(kCodec, name, "file is shorter than its header");
    return nullptr;
  }
  const ImageFormat format = FormatOfDepth(h.depth);
  if (format == ImageFormat::None) {
    LogCodecError(kCodec, name, "unsupported pixel depth");
    return nullptr;
  }
  // The image type only decides between packets and plain rows.
  const bool runLength = h.imageType >= 9 && h.imageType <= 11;
  const std::uint64_t pixels = std::uint64_t{h.width} * h.height;
  // For 640 x 480 at 24 bits, plain data needs 921600 bytes, while run-length data could fit in
  // 307200 / 64 = 4800. The products are 64-bit because two 16-bit sides can overflow an int.
  const std::uint64_t bytes = pixels * static_cast<std::uint64_t>(BytesPerPixelOf(format));
  // A run packet of at most two to five bytes stands for at most 128 pixels.
  if (!CheckPackedSize(runLength ? pixels : bytes, in.Remaining(), runLength ? 64 : 1, 0, kCodec, name)) return nullptr;
  std::unique_ptr<ImageData> image(CreateCodecImage(h.width, h.height, format, kCodec, name));
  if (!image) return nullptr;
  in.Skip(h.idLength);
  ReadColourMap(in, h, *image);
  const RowCursor rows(*image, (h.descriptor & 0x20) != 0);
  if (!(runLength ? ReadRunLength(in, *image, rows) : ReadPlain(in, *image, rows))) {
    LogCodecError(kCodec, name, "file is truncated");
    return nullptr;
  }
  return SingleImageSet(image.release());
}

bool CFormatTGA::Write(IIOStream& stream, const char* name, const ImageData& image, const ImageData* mask) {
  const ImageFormat format = image.Format();
  // A mask given with a format other than R8G8B8 is ignored rather than refused.
  const bool withMask = mask && format == ImageFormat::R8G8B8;
  if (withMask && (mask->Format() != ImageFormat::P8 || mask->Width() != image.Width() ||
                   mask->Height() != image.Height())) {
    LogCodecError(kCodec, name, "the mask is not a P8 image of the image's size");
    return false;
  }
  const Palette& palette = image.GetPalette();
  const bool colourMap = format == ImageFormat::P8 && palette.Count() > 0;
  // 32 stands for both four-byte formats and for R8G8B8 with a mask, whose rows WriteRowWithMask
  // widens.
  int depth = 32;
  if (format == ImageFormat::P8) depth = 8;
  if (format == ImageFormat::X1R5G5B5) depth = 16;
  if (format == ImageFormat::R8G8B8 && !withMask) depth = 24;

  ByteWriter out(stream);
  out.U8(0);
  out.U8(colourMap ? 1 : 0);
  out.U8(format == ImageFormat::P8 ? 1 : 2);
  out.U16(0);
  out.U16(colourMap ? 256 : 0);
  out.U8(colourMap ? 24 : 0);
  out.U16(256);
  out.U16(0);
  out.U16(static_cast<std::uint16_t>(image.Width()));
  out.U16(static_cast<std::uint16_t>(image.Height()));
  out.U8(static_cast<std::uint8_t>(depth));
  out.U8(0);
  if (colourMap) {
    // The header announces 256 entries, so all of them are written, with black for those a shorter
    // palette lacks.
    for (std::uint32_t i = 0; i < 256; ++i) {
      const bool known = i < palette.Count();
      const std::uint8_t bgr[3] = {known ? palette.Blue(static_cast<int>(i)) : std::uint8_t{0},
                                   known ? palette.Green(static_cast<int>(i)) : std::uint8_t{0},
                                   known ? palette.Red(static_cast<int>(i)) : std::uint8_t{0}};
      out.Write(bgr, 3);
    }
  }
  // Bottom row first, to agree with the descriptor byte of 0 above: ReadSet takes a clear 0x20 bit
  // to mean just that.
  for (int y = image.Height() - 1; y >= 0; --y) {
    if (withMask) {
      WriteRowWithMask(out, image, *mask, y);
    } else {
      out.Write(image.RowPointer(y), static_cast<std::size_t>(image.LineBytes()));
    }
  }
  // Single writes are not checked; the writer's state at the end tells whether they succeeded.
  return out.Ok();
}

}  // namespace Qor::Graphic
