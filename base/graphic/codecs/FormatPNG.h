#pragma once
// PNG files, read through libpng; transparency comes as a separate P8 mask layer.

#include "base/graphic/AbstractImageFileFormat.h"

namespace Qor::Graphic {

class CFormatPNG : public AbstractImageFileFormat {
 public:
  // The name ends in "PNG".
  bool IsFileOfType(const char* path) override;
  bool CanSave(const ImageData*) override { return false; }
  const char* GetDescription() override { return "PNG Image"; }
  const char* GetFilter() override { return "*.png"; }
  ImageSet* LoadSet(const char* path) override;
  bool Save(const char*, ImageData*, ImageData*) override { return false; }
  ImageSet* ReadSet(IIOStream& stream, const char* name) override;
};

}  // namespace Qor::Graphic
