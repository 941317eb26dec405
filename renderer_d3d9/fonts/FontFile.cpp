/*
 * Decodes a font stream into letter images keyed by character code. ReadFontFile checks the header
 * and settles one pixel format, then walks the tagged records and has ReadLetter take each letter;
 * the result tells it to go on, stop or fail. The format must be known before the first letter,
 * because the number of bytes to read per letter follows from it.
 */
#include "renderer_d3d9/fonts/FontFile.h"

#include "base/io/ByteReader.h"
#include "base/log/DebugLog.h"

namespace Vellor {

namespace {

using Qor::Graphic::ImageFormat;

constexpr std::uint32_t kTagEnd = 0;
constexpr std::uint32_t kTagLetters = 1;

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

// Ended still counts as a successful load with the letters so far, while Refused fails the whole
// file.
enum class LetterRead { Done, Ended, Refused };

LetterRead ReadLetter(Qor::ByteReader& in, FontFile& out, const char* name) {
  const std::uint32_t code = in.U32();
  const std::uint32_t width = in.U32();
  const std::uint32_t height = in.U32();
  if (in.Failed()) return LetterRead::Ended;
  // Checked before the image is created, so a damaged size cannot ask for a huge buffer. A size of
  // 0 passes.
  if (width > FontFile::kMaxLetterSize || height > FontFile::kMaxLetterSize) {
    Qor::DebugLogError("KBasicFont::Load - Letter too big! %s: letter %u is %u x %u", name, code, width, height);
    return LetterRead::Refused;
  }
  auto letter = std::make_unique<Qor::Graphic::Image>();
  letter->Create(static_cast<int>(width), static_cast<int>(height), Qor::Graphic::BitsPerPixelOf(out.format));
  if (!in.Read(letter->pixels.data(), letter->pixels.size())) return LetterRead::Ended;
  out.letters[code] = std::move(letter);
  return LetterRead::Done;
}

}  // namespace

bool ReadFontFile(Qor::IIOStream& stream, FontFile& out, const char* name) {
  Qor::ByteReader in(stream);
  const std::uint8_t version = in.U8();
  if (in.Failed() || version != FontFile::kVersion) {
    Qor::DebugLogError("KBasicFont::Load - %s is no font file of version 3", name);
    return false;
  }
  const std::uint8_t format = in.U8();
  const std::uint32_t count = in.U32();
  if (in.Failed()) {
    Qor::DebugLogError("KBasicFont::Load - %s ends in its header", name);
    return false;
  }
  // Both formats take one byte per pixel, so the row size is unaffected.
  out.format = format == static_cast<std::uint8_t>(ImageFormat::P8) ? ImageFormat::A8 : static_cast<ImageFormat>(format);
  if (!IsLetterFormat(out.format)) {
    Qor::DebugLogError("KBasicFont::Load - %s has the unusable letter format %u", name, format);
    return false;
  }
  for (std::uint32_t tag = in.U32(); !in.Failed() && tag != kTagEnd; tag = in.U32()) {
    // A skipped record is only its 32-bit tag, so the next tag follows directly.
    if (tag != kTagLetters || count == 0) continue;
    for (std::uint32_t i = 0; i < count; ++i) {
      const LetterRead result = ReadLetter(in, out, name);
      if (result == LetterRead::Refused) return false;
      if (result == LetterRead::Ended) return true;
    }
  }
  return true;
}

}  // namespace Vellor
