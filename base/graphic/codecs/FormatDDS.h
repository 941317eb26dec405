#pragma once
// DirectDraw surface files: only uncompressed 32-bit surfaces with alpha (A8R8G8B8)
// are read; the codec cannot write.

#include "base/graphic/AbstractImageFileFormat.h"

namespace Qor::Graphic {

class CFormatDDS : public AbstractImageFileFormat {
 public:
  // The file's first four bytes are "DDS ".
  bool IsFileOfType(const char* path) override;
  bool CanSave(const ImageData*) override { return false; }
  const char* GetDescription() override { return "DDS Image"; }
  const char* GetFilter() override { return "*.dds"; }
  bool Save(const char*, ImageData*, ImageData*) override { return false; }
  ImageSet* ReadSet(IIOStream& stream, const char* name) override;
};

}  // namespace Qor::Graphic
