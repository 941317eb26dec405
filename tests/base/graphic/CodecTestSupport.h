#pragma once
// Helpers of the codec tests: reference pictures, PNM files for the netpbm tools,
// pixel access across formats, and a scratch folder.

#include <cstdint>
#include <string>
#include <vector>

#include "base/graphic/ImageData.h"
#include "base/graphic/ImageSet.h"

namespace CodecTest {

// A picture as 0xRRGGBB values, row by row from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;
  std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

// A test pattern; `colours` > 0 limits it to that many distinct colours, 0 gives a gradient.
Picture MakePicture(int width, int height, int colours = 0);
// Distinct colour number i of the limited patterns.
std::uint32_t PatternColour(int i);

// Every pixel of the image as 0xRRGGBB (indexed formats through the palette).
Picture FromImage(const Qor::Graphic::ImageData& image);
std::uint32_t RgbAt(const Qor::Graphic::ImageData& image, int x, int y);
// An image of the picture in the given format (indexed formats get the pattern's palette).
Qor::Graphic::ImageData* ToImage(const Picture& picture, Qor::Graphic::ImageFormat format, int colours = 0);

// The picture with every channel cut to its top five bits (compares 15-bit pixels).
Picture Quantize5(Picture picture);

bool WritePnm(const std::string& path, const Picture& picture, bool grey = false);
// Reads P4, P5 and P6 files of maxval up to 255, scaled to 255; an empty picture on failure.
Picture ReadPnm(const std::string& path);

std::vector<std::uint8_t> ReadBytes(const std::string& path);
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Host only: the tool is on PATH.
bool HaveTool(const char* name);
// Runs a shell command line; true when it exits with 0.
bool Run(const std::string& command);

// A fresh folder for the files of one test.
std::string ScratchFolder(const std::string& name);

// The first frame's first image of a set, or null.
const Qor::Graphic::ImageData* FirstImage(const Qor::Graphic::ImageSet* set);
const Qor::Graphic::ImageData* FirstMask(const Qor::Graphic::ImageSet* set);

// Little-endian bytes for hand-made files.
void PutU16(std::vector<std::uint8_t>& out, unsigned value);
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value);

}  // namespace CodecTest

// Skips the test when a command-line tool it needs is missing (always on Windows).
#define REQUIRE_TOOL(name) \
  if (!CodecTest::HaveTool(name)) GTEST_SKIP() << (name) << " not available"
