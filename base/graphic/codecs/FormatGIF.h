#pragma once
// GIF files: single images and animations read into sets of screen-sized P8 frames;
// single P8 images and animated sets of P8 frames written as "GIF89a".

#include "base/graphic/AbstractImageFileFormat.h"

namespace Qor::Graphic {

class CFormatGIF : public AbstractImageFileFormat {
 public:
  // The name ends in "GIF"; the content is not looked at.
  bool IsFileOfType(const char* path) override;
  bool CanSaveSet(const ImageSet* set) override;
  bool CanSave(const ImageData* image) override;
  const char* GetDescription() override { return "GIF Image"; }
  const char* GetFilter() override { return "*.gif"; }
  bool SaveSet(const char* path, ImageSet* set) override;
  ImageSet* ReadSet(IIOStream& stream, const char* name) override;
  // The animated file: every frame P8, each with its own colour table and delay.
  bool WriteSet(IIOStream& stream, const char* name, const ImageSet& set);

 protected:
  bool Write(IIOStream& stream, const char* name, const ImageData& image, const ImageData* mask) override;
};

}  // namespace Qor::Graphic
