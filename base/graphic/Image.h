#pragma once
// The older, simpler image records that the IGF writer and the drawing views still
// use: `Image` is a bare pixel block with a depth and a colour key, `Animation` a
// list of such images with a delay each.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Qor {
class IIOStream;
}

namespace Qor::Graphic {

class ImageData;

class Image {
 public:
  Image() = default;
  // A record with the buffer's rows (no palette, no colour key); empty for formats it
  // cannot hold.
  explicit Image(const ImageData& source);
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // Zeroed pixels of width x height at `depth` bits; false (and an empty record) when
  // the size is beyond the image budget.
  bool Create(int width, int height, int depth);
  // Bytes of one row: 2 x width at depth 15, else depth x width / 8 rounded up.
  static std::int64_t RowBytesOf(int width, int depth);
  std::int64_t RowBytes() const { return RowBytesOf(width, depth); }

  // Width and height (16 bits each), the colour key (32 bits) and the pixels.
  // False when the stream is not open or takes fewer bytes than written.
  bool SaveAt(IIOStream& stream) const;
  // The colour key as 0xRRGGBB: widened from 555 at depth 15 and 565 at depth 16.
  std::uint32_t ColorKeyRGB() const;

  std::uint8_t depth = 0;
  std::vector<std::uint8_t> extraData;  // an optional block carried with the image
  std::vector<std::uint8_t> pixels;     // height rows of RowBytes(), top row first
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint32_t reserved = 0;
  std::uint32_t colorKey = 0;  // in the image's own pixel encoding
};

class Animation {
 public:
  struct Frame {
    std::unique_ptr<Image> image;
    float delay = 0.0f;  // seconds
  };

  Animation() = default;
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  // Takes ownership of the image.
  void AddFrame(std::unique_ptr<Image> image, float delay);
  const std::vector<Frame>& Frames() const { return frames_; }
  // Deletes every frame; the first word and the mode become 0.
  void Clear();

  // Writes the IGF animation file; false and log lines when the file cannot be
  // written or not every image was saved.
  bool Save(const std::string& path) const;

  std::uint32_t firstWord = 0;
  std::uint32_t mode = 3;

 private:
  std::vector<Frame> frames_;
};

}  // namespace Qor::Graphic
