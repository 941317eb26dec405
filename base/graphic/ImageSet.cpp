/*
 * Releases a tree of owned pointers from the set down through frames and layers to images and
 * masks, so an image given to AddFrame must not be deleted elsewhere.
 */
#include "base/graphic/ImageSet.h"

namespace Qor::Graphic {

ImageSetLayer::~ImageSetLayer() {
  delete image;
  delete mask;
}

ImageSetFrame::~ImageSetFrame() {
  for (ImageSetLayer* layer : layers) delete layer;
}

ImageData* ImageSetFrame::FirstImage() const { return layers.empty() ? nullptr : layers.front()->image; }

ImageSetFrame* ImageSet::AddFrame(ImageData* image, ImageData* mask) {
  auto* frame = new ImageSetFrame;
  frame->layers.push_back(new ImageSetLayer(image, mask));
  frames.push_back(frame);
  return frame;
}

void ImageSet::Clear() {
  for (ImageSetFrame* frame : frames) delete frame;
  // Keeps the destructor's Clear from deleting the same frames again.
  frames.clear();
}

}  // namespace Qor::Graphic
