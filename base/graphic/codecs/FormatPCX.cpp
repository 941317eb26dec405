/*
 * Translates between run-length coded scan lines, which hold the colour planes one after another,
 * and image rows with interleaved pixels. ReadSet validates the header, unpacks each line with
 * DecodeScanLine and passes it to StoreRow; for P8 images it then looks for a palette at the end
 * of the file. Write goes the opposite way, gathering each row into planes for EncodeScanLine and
 * adding the palette last. A line buffer always covers all planes of one row.
 */
#include "base/graphic/codecs/FormatPCX.h"

#include <memory>
#include <vector>

#include "base/graphic/codecs/CodecIO.h"
#include "base/io/LittleEndian.h"

namespace Qor::Graphic {
namespace {

constexpr const char* kCodec = "CFormatPCX";
constexpr std::uint64_t kHeaderBytes = 128;
constexpr std::uint64_t kPaletteBytes = 769;

struct PcxHeader {
  std::uint8_t manufacturer = 0;
  std::uint8_t bitsPerPlane = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  int planes = 0;
  std::int64_t bytesPerLine = 0;
};

// The result counts only if the reader has not failed, which ReadSet tests before it calls
// CheckHeader.
PcxHeader ReadHeader(ByteReader& in) {
  std::uint8_t raw[kHeaderBytes];
  in.Read(raw, sizeof raw);
  auto u16 = [&](int at) { return LittleEndian::Load16(raw + at); };
  PcxHeader h;
  h.manufacturer = raw[0];
  h.bitsPerPlane = raw[3];
  // The header holds first and last coordinates, both inclusive: 0 and 319 give 320. The cast
  // keeps the result within 16 bits, so 0 and 65535 wrap to 0.
  h.width = static_cast<std::uint16_t>(u16(8) - u16(4) + 1);
  h.height = static_cast<std::uint16_t>(u16(10) - u16(6) + 1);
  h.planes = raw[65];
  h.bytesPerLine = u16(66);
  return h;
}

const char* CheckHeader(const PcxHeader& h) {
  if (h.manufacturer != 10 || h.bitsPerPlane != 8) return "not a PCX file of 8 bits per plane";
  if (h.planes < 1 || h.planes > 3) return "unsupported number of planes";
  // StoreRow reads up to the width from each plane, so a shorter plane would take it into the next
  // plane or past the buffer.
  if (h.bytesPerLine < h.width) return "bytes per line below the width";
  return nullptr;
}

// One scan line of run-length data; false when the input ends first.
bool DecodeScanLine(ByteReader& in, std::vector<std::uint8_t>& line) {
  std::size_t at = 0;
  while (at < line.size()) {
    const std::uint8_t byte = in.U8();
    std::size_t count = 1;
    std::uint8_t value = byte;
    // Two set top bits mark a run with its length in the other six: 0xC5 0x07 stands for five
    // bytes of 7. Other bytes stand for themselves.
    if ((byte & 0xC0) == 0xC0) {
      count = byte & 0x3F;
      value = in.U8();
    }
    if (in.Failed()) return false;
    // A run that reaches past the line is cut off there, and a run of length 0 adds nothing.
    for (; count > 0 && at < line.size(); --count) line[at++] = value;
  }
  return true;
}

void StoreRow(const std::vector<std::uint8_t>& line, const PcxHeader& h, std::uint8_t* row) {
  if (h.planes != 3) {
    std::copy(line.begin(), line.begin() + h.width, row);
    return;
  }
  for (std::int64_t x = 0; x < h.width; ++x) {
    // Planes come as red, green, blue, while the row wants blue first. With 4 bytes per line,
    // pixel 1 takes blue from line[9], green from line[5] and red from line[1].
    row[3 * x] = line[static_cast<std::size_t>(2 * h.bytesPerLine + x)];
    row[3 * x + 1] = line[static_cast<std::size_t>(h.bytesPerLine + x)];
    row[3 * x + 2] = line[static_cast<std::size_t>(x)];
  }
}

void ReadPaletteTrailer(ByteReader& in, ImageData& image) {
  // The palette is found by counting back from the end of the file, so this must run after the
  // rows are decoded. If it is missing or lacks its marker byte 12, the image keeps the palette it
  // has and loading still succeeds.
  if (in.Size() < kHeaderBytes + kPaletteBytes || !in.SeekTo(in.Size() - kPaletteBytes)) return;
  std::uint8_t trailer[kPaletteBytes];
  if (!in.Read(trailer, sizeof trailer) || trailer[0] != 12) return;
  for (int i = 0; i < 256; ++i) image.GetPalette().SetColor(i, trailer[1 + 3 * i], trailer[2 + 3 * i], trailer[3 + 3 * i]);
}

void FlushRun(ByteWriter& out, int count, std::uint8_t value) {
  if (count == 0) return;
  // A lone value from 0xC0 up would be read as a run marker, so it is written as a run of one:
  // 0xC5 becomes 0xC1 0xC5.
  if (count == 1 && value < 0xC0) {
    out.U8(value);
    return;
  }
  out.U8(static_cast<std::uint8_t>(0xC0 + count));
  out.U8(value);
}

void EncodeScanLine(ByteWriter& out, const std::vector<std::uint8_t>& line) {
  int count = 0;
  std::uint8_t value = 0;
  for (std::uint8_t byte : line) {
    if (count > 0 && byte != value) {
      FlushRun(out, count, value);
      count = 0;
    }
    value = byte;
    // Six bits hold at most 63, so 100 equal bytes become runs of 63 and 37. After a full run the
    // count is 0, and FlushRun then writes nothing at the line's end.
    if (++count == 63) {
      FlushRun(out, count, value);
      count = 0;
    }
  }
  FlushRun(out, count, value);
}

}  // namespace

// Judged by the first byte alone, whatever the file is called.
bool CFormatPCX::IsFileOfType(const char* path) {
  std::uint8_t first = 0;
  return ReadFileHead(path, &first, 1) && first == 10;
}

bool CFormatPCX::CanSave(const ImageData* image) {
  return image && (image->Format() == ImageFormat::P8 || image->Format() == ImageFormat::R8G8B8);
}

ImageSet* CFormatPCX::ReadSet(IIOStream& stream, const char* name) {
  ByteReader in(stream);
  const PcxHeader h = ReadHeader(in);
  const char* problem = in.Failed() ? "file is shorter than its header" : CheckHeader(h);
  if (problem) {
    LogCodecError(kCodec, name, problem);
    return nullptr;
  }
  if (!CheckImageSize(h.width, h.height, kCodec, name)) return nullptr;
  const std::int64_t lineBytes = h.bytesPerLine * h.planes;
  // A run of two bytes stands for at most 63 bytes of scan line.
  if (!CheckPackedSize(static_cast<std::uint64_t>(lineBytes * h.height), in.Remaining(), 32, 0, kCodec, name))
    return nullptr;
  const ImageFormat format = h.planes == 3 ? ImageFormat::R8G8B8 : ImageFormat::P8;
  std::unique_ptr<ImageData> image(CreateCodecImage(h.width, h.height, format, kCodec, name));
  if (!image) return nullptr;
  std::vector<std::uint8_t> line(static_cast<std::size_t>(lineBytes));
  for (int y = 0; y < image->Height(); ++y) {
    if (!DecodeScanLine(in, line)) {
      LogCodecError(kCodec, name, "file is truncated");
      return nullptr;
    }
    StoreRow(line, h, image->RowPointer(y));
  }
  if (format == ImageFormat::P8) ReadPaletteTrailer(in, *image);
  return SingleImageSet(image.release());
}

bool CFormatPCX::Write(IIOStream& stream, const char*, const ImageData& image, const ImageData*) {
  const bool rgb = image.Format() == ImageFormat::R8G8B8;
  const int width = image.Width();
  // The header has 16-bit fields for the last coordinates and for the bytes per line, which is the
  // full width.
  if (width > 0xFFFF || image.Height() > 0xFFFF) return false;
  std::uint8_t header[kHeaderBytes] = {10, 5, 1, 8};
  auto put16 = [&](int at, int value) { LittleEndian::Store16(header + at, static_cast<std::uint32_t>(value)); };
  put16(8, width - 1);
  put16(10, image.Height() - 1);
  put16(12, 72);
  put16(14, 72);
  header[65] = rgb ? 3 : 1;
  put16(66, width);
  put16(68, 1);
  ByteWriter out(stream);
  out.Write(header, sizeof header);
  std::vector<std::uint8_t> line(static_cast<std::size_t>(width) * (rgb ? 3 : 1));
  for (int y = 0; y < image.Height(); ++y) {
    const std::uint8_t* row = image.RowPointer(y);
    for (int x = 0; x < width; ++x) {
      if (!rgb) {
        line[x] = row[x];
        continue;
      }
      // Splits the pixels into planes, red first, undoing the order that StoreRow produces.
      line[x] = row[3 * x + 2];
      line[width + x] = row[3 * x + 1];
      line[2 * width + x] = row[3 * x];
    }
    EncodeScanLine(out, line);
  }
  const Palette& palette = image.GetPalette();
  if (palette.Count() > 0) {
    // Marker and colours make up the 769 bytes that ReadPaletteTrailer expects at the very end, so
    // nothing may be written after them. Entries the palette lacks become black.
    out.U8(12);
    for (std::uint32_t i = 0; i < 256; ++i) {
      const bool known = i < palette.Count();
      const std::uint8_t rgbEntry[3] = {known ? palette.Red(static_cast<int>(i)) : std::uint8_t{0},
                                        known ? palette.Green(static_cast<int>(i)) : std::uint8_t{0},
                                        known ? palette.Blue(static_cast<int>(i)) : std::uint8_t{0}};
      out.Write(rgbEntry, 3);
    }
  }
  return out.Ok();
}

}  // namespace Qor::Graphic
