#pragma once
// Shared body of the image decoder fuzz targets: decode the bytes from memory and read
// every row of every image and mask that comes back.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/graphic/ImageSet.h"

namespace ImageFuzz {

inline unsigned TouchRows(const Qor::Graphic::ImageData* image) {
  unsigned sum = 0;
  if (!image) return sum;
  for (int y = 0; y < image->Height(); ++y) {
    const std::uint8_t* row = image->RowPointer(y);
    sum += row[0] + row[image->LineBytes() - 1];
  }
  return sum;
}

template <class Codec>
int Decode(const std::uint8_t* data, std::size_t size) {
  static Codec codec;
  std::unique_ptr<Qor::Graphic::ImageSet> set(codec.LoadSetFromMemory(data, size, "fuzz"));
  if (!set) return 0;
  volatile unsigned sum = 0;
  for (const Qor::Graphic::ImageSetFrame* frame : set->frames) {
    for (const Qor::Graphic::ImageSetLayer* layer : frame->layers) sum = sum + TouchRows(layer->image) + TouchRows(layer->mask);
  }
  return 0;
}

}  // namespace ImageFuzz
