/*
 * Builds synthetic pictures, moves them in and out of packed image formats and exchanges them with
 * command-line tools as PNM files, so that results can be compared as plain 0xRRGGBB values. A
 * picture goes from MakePicture through ToImage into an image, and FromImage or ReadPnm turns a
 * result back into a picture. PatternColour ties the two directions together for indexed formats:
 * ToImage fills the palette from it and searches it again for each pixel, so MakePicture and
 * ToImage need the same colour count. Failures come back as null, false or an empty picture, which
 * the calling test has to check.
 */
#include "tests/base/graphic/CodecTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace CodecTest {

using Qor::Graphic::ImageData;
using Qor::Graphic::ImageFormat;

std::uint32_t PatternColour(int i) {
  static const std::uint32_t table[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF,
                                        0x808080, 0x800000, 0x008000, 0x000080, 0x808000, 0x008080, 0x800080, 0xC0C0C0};
  if (i < 16) return table[i];
  // From 16 on the channels are computed: i = 16 gives 592, 1616 and 944 modulo 256, that is
  // 0x5050B0.
  return static_cast<std::uint32_t>((i * 37 % 256) << 16 | (i * 101 % 256) << 8 | (i * 59 % 256));
}

Picture MakePicture(int width, int height, int colours) {
  Picture p;
  p.width = width;
  p.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (colours > 0) {
        // With 16 colours, x = 2 and y = 3 give 14 + 9 + 6 = 29, modulo 16 = 13, so entry 13,
        // 0x008080.
        p.rgb.push_back(PatternColour((x * 7 + y * 3 + x * y) % colours));
      } else {
        // Red runs across and green runs down. Dividing by size minus one lets the last column and
        // row reach 255, and the fallback of 1 avoids a division by zero when the picture is one
        // pixel wide or high.
        p.rgb.push_back(static_cast<std::uint32_t>((x * 255 / (width > 1 ? width - 1 : 1)) << 16 |
                                                   (y * 255 / (height > 1 ? height - 1 : 1)) << 8 |
                                                   ((x + y) * 13 % 256)));
      }
    }
  }
  return p;
}

namespace {
// Repeats the top bits in the low ones so that the full range is reached: 31 becomes 255 and 16
// becomes 132.
std::uint32_t Expand5(unsigned v) { return (v << 3) | (v >> 2); }
}  // namespace

std::uint32_t RgbAt(const ImageData& image, int x, int y) {
  const std::uint8_t* row = image.RowPointer(y);
  const auto& palette = image.GetPalette();
  // An index past the end of the palette yields a marker colour, so a bad index shows up as a
  // mismatch instead of a read out of range.
  auto fromPalette = [&](unsigned index) { return index < palette.Count() ? palette.ColorRGB(static_cast<int>(index)) : 0xDEADu; };
  switch (image.Format()) {
    case ImageFormat::P8: return fromPalette(row[x]);
    // The left pixel of a pair sits in the high nibble; P2 and P1 likewise start at the top bits
    // of the byte.
    case ImageFormat::P4: return fromPalette((row[x / 2] >> ((x & 1) ? 0 : 4)) & 15);
    case ImageFormat::P2: return fromPalette((row[x / 4] >> (6 - 2 * (x & 3))) & 3);
    case ImageFormat::P1: return fromPalette((row[x / 8] >> (7 - (x & 7))) & 1);
    case ImageFormat::X1R5G5B5: {
      const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
      return Expand5((v >> 10) & 31) << 16 | Expand5((v >> 5) & 31) << 8 | Expand5(v & 31);
    }
    case ImageFormat::R8G8B8: return row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x];
    // The fourth byte is left out, so pictures compare equal whatever alpha or filler an image
    // holds.
    case ImageFormat::X8R8G8B8:
    case ImageFormat::A8R8G8B8: return row[4 * x + 2] << 16 | row[4 * x + 1] << 8 | row[4 * x];
    default: return 0xBAD;
  }
}

Picture FromImage(const ImageData& image) {
  Picture p;
  p.width = image.Width();
  p.height = image.Height();
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) p.rgb.push_back(RgbAt(image, x, y));
  return p;
}

// The caller owns the returned image and must delete it; null means CreateData refused the size or
// format. The packed formats are filled with |=, which relies on the new rows being zero.
ImageData* ToImage(const Picture& picture, ImageFormat format, int colours) {
  auto* image = new ImageData;
  if (!image->CreateData(picture.width, picture.height, format)) {
    delete image;
    return nullptr;
  }
  for (int i = 0; i < colours && i < static_cast<int>(image->GetPalette().Count()); ++i) {
    const std::uint32_t c = PatternColour(i);
    image->GetPalette().SetColor(i, c >> 16, (c >> 8) & 255, c & 255);
  }
  for (int y = 0; y < picture.height; ++y) {
    std::uint8_t* row = image->RowPointer(y);
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t c = picture.At(x, y);
      // The search takes the first matching pattern colour. Without a match it ends at `colours`,
      // one past the last entry.
      unsigned index = 0;
      while (static_cast<int>(index) < colours && PatternColour(static_cast<int>(index)) != c) ++index;
      const std::uint8_t r = c >> 16, g = (c >> 8) & 255, b = c & 255;
      switch (format) {
        case ImageFormat::P8: row[x] = static_cast<std::uint8_t>(index); break;
        case ImageFormat::P4: row[x / 2] |= static_cast<std::uint8_t>(index << ((x & 1) ? 0 : 4)); break;
        case ImageFormat::P1: row[x / 8] |= static_cast<std::uint8_t>(index << (7 - (x & 7))); break;
        case ImageFormat::X1R5G5B5: {
          // 0xFF8040 becomes 31, 16 and 8, packed as 0x7E08 and stored low byte first.
          const unsigned v = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
          row[2 * x] = static_cast<std::uint8_t>(v);
          row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
          break;
        }
        case ImageFormat::R8G8B8: row[3 * x] = b; row[3 * x + 1] = g; row[3 * x + 2] = r; break;
        default:
          // The top byte varies with position, 35 at x = 2 and y = 3, and RgbAt does not read it
          // back.
          row[4 * x] = b; row[4 * x + 1] = g; row[4 * x + 2] = r; row[4 * x + 3] = static_cast<std::uint8_t>(x * 16 + y);
      }
    }
  }
  return image;
}

Picture Quantize5(Picture picture) {
  // Both sides of a comparison need this cut: Expand5 fills the low three bits, so 248 written to
  // a 15-bit pixel reads back as 255, and both reduce to 248.
  for (std::uint32_t& c : picture.rgb) c &= 0xF8F8F8;
  return picture;
}

bool WritePnm(const std::string& path, const Picture& picture, bool grey) {
  std::ofstream out(path, std::ios::binary);
  out << (grey ? "P5\n" : "P6\n") << picture.width << ' ' << picture.height << "\n255\n";
  for (std::uint32_t c : picture.rgb) {
    if (grey) {
      // Grey output takes the lowest byte alone, so the picture should have equal channels.
      out.put(static_cast<char>(c & 255));
    } else {
      out.put(static_cast<char>(c >> 16)).put(static_cast<char>((c >> 8) & 255)).put(static_cast<char>(c & 255));
    }
  }
  return static_cast<bool>(out);
}

Picture ReadPnm(const std::string& path) {
  Picture p;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  // A P4 header carries no maxval, so this default stands and passes the range check below.
  int maxval = 1;
  in >> magic >> p.width >> p.height;
  if (magic != "P4") in >> maxval;
  // Exactly one whitespace byte separates the header from the samples; skipping more could swallow
  // data that looks like whitespace.
  in.get();
  if (!in || maxval < 1 || maxval > 255) return Picture{};
  // With maxval 15, sample 7 becomes 7 * 255 / 15 = 119.
  auto sample = [&] { return static_cast<std::uint32_t>(in.get()) * 255 / static_cast<std::uint32_t>(maxval); };
  for (int y = 0; y < p.height; ++y) {
    // P4 rows are padded to whole bytes, so a width of 10 takes two, and a set bit means black.
    std::vector<unsigned char> bits((p.width + 7) / 8);
    if (magic == "P4") in.read(reinterpret_cast<char*>(bits.data()), static_cast<std::streamsize>(bits.size()));
    for (int x = 0; x < p.width; ++x) {
      if (magic == "P4") {
        p.rgb.push_back((bits[x / 8] >> (7 - x % 8)) & 1 ? 0x000000 : 0xFFFFFF);
      } else if (magic == "P5") {
        const std::uint32_t v = sample();
        p.rgb.push_back(v << 16 | v << 8 | v);
      } else {
        // Separate statements fix the reading order; inside a single expression the three reads
        // could happen in another order.
        const std::uint32_t r = sample();
        const std::uint32_t g = sample();
        const std::uint32_t b = sample();
        p.rgb.push_back(r << 16 | g << 8 | b);
      }
    }
  }
  // Reading past the end leaves the stream failed, so a truncated file gives an empty picture
  // instead of a partly wrong one.
  return in ? p : Picture{};
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool HaveTool(const char* name) {
#ifdef _WIN32
  (void)name;
  return false;
#else
  return Run(std::string("command -v ") + name + " >/dev/null 2>&1");
#endif
}

// Blocks until the shell is done. The redirect is appended to the text, so in a pipeline it
// silences the last command.
bool Run(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }

std::string ScratchFolder(const std::string& name) {
  // Needs a running test, because there is no current test info outside one.
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string leaf = std::string(info->test_suite_name()) + "." + info->name() + "." + name;
  for (char& c : leaf) {
    // Parameterised tests have slashes in their names, which would otherwise create nested
    // folders.
    if (c == '/' || c == '\\') c = '_';
  }
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vq-codec-tests" / leaf;
  // Clears what an earlier run left; a second call with the same name in one test also empties the
  // folder.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string() + "/";
}

const ImageData* FirstImage(const Qor::Graphic::ImageSet* set) {
  return set && !set->frames.empty() ? set->frames.front()->FirstImage() : nullptr;
}

const ImageData* FirstMask(const Qor::Graphic::ImageSet* set) {
  return set && !set->frames.empty() && !set->frames.front()->layers.empty() ? set->frames.front()->layers.front()->mask
                                                                             : nullptr;
}

void PutU16(std::vector<std::uint8_t>& out, unsigned value) {
  // Low byte first: 0x1234 gives 34 12, and bits above 16 are dropped.
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

}  // namespace CodecTest
