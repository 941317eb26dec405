#pragma once
// Result of multi-frame image loading: frames of layers, each layer an image and an
// optional mask. The lists live on the process heap, so a set made in one module can
// be released in another; the images are deleted through their virtual destructors.

#include <cstdint>
#include <vector>

#include "base/graphic/ImageData.h"
#include "base/memory/ProcessHeapAllocator.h"

namespace Qor::Graphic {

struct ImageSetLayer {
  ImageSetLayer(ImageData* layerImage, ImageData* layerMask) : image(layerImage), mask(layerMask) {}
  ImageSetLayer(const ImageSetLayer&) = delete;
  ImageSetLayer& operator=(const ImageSetLayer&) = delete;
  ~ImageSetLayer();

  ImageData* image = nullptr;  // owned
  ImageData* mask = nullptr;   // owned, may be null
};

struct ImageSetFrame {
  ImageSetFrame() = default;
  ImageSetFrame(const ImageSetFrame&) = delete;
  ImageSetFrame& operator=(const ImageSetFrame&) = delete;
  ~ImageSetFrame();

  // The first layer's image, or null when the frame has no layer.
  ImageData* FirstImage() const;

  std::vector<ImageSetLayer*, ProcessHeapAllocator<ImageSetLayer*>> layers;
  std::uint32_t delay = 0;  // milliseconds
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t reserved1 = 0;
  std::int32_t reserved2 = 0;
};

class ImageSet {
 public:
  ImageSet() = default;
  ImageSet(const ImageSet&) = delete;
  ImageSet& operator=(const ImageSet&) = delete;
  ~ImageSet() { Clear(); }

  // Appends a frame of one layer holding image and mask (both owned from now on).
  ImageSetFrame* AddFrame(ImageData* image, ImageData* mask);
  // Deletes every frame with its layers, images and masks.
  void Clear();

  std::size_t FrameCount() const { return frames.size(); }
  ImageSetFrame* Frame(std::size_t i) const { return frames[i]; }

  std::vector<ImageSetFrame*, ProcessHeapAllocator<ImageSetFrame*>> frames;
  std::uint32_t reserved = 0;
};

}  // namespace Qor::Graphic
