#pragma once
// Truevision TGA files: uncompressed and run-length encoded 8, 15, 16, 24 and 32 bits
// per pixel; written uncompressed bottom-up.

#include "base/graphic/AbstractImageFileFormat.h"

namespace Qor::Graphic {

class CFormatTGA : public AbstractImageFileFormat {
 public:
  // The "TRUEVISION-XFILE" footer, or a name ending in "tga".
  bool IsFileOfType(const char* path) override;
  bool CanSave(const ImageData* image) override;
  const char* GetDescription() override { return "TGA Image"; }
  const char* GetFilter() override { return "*.tga"; }
  ImageSet* ReadSet(IIOStream& stream, const char* name) override;

 protected:
  // An R8G8B8 image with a P8 mask of its size is written as 32 bits, the mask as alpha.
  bool Write(IIOStream& stream, const char* name, const ImageData& image, const ImageData* mask) override;
};

}  // namespace Qor::Graphic
