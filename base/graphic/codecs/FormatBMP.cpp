/*
 * Decodes Windows bitmaps into a set of one image and writes images back uncompressed. ReadSet
 * fills a BmpHeader, turns down depths and compressions it cannot handle, and compares the
 * declared size with the bytes left before it allocates. The stream is then read in file order:
 * palette, a possible jump to the pixel offset, then ReadRows or DecodeRle, which both map stored
 * rows to image rows through RowWalker. Pixel data that ends early yields null, not a partial
 * picture. Write works out all sizes first, because the header goes out before the pixels.
 */
#include "base/graphic/codecs/FormatBMP.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "base/graphic/codecs/CodecIO.h"
#include "base/io/LittleEndian.h"
#include "base/log/DebugLog.h"

namespace Qor::Graphic {
namespace {

constexpr const char* kCodec = "CFormatBMP";
constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoBytes = 40;
// Run-length data: a run of two bytes makes at most 255 pixels, but delta codes and the
// end-of-bitmap code leave areas blank; pictures that would need more than 4096 pixels
// a byte (past the small allowance) are refused before their rows are allocated.
constexpr std::uint64_t kRlePixelsPerByte = 4096;

// Values of the header's compression field; CheckHeader refuses all others.
enum Compression : std::uint32_t { kNone = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

struct BmpHeader {
  // Counted from the start of the file; ReadSet follows it only forward and only inside the file.
  std::uint32_t pixelOffset = 0;
  std::uint32_t headerSize = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;  // absolute value
  bool topDown = false;
  int bits = 0;
  std::uint32_t compression = 0;
  // 0 stands for the full palette of the depth, see PaletteEntries.
  std::uint32_t coloursUsed = 0;
  // A mask that the file does not supply stays 0, and Channel then yields 0 for it.
  std::uint32_t masks[4] = {};  // red, green, blue, alpha
};

// 16 bits always become the 555 layout, so a 565 file goes through ConvertBitFieldRow and loses
// the lowest bit of its green.
ImageFormat FormatOfBits(int bits) {
  switch (bits) {
    case 1: return ImageFormat::P1;
    case 4: return ImageFormat::P4;
    case 8: return ImageFormat::P8;
    case 16: return ImageFormat::X1R5G5B5;
    case 24: return ImageFormat::R8G8B8;
    case 32: return ImageFormat::X8R8G8B8;
    default: return ImageFormat::None;
  }
}

// Null when the headers were read, else what is wrong with them. The header size is
// checked first: shorter info headers keep other fields in those places.
const char* ReadHeader(ByteReader& in, BmpHeader& header) {
  constexpr const char* kCutShort = "not a bitmap file or header cut short";
  if (in.U8() != 'B' || in.U8() != 'M') return kCutShort;
  in.Skip(8);
  header.pixelOffset = in.U32();
  header.headerSize = in.U32();
  // Asked before the size is judged, so that a file ending here is reported as cut short and not
  // as having a short info header.
  if (in.Failed()) return kCutShort;
  if (header.headerSize < kInfoBytes) return "info header shorter than 40 bytes is not supported";
  header.width = static_cast<std::int32_t>(in.U32());
  // Widened to 64 bits before the sign is dropped, since the magnitude of -2147483648 does not fit
  // in 32 bits.
  const std::int64_t height = static_cast<std::int32_t>(in.U32());
  header.topDown = height < 0;
  header.height = std::llabs(height);
  in.U16();  // planes
  header.bits = in.U16();
  header.compression = in.U32();
  in.Skip(12);  // image size, resolutions
  header.coloursUsed = in.U32();
  in.U32();  // important colours
  // Bit masks stand right after the 40 info bytes: inside the longer headers, or
  // following a 40-byte header when the compression asks for them.
  const bool masksFollow = header.headerSize == kInfoBytes && header.compression == kBitFields;
  // The three masks take bytes 40 to 51 of the info header, so 52 bytes is the smallest size that
  // contains them; the alpha mask after them needs 56.
  if (header.headerSize >= 52 || masksFollow) {
    for (int i = 0; i < 3; ++i) header.masks[i] = in.U32();
  }
  if (header.headerSize >= 56) header.masks[3] = in.U32();
  // Seeking here passes over the fields of longer headers that were not read, so that the palette
  // comes next. A 40-byte header with masks behind it ends at 14 + 40 + 12 = 66, a 124-byte one at
  // 138.
  const std::uint64_t infoEnd = kFileHeaderBytes + std::uint64_t{header.headerSize} + (masksFollow ? 12 : 0);
  return in.SeekTo(infoEnd) && !in.Failed() ? nullptr : kCutShort;
}

// Needs a depth of 8 bits or less. The count from the file can only lower the result: at 4 bits,
// 10 stays 10, while 0 and 200 both give 16.
std::uint32_t PaletteEntries(const BmpHeader& header) {
  const std::uint32_t full = 1u << header.bits;
  return header.coloursUsed > 0 && header.coloursUsed < full ? header.coloursUsed : full;
}

// One channel of a bit-field pixel, scaled to 8 bits.
struct Channel {
  // Finds the lowest set bit and the length of the run of ones that starts there: 0x07E0 gives
  // shift 5 and bits 6. A zero mask must leave early, because the search for a set bit would not
  // stop at the top of the word.
  explicit Channel(std::uint32_t mask) : mask(mask) {
    if (!mask) return;
    while (!((mask >> shift) & 1)) ++shift;
    while (bits < 32 - shift && ((mask >> (shift + bits)) & 1)) ++bits;
  }
  std::uint32_t Get(std::uint32_t pixel) const {
    if (!mask) return 0;
    const std::uint32_t value = (pixel & mask) >> shift;
    // Wide channels just drop their low bits: the 10-bit value 1023 becomes 255.
    if (bits >= 8) return value >> (bits - 8);
    const std::uint32_t top = (1u << bits) - 1;
    // Adding half of the divisor rounds to nearest. With 5 bits, 16 gives (4080 + 15) / 31 = 132
    // and 31 gives 255.
    return (value * 255 + top / 2) / top;
  }
  std::uint32_t mask;
  int shift = 0;
  int bits = 0;
};

// True when the masks already describe the layout the image stores, so that ReadRows can keep the
// rows as read. The alpha mask plays no part in the decision.
bool IsNativeLayout(const BmpHeader& header) {
  const std::uint32_t* m = header.masks;
  if (header.bits == 16) return m[0] == 0x7C00 && m[1] == 0x03E0 && m[2] == 0x001F;
  return m[0] == 0x00FF0000 && m[1] == 0x0000FF00 && m[2] == 0x000000FF;
}

// Rewrites a row of bit-field pixels into the image format's own layout.
void ConvertBitFieldRow(std::uint8_t* row, std::int64_t width, const BmpHeader& header) {
  const Channel red(header.masks[0]), green(header.masks[1]), blue(header.masks[2]), alpha(header.masks[3]);
  for (std::int64_t x = 0; x < width; ++x) {
    if (header.bits == 16) {
      std::uint8_t* p = row + 2 * x;
      const std::uint32_t pixel = LittleEndian::Load16(p);
      // Get returns 8 bits, of which the upper five are kept: pure red 0xF800 under 565 masks
      // gives 255, then 31, and is stored as 0x7C00.
      LittleEndian::Store16(p, ((red.Get(pixel) >> 3) << 10) | ((green.Get(pixel) >> 3) << 5) | (blue.Get(pixel) >> 3));
    } else {
      std::uint8_t* p = row + 4 * x;
      const std::uint32_t pixel = LittleEndian::Load32(p);
      // The whole pixel was loaded before its bytes are overwritten, which is what allows the
      // conversion in place.
      p[0] = static_cast<std::uint8_t>(blue.Get(pixel));
      p[1] = static_cast<std::uint8_t>(green.Get(pixel));
      p[2] = static_cast<std::uint8_t>(red.Get(pixel));
      p[3] = static_cast<std::uint8_t>(alpha.Get(pixel));
    }
  }
}

// A bitmap stores its bottom row first unless its height field was negative. With 10 rows, stored
// row 0 is image row 9, or row 0 when top-down. RowOf does not check its argument, so callers keep
// n below the height.
class RowWalker {
 public:
  RowWalker(const BmpHeader& header) : topDown_(header.topDown), height_(header.height) {}
  // Image row of the n-th stored row.
  int RowOf(std::int64_t n) const { return static_cast<int>(topDown_ ? n : height_ - 1 - n); }

 private:
  bool topDown_;
  std::int64_t height_;
};

// Reads each row straight into the image buffer; false as soon as one cannot be read whole.
bool ReadRows(ByteReader& in, ImageData& image, const BmpHeader& header) {
  const RowWalker rows(header);
  const std::int64_t padded = PaddedRowBytes(header.width, header.bits);
  const bool convert = header.compression == kBitFields && !IsNativeLayout(header);
  for (std::int64_t n = 0; n < header.height; ++n) {
    std::uint8_t* row = image.RowPointer(rows.RowOf(n));
    if (!in.Read(row, static_cast<std::size_t>(image.LineBytes()))) return false;
    // The last row may lack its padding, in agreement with the size that ReadSet demands.
    // LineBytes must not exceed the padded size, as the difference is cast to unsigned.
    if (n + 1 < header.height) in.Skip(static_cast<std::uint64_t>(padded - image.LineBytes()));
    if (convert) ConvertBitFieldRow(row, header.width, header);
  }
  return true;
}

// Stores one palette index and ignores positions outside the image. With nibbles, an even x is the
// high half of its byte: x = 5 changes the low half of byte 2 and leaves the pixel at x = 4 alone.
void PutIndex(ImageData& image, int x, int y, std::uint8_t value, bool nibbles) {
  if (!image.Contains(x, y)) return;
  std::uint8_t* row = image.RowPointer(y);
  if (!nibbles) {
    row[x] = value;
    return;
  }
  std::uint8_t& byte = row[x / 2];
  byte = (x & 1) ? static_cast<std::uint8_t>((byte & 0xF0) | (value & 0x0F))
                 : static_cast<std::uint8_t>((byte & 0x0F) | (value << 4));
}

// Run-length data; false when the input ends before the end-of-bitmap escape.
bool DecodeRle(ByteReader& in, ImageData& image, const BmpHeader& header) {
  const bool nibbles = header.compression == kRle4;
  const RowWalker rows(header);
  std::int64_t n = 0;  // stored row
  std::int64_t x = 0;
  while (!in.Failed()) {
    const std::uint8_t count = in.U8();
    const std::uint8_t value = in.U8();
    if (in.Failed()) break;
    if (count > 0) {
      for (int i = 0; i < count; ++i, ++x) {
        // The halves of the byte alternate by position in the run, not by x, starting with the
        // high one: count 5 with value 0x12 gives 1 2 1 2 1.
        const std::uint8_t pixel = nibbles ? ((i & 1) ? value & 0x0F : value >> 4) : value;
        // A run does not wrap at the right edge: x goes on counting and the surplus pixels are
        // dropped. The 64-bit comparisons come before the narrowing to int and keep RowOf in
        // range.
        if (n < header.height && x < header.width) PutIndex(image, static_cast<int>(x), rows.RowOf(n), pixel, nibbles);
      }
      continue;
    }
    // A count of 0 makes the second byte an escape: 0 ends the row, 1 ends the bitmap, 2 moves
    // without painting, and a larger value is the number of literal pixels that follow.
    switch (value) {
      case 0: ++n; x = 0; break;
      case 1: return true;
      // Right offset first, then down; two statements fix the order of the reads.
      case 2: x += in.U8(); n += in.U8(); break;
      default: {
        // Literal data is padded to an even number of bytes: 5 nibbles fill 3 bytes and 4 are
        // read. The largest value, 255, takes 256 bytes, which is exactly the size of the group
        // buffer.
        const int bytes = nibbles ? (value + 1) / 2 : value;
        std::uint8_t group[256];
        in.Read(group, static_cast<std::size_t>(bytes + (bytes & 1)));
        for (int i = 0; i < value; ++i, ++x) {
          const std::uint8_t pixel = nibbles ? ((i & 1) ? group[i / 2] & 0x0F : group[i / 2] >> 4) : group[i];
          if (n < header.height && x < header.width) PutIndex(image, static_cast<int>(x), rows.RowOf(n), pixel, nibbles);
        }
      }
    }
  }
  return false;
}

// Pairs each compression with the depths it works for. Later steps rely on it: DecodeRle picks
// nibbles or bytes from the compression alone, and IsNativeLayout takes any depth other than 16
// for 32.
const char* CheckHeader(const BmpHeader& header) {
  switch (header.compression) {
    case kNone: return nullptr;
    case kRle8: return header.bits == 8 ? nullptr : "RLE8 needs 8 bits per pixel";
    case kRle4: return header.bits == 4 ? nullptr : "RLE4 needs 4 bits per pixel";
    case kBitFields: return header.bits == 16 || header.bits == 32 ? nullptr : "bit fields need 16 or 32 bits";
    default: return "unsupported compression";
  }
}

}  // namespace

bool CFormatBMP::IsFileOfType(const char* path) {
  char head[2];
  return ReadFileHead(path, head, 2) && head[0] == 'B' && head[1] == 'M';
}

// These are the formats that FormatOfBits can return, so a saved image comes back in the format it
// had.
bool CFormatBMP::CanSave(const ImageData* image) {
  if (!image) return false;
  switch (image->Format()) {
    case ImageFormat::P8: case ImageFormat::X1R5G5B5: case ImageFormat::R8G8B8:
    case ImageFormat::X8R8G8B8: case ImageFormat::P4: case ImageFormat::P1:
      return true;
    default:
      return false;
  }
}

ImageSet* CFormatBMP::ReadSet(IIOStream& stream, const char* name) {
  ByteReader in(stream);
  BmpHeader header;
  if (const char* problem = ReadHeader(in, header)) {
    LogCodecError(kCodec, name, problem);
    return nullptr;
  }
  const ImageFormat format = FormatOfBits(header.bits);
  if (format == ImageFormat::None) {
    DebugLogF("CFormatBMP::Load  biBitCount %d not supported yet.\n", header.bits);
    return nullptr;
  }
  if (const char* problem = CheckHeader(header)) {
    LogCodecError(kCodec, name, problem);
    return nullptr;
  }
  if (!CheckImageSize(header.width, header.height, kCodec, name)) return nullptr;
  const bool compressed = header.compression == kRle8 || header.compression == kRle4;
  // Full stride for all rows but the last, which counts without padding. For 3 x 2 pixels of 24
  // bits the stride is 12, so the total is 12 plus the bytes of one bare row.
  const std::int64_t pixelBytes = (header.height - 1) * PaddedRowBytes(header.width, header.bits) +
                                  LineBytesOf(format, header.width);
  // The bytes remaining still include the palette, so this is a lower bound that stops oversized
  // claims before allocation; ReadRows finds any smaller shortage.
  if (!compressed && static_cast<std::uint64_t>(pixelBytes) > in.Remaining()) {
    LogCodecError(kCodec, name, "file is shorter than its pixel rows");
    return nullptr;
  }
  // Run-length data has no fixed size, so only the ratio is tested: 2000 x 2000 pixels exceed the
  // allowance and need at least 977 bytes.
  if (compressed && !CheckPackedSize(static_cast<std::uint64_t>(header.width * header.height), in.Remaining(),
                                     kRlePixelsPerByte, kPackedPixelsAllowance, kCodec, name))
    return nullptr;
  // Held here so that the truncated case below frees the image; release() hands it over on
  // success.
  std::unique_ptr<ImageData> image(CreateCodecImage(header.width, header.height, format, kCodec, name));
  if (!image) return nullptr;
  if (header.bits <= 8) {
    const std::uint32_t entries = PaletteEntries(header);
    for (std::uint32_t i = 0; i < entries; ++i) {
      std::uint8_t bgrx[4];
      in.Read(bgrx, 4);
      // The file stores blue, green, red and a spare byte, while SetColor takes red first.
      image->GetPalette().SetColor(static_cast<int>(i), bgrx[2], bgrx[1], bgrx[0]);
    }
  }
  // Pixels start at the stated offset when it lies past what was read.
  if (header.pixelOffset > in.Position() && header.pixelOffset < in.Size()) in.SeekTo(header.pixelOffset);
  const bool complete = compressed ? DecodeRle(in, *image, header) : ReadRows(in, *image, header);
  if (!complete) {
    LogCodecError(kCodec, name, "file is truncated");
    return nullptr;
  }
  return SingleImageSet(image.release());
}

bool CFormatBMP::Write(IIOStream& stream, const char*, const ImageData& image, const ImageData*) {
  const int bits = image.BitsPerPixel() == 15 ? 16 : image.BitsPerPixel();
  const Palette& palette = image.GetPalette();
  // Above 8 bits full is 0, which forces entries to 0 whatever the palette holds.
  const std::uint32_t full = bits <= 8 ? 1u << bits : 0;
  // A P4 image with 10 colours writes 10 entries; with none, or with more than 16, it writes 16.
  const std::uint32_t entries = palette.Count() == 0 || palette.Count() > full ? full : palette.Count();
  const std::int64_t padded = PaddedRowBytes(image.Width(), bits);
  const std::uint32_t pixelOffset = kFileHeaderBytes + kInfoBytes + 4 * entries;
  const std::int64_t fileSize = pixelOffset + padded * image.Height();
  // The header has 32 bits for the file size. Checked before the first byte is written.
  if (fileSize > 0xFFFFFFFFll) return false;

  ByteWriter out(stream);
  out.U8('B');
  out.U8('M');
  out.U32(static_cast<std::uint32_t>(fileSize));
  out.U32(0);
  out.U32(pixelOffset);
  out.U32(kInfoBytes);
  out.U32(static_cast<std::uint32_t>(image.Width()));
  // A positive height declares bottom-up order, which the row loop at the end must match.
  out.U32(static_cast<std::uint32_t>(image.Height()));
  out.U16(1);
  out.U16(static_cast<std::uint16_t>(bits));
  out.Zeros(16);  // compression, image size, resolutions
  out.U32(entries);
  out.U32(0);
  const std::uint8_t* colours = palette.Entries();
  for (std::uint32_t i = 0; i < entries; ++i) {
    // False only for an empty palette, whose entries are then written as black.
    const bool known = i < palette.Count();
    const std::uint8_t bgrx[4] = {known ? colours[3 * i + 2] : std::uint8_t{0},
                                  known ? colours[3 * i + 1] : std::uint8_t{0}, known ? colours[3 * i] : std::uint8_t{0},
                                  0};
    out.Write(bgrx, 4);
  }
  for (int y = image.Height() - 1; y >= 0; --y) {
    out.Write(image.RowPointer(y), static_cast<std::size_t>(image.LineBytes()));
    out.Zeros(static_cast<std::size_t>(padded - image.LineBytes()));
  }
  return out.Ok();
}

}  // namespace Qor::Graphic
