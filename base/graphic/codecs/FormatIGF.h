#pragma once
// The library's own raw image file: one image buffer with its bits per pixel and, for
// the indexed formats, its palette; several frames are written as an animation file.

#include "base/graphic/AbstractImageFileFormat.h"

namespace Qor::Graphic {

class CFormatIGF : public AbstractImageFileFormat {
 public:
  // The file's first byte is 1, 5, 6 or 7.
  bool IsFileOfType(const char* path) override;
  bool CanSaveSet(const ImageSet*) override { return true; }
  bool CanSave(const ImageData* image) override;
  const char* GetDescription() override { return "IGF Image"; }
  const char* GetFilter() override { return "*.igf"; }
  // Only names ending in "IGF" are read.
  ImageSet* LoadSet(const char* path) override;
  // One frame: that frame's image; more: an animation file of every frame's image.
  bool SaveSet(const char* path, ImageSet* set) override;
  ImageSet* ReadSet(IIOStream& stream, const char* name) override;

 protected:
  bool Write(IIOStream& stream, const char* name, const ImageData& image, const ImageData* mask) override;
};

}  // namespace Qor::Graphic
