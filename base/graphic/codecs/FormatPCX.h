#pragma once
// PCX files of 8 bits per plane: one plane with a 256-colour palette at the end of
// the file (P8) or three colour planes (R8G8B8), run-length encoded.

#include "base/graphic/AbstractImageFileFormat.h"

namespace Qor::Graphic {

class CFormatPCX : public AbstractImageFileFormat {
 public:
  // The file's first byte is 10.
  bool IsFileOfType(const char* path) override;
  bool CanSave(const ImageData* image) override;
  const char* GetDescription() override { return "PCX Image"; }
  const char* GetFilter() override { return "*.pcx"; }
  ImageSet* ReadSet(IIOStream& stream, const char* name) override;

 protected:
  bool Write(IIOStream& stream, const char* name, const ImageData& image, const ImageData* mask) override;
};

}  // namespace Qor::Graphic
