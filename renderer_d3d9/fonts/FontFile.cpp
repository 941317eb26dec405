#include "renderer_d3d9/fonts/FontFile.h"

#include "base/io/IOStream.h"
#include "base/io/LittleEndian.h"
#include "base/log/DebugLog.h"

namespace Vellor {

namespace {

using Qor::Graphic::ImageFormat;

constexpr std::uint32_t kTagEnd = 0;
constexpr std::uint32_t kTagLetters = 1;

bool ReadByte(Qor::IIOStream& stream, std::uint8_t& value) { return stream.ReadBlock(&value, 1) == 1; }

bool ReadWord(Qor::IIOStream& stream, std::uint32_t& value) {
  std::uint8_t bytes[4];
  if (stream.ReadBlock(bytes, 4) != 4) return false;
  value = Qor::LittleEndian::Load32(bytes);
  return true;
}

// Formats of whole bytes per pixel that a page can be drawn and converted in.
bool IsLetterFormat(ImageFormat format) {
  switch (format) {
    case ImageFormat::A8:
    case ImageFormat::A1R5G5B5:
    case ImageFormat::X1R5G5B5:
    case ImageFormat::R5G6B5:
    case ImageFormat::R8G8B8:
    case ImageFormat::X8R8G8B8:
    case ImageFormat::A8R8G8B8:
    case ImageFormat::A4R4G4B4:
      return true;
    default:
      return false;
  }
}

enum class LetterRead { Done, Ended, Refused };

LetterRead ReadLetter(Qor::IIOStream& stream, FontFile& out, const char* name) {
  std::uint32_t code = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  if (!ReadWord(stream, code) || !ReadWord(stream, width) || !ReadWord(stream, height)) return LetterRead::Ended;
  if (width > FontFile::kMaxLetterSize || height > FontFile::kMaxLetterSize) {
    Qor::DebugLogError("KBasicFont::Load - Letter too big! %s: letter %u is %u x %u", name, code, width, height);
    return LetterRead::Refused;
  }
  auto letter = std::make_unique<Qor::Graphic::Image>();
  letter->Create(static_cast<int>(width), static_cast<int>(height), Qor::Graphic::BitsPerPixelOf(out.format));
  const auto bytes = static_cast<std::uint32_t>(letter->pixels.size());
  if (bytes && stream.ReadBlock(letter->pixels.data(), bytes) != bytes) return LetterRead::Ended;
  out.letters[code] = std::move(letter);
  return LetterRead::Done;
}

}  // namespace

bool ReadFontFile(Qor::IIOStream& stream, FontFile& out, const char* name) {
  std::uint8_t version = 0;
  if (!ReadByte(stream, version) || version != FontFile::kVersion) {
    Qor::DebugLogError("KBasicFont::Load - %s is no font file of version 3", name);
    return false;
  }
  std::uint8_t format = 0;
  std::uint32_t count = 0;
  if (!ReadByte(stream, format) || !ReadWord(stream, count)) {
    Qor::DebugLogError("KBasicFont::Load - %s ends in its header", name);
    return false;
  }
  out.format = format == static_cast<std::uint8_t>(ImageFormat::P8) ? ImageFormat::A8 : static_cast<ImageFormat>(format);
  if (!IsLetterFormat(out.format)) {
    Qor::DebugLogError("KBasicFont::Load - %s has the unusable letter format %u", name, format);
    return false;
  }
  std::uint32_t tag = 0;
  while (ReadWord(stream, tag) && tag != kTagEnd) {
    if (tag != kTagLetters || count == 0) continue;
    for (std::uint32_t i = 0; i < count; ++i) {
      const LetterRead result = ReadLetter(stream, out, name);
      if (result == LetterRead::Refused) return false;
      if (result == LetterRead::Ended) return true;
    }
  }
  return true;
}

}  // namespace Vellor
