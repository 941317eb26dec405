#pragma once
// Button images: a P8 image whose palette is built into the reader, not stored.

#include "base/graphic/AbstractImageFileFormat.h"

namespace Qor::Graphic {

class CFormatBTN : public AbstractImageFileFormat {
 public:
  // The name ends in "BTN".
  bool IsFileOfType(const char* path) override;
  bool CanSave(const ImageData* image) override;
  const char* GetDescription() override { return "BTN Image"; }
  const char* GetFilter() override { return "*.btn"; }
  // Only names ending in "BTN" are read.
  ImageSet* LoadSet(const char* path) override;
  ImageSet* ReadSet(IIOStream& stream, const char* name) override;

 protected:
  bool Write(IIOStream& stream, const char* name, const ImageData& image, const ImageData* mask) override;
};

}  // namespace Qor::Graphic
