#pragma once
// Windows icon files: the first image (16 colours, 256 colours or 24 bits) is read as
// a colour image and a P8 mask (255 visible, 0 transparent); P8 images are written as
// one-image icons.

#include "base/graphic/AbstractImageFileFormat.h"

namespace Qor::Graphic {

class CFormatIcon : public AbstractImageFileFormat {
 public:
  // The name ends in "ICO" and the file's type field is 1.
  bool IsFileOfType(const char* path) override;
  bool CanSave(const ImageData* image) override;
  const char* GetDescription() override { return "Icon Image"; }
  const char* GetFilter() override { return "*.ico"; }
  ImageSet* ReadSet(IIOStream& stream, const char* name) override;

 protected:
  // A mask, when given, must be a P8 image of the image's size.
  bool Write(IIOStream& stream, const char* name, const ImageData& image, const ImageData* mask) override;
};

}  // namespace Qor::Graphic
