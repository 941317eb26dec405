/*
 * Loads an image with the program's codecs, brings it to one 32-bit format and gives out its
 * pixels with bounds checked. At is the access the rest goes through: Pixels collects from it and
 * Count tests what Pixels returns. An image that could not be read has size 0 and so yields no
 * pixels, which lets callers go on without a check of their own. Near and Ink judge single colours
 * and ignore alpha.
 */
#include "tests/e2e/play/Picture.h"

#include <algorithm>
#include <cstdlib>

#include "base/graphic/ImageFormatManager.h"
#include "base/graphic/codecs/StandardCodecs.h"

namespace {

// The manager is made at first use and shared by all pictures. The flag keeps the codecs from
// being registered again with each load.
Qor::Graphic::ImageFormatManager& Codecs() {
  static Qor::Graphic::ImageFormatManager manager;
  static bool registered = false;
  if (!registered) {
    Qor::Graphic::RegisterStandardCodecs(manager);
    registered = true;
  }
  return manager;
}

int Channel(std::uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

}  // namespace

Picture::Picture(const std::string& path) : image_(Codecs().LoadImage(path.c_str())) {
  // The colour tests take 0xAARRGGBB for granted, so an image that cannot be converted is dropped
  // and counts as unreadable.
  if (image_ && !image_->ConvertSelfTo(Qor::Graphic::ImageFormat::A8R8G8B8)) image_.reset();
}

Picture::Picture(Picture&&) noexcept = default;
Picture& Picture::operator=(Picture&&) noexcept = default;
Picture::~Picture() = default;

std::uint32_t Picture::At(int x, int y) const {
  if (!image_ || !image_->Contains(x, y)) return 0;
  return image_->GetPixel(x, y);
}

int Picture::Count(const Rect& area, const std::function<bool(std::uint32_t)>& test) const {
  int count = 0;
  for (std::uint32_t colour : Pixels(area))
    if (test(colour)) ++count;
  return count;
}

std::vector<std::uint32_t> Picture::Pixels(const Rect& area) const {
  std::vector<std::uint32_t> pixels;
  // Clipping comes before the loop: a left edge of -5 starts at 0, and a rectangle wholly outside
  // gives an empty list.
  for (int y = std::max(area.top, 0); y < std::min(area.bottom, Height()); ++y)
    for (int x = std::max(area.left, 0); x < std::min(area.right, Width()); ++x) pixels.push_back(At(x, y));
  return pixels;
}

// A difference equal to the tolerance still passes. One channel that is too far off is enough to
// fail, however close the others are.
bool Near(std::uint32_t colour, std::uint32_t expected, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(Channel(colour, shift) - Channel(expected, shift)) > tolerance) return false;
  return true;
}

// The darkest channel decides, so a strong colour is no ink: 0x40C040 has 0x40 as its lowest and
// fails, while the grey 0x7F7F7F passes.
bool Ink(std::uint32_t colour) {
  // The sky's darkest channel is at most 0x4A, the ground's 0x40; half-lit text over
  // them is at least 0x8F, and over black 0x7F.
  return std::min({Channel(colour, 0), Channel(colour, 8), Channel(colour, 16)}) >= 0x70;
}
