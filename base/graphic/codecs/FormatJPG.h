#pragma once
// JPEG files, read through libjpeg into R8G8B8 images. The codec cannot write.

#include "base/graphic/AbstractImageFileFormat.h"

namespace Qor::Graphic {

class CFormatJPG : public AbstractImageFileFormat {
 public:
  // The name is at least four characters long and ends in "JPG" or "JPEG".
  bool IsFileOfType(const char* path) override;
  bool CanSave(const ImageData* image) override;
  const char* GetDescription() override { return "JPEG Image"; }
  const char* GetFilter() override { return "*.jpg;*.jpeg"; }
  bool Save(const char*, ImageData*, ImageData*) override { return false; }
  ImageSet* ReadSet(IIOStream& stream, const char* name) override;
};

}  // namespace Qor::Graphic
