#pragma once
// Writes font files for the tests: version, format, letter count, then each letter's
// code, width, height and pixels.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace RendererTest {

struct FileLetter {
  std::uint32_t code, width, height;
};

// A font file of 32-bit letters (format 7), each filled with 0xffffffff.
inline std::vector<std::uint8_t> FontBytes(const std::vector<FileLetter>& letters, std::uint8_t version = 3,
                                           std::uint8_t format = 7) {
  std::vector<std::uint8_t> bytes{version, format};
  auto word = [&bytes](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  word(static_cast<std::uint32_t>(letters.size()));
  word(1);
  for (const FileLetter& l : letters) {
    word(l.code);
    word(l.width);
    word(l.height);
    // A letter too big for the reader is refused at its header: its pixels are left out,
    // so that a test of a huge size does not build a huge file.
    if (l.width <= 254 && l.height <= 254) bytes.insert(bytes.end(), std::size_t{l.width} * l.height * 4, 0xff);
  }
  word(0);
  return bytes;
}

}  // namespace RendererTest
