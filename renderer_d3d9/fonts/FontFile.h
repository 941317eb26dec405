#pragma once
// The renderer's font file (little-endian): version byte 3, format byte (1 is read as A8),
// a 32-bit letter count L, then records, each a 32-bit tag: 1 is followed by L letters
// (code, width, height as 32 bits each, then height rows of pixels), 0 ends the file,
// any other tag carries nothing. A later letter of a code replaces the earlier one.

#include <cstdint>
#include <map>
#include <memory>

#include "base/graphic/Image.h"
#include "base/graphic/ImageData.h"

namespace Qor {
class IIOStream;
}

namespace Vellor {

struct FontFile {
  static constexpr std::uint8_t kVersion = 3;
  // A letter with its one pixel of margin on every side must fit a 256 by 256 page.
  static constexpr std::uint32_t kMaxLetterSize = 254;

  Qor::Graphic::ImageFormat format = Qor::Graphic::ImageFormat::None;
  std::map<std::uint32_t, std::unique_ptr<Qor::Graphic::Image>> letters;
};

// Reads the font file from the stream; false (logged with name) for a wrong version, a
// format without whole-byte pixels, or a letter larger than a page takes. A read that
// fails ends the records; the letters read until then are kept.
bool ReadFontFile(Qor::IIOStream& stream, FontFile& out, const char* name);

}  // namespace Vellor
