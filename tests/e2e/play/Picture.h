#pragma once
// An image file read through the program's own codecs: screenshots of the running game,
// the sprite sheet and the font image. Pixels as 0xAARRGGBB, y counted from the top.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/graphic/ImageData.h"

struct Rect {
  int left, top, right, bottom;  // right and bottom excluded
};

class Picture {
 public:
  // An empty picture (no pixels) when the file cannot be read.
  explicit Picture(const std::string& path);
  Picture(Picture&&) noexcept;
  Picture& operator=(Picture&&) noexcept;
  ~Picture();

  bool Empty() const { return !image_; }
  int Width() const { return image_ ? image_->Width() : 0; }
  int Height() const { return image_ ? image_->Height() : 0; }
  // 0 outside the picture.
  std::uint32_t At(int x, int y) const;
  std::uint32_t Rgb(int x, int y) const { return At(x, y) & 0xFFFFFF; }

  // Pixels of the rectangle (clipped to the picture) for which the test holds.
  int Count(const Rect& area, const std::function<bool(std::uint32_t)>& test) const;
  // The pixels of the rectangle (clipped to the picture), row by row.
  std::vector<std::uint32_t> Pixels(const Rect& area) const;

 private:
  std::unique_ptr<Qor::Graphic::ImageData> image_;
};

// The colours differ by at most `tolerance` in each of red, green and blue.
bool Near(std::uint32_t colour, std::uint32_t expected, int tolerance = 8);
// A text pixel: white, or white blended half over the sky, the ground or black.
bool Ink(std::uint32_t colour);
