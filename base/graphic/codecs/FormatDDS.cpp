/*
 * Reads uncompressed 32-bit DirectDraw surfaces into an A8R8G8B8 image. ReadSet takes the
 * signature and the fixed-size description, logs the kind of surface, and goes on only if the
 * flags and masks match that format. It then checks the size against the bytes left and copies the
 * rows unchanged, top row first. Data behind that first surface is not read.
 */
#include "base/graphic/codecs/FormatDDS.h"

#include <cstring>
#include <memory>

#include "base/graphic/codecs/CodecIO.h"
#include "base/io/LittleEndian.h"
#include "base/log/DebugLog.h"

namespace Qor::Graphic {
namespace {

constexpr const char* kCodec = "CFormatDDS";
constexpr std::uint32_t kDescriptionBytes = 124;
constexpr std::uint32_t kFourCC = 0x4;
constexpr std::uint32_t kIndexed8 = 0x10;
constexpr std::uint32_t kRgb = 0x40;

struct Surface {
  std::uint32_t size = 0;
  std::uint32_t height = 0;
  std::uint32_t width = 0;
  std::uint32_t formatFlags = 0;
  std::uint32_t fourCC = 0;
  std::uint32_t redMask = 0;
  std::uint32_t alphaMask = 0;
};

// Offsets count from the description's size field, 4 bytes into the file: the height at 8 is file
// byte 12. The caller must test Failed() before it uses the result.
Surface ReadDescription(ByteReader& in) {
  std::uint8_t raw[kDescriptionBytes];
  in.Read(raw, sizeof raw);
  auto u32 = [&](int at) { return LittleEndian::Load32(raw + at); };
  Surface s;
  s.size = u32(0);
  s.height = u32(8);
  s.width = u32(12);
  s.formatFlags = u32(76);
  s.fourCC = u32(80);
  s.redMask = u32(88);
  s.alphaMask = u32(100);
  return s;
}

// Logs what kind of surface it is; false for the kinds that are not read at all.
bool LogKind(const Surface& s) {
  if (s.formatFlags & kIndexed8) {
    DebugLogF("Indexed to 8\n");
  } else if (s.formatFlags & kRgb) {
    DebugLogF("rgb\n");
  } else if (s.formatFlags & kFourCC) {
    DebugLogF("Im Moment nicht unterst\xFCtztes DDS-Format FourCC (%x) = (%c%c%c%c).\n", s.formatFlags,
              static_cast<char>(s.fourCC), static_cast<char>(s.fourCC >> 8), static_cast<char>(s.fourCC >> 16),
              static_cast<char>(s.fourCC >> 24));
    return false;
  } else {
    DebugLogF("Im Moment nicht unterst\xFCtztes DDS-Format (%x).\n", s.formatFlags);
    return false;
  }
  return true;
}

}  // namespace

bool CFormatDDS::IsFileOfType(const char* path) {
  char magic[4];
  return ReadFileHead(path, magic, 4) && std::memcmp(magic, "DDS ", 4) == 0;
}

ImageSet* CFormatDDS::ReadSet(IIOStream& stream, const char* name) {
  ByteReader in(stream);
  char magic[4];
  in.Read(magic, 4);
  const Surface s = ReadDescription(in);
  if (in.Failed() || std::memcmp(magic, "DDS ", 4) != 0 || s.size != kDescriptionBytes) {
    LogCodecError(kCodec, name, "not a DDS file");
    return nullptr;
  }
  if (!LogKind(s)) return nullptr;
  // LogKind also lets indexed surfaces pass; those without the RGB flag end here.
  if (!(s.formatFlags & kRgb) || s.redMask != 0x00FF0000 || s.alphaMask != 0xFF000000) {
    DebugLogF("Im Moment nicht unterst\xFCtztes DDS-Format.\n");
    return nullptr;
  }
  if (!CheckImageSize(s.width, s.height, kCodec, name)) return nullptr;
  // Unpacked data gets no allowance and one unit per byte: 256 x 256 pixels need 262144 bytes left
  // in the file.
  if (!CheckPackedSize(std::uint64_t{s.width} * s.height * 4, in.Remaining(), 1, 0, kCodec, name)) return nullptr;
  std::unique_ptr<ImageData> image(CreateCodecImage(s.width, s.height, ImageFormat::A8R8G8B8, kCodec, name));
  if (!image) return nullptr;
  // The results are not tested, as the check above already required 4 bytes for each pixel.
  for (int y = 0; y < image->Height(); ++y) in.Read(image->RowPointer(y), static_cast<std::size_t>(image->LineBytes()));
  return SingleImageSet(image.release());
}

}  // namespace Qor::Graphic
