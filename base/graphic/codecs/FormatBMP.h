#pragma once
// Windows bitmap files: uncompressed 1, 4, 8, 16, 24 and 32 bits per pixel, bit-field
// 16 and 32 bits, run-length encoded 8 and 4 bits; written uncompressed bottom-up.

#include "base/graphic/AbstractImageFileFormat.h"

namespace Qor::Graphic {

class CFormatBMP : public AbstractImageFileFormat {
 public:
  bool IsFileOfType(const char* path) override;
  bool CanSave(const ImageData* image) override;
  const char* GetDescription() override { return "BMP Image"; }
  const char* GetFilter() override { return "*.bmp"; }
  ImageSet* ReadSet(IIOStream& stream, const char* name) override;

 protected:
  bool Write(IIOStream& stream, const char* name, const ImageData& image, const ImageData* mask) override;
};

}  // namespace Qor::Graphic
