#pragma once
// The registry of image file formats, offered to the program and its plug-ins as the
// service "ImageLoader". Codecs are not owned; they register explicitly (see
// RegisterStandardCodecs in codecs/StandardCodecs.h).

#include <string>

#include "base/graphic/AbstractImageFileFormat.h"
#include "base/memory/ProcessHeapAllocator.h"
#include "base/plugin_border/Service.h"

namespace Qor::Graphic {

class IImageFormatManager : public IService {
 public:
  // The description of the first codec that recognises the file, or "Unknown".
  virtual std::string GetFormatName(const char* path) = 0;
  // The first image a recognising codec produces; `used` receives that codec.
  virtual ImageData* LoadImage(const char* path, IAbstractFormat** used) = 0;
  virtual ImageSet* LoadSet(const char* path, IAbstractFormat** used) = 0;
  virtual bool SaveImage(const char* path, ImageData* image) = 0;
};

class ImageFormatManager : public Service::ServiceImpl<IImageFormatManager> {
 public:
  std::string GetFormatName(const char* path) override;
  ImageData* LoadImage(const char* path, IAbstractFormat** used = nullptr) override;
  ImageSet* LoadSet(const char* path, IAbstractFormat** used = nullptr) override;
  // Codecs whose filter names the path's extension are asked first, then the others,
  // each in description order; true from the first that accepts and writes the image.
  bool SaveImage(const char* path, ImageData* image) override;

  // Stores the codec under its description, replacing an earlier one of that name.
  void RegisterFormat(const char* description, IAbstractFormat* codec);
  // The codec registered under the description, or null.
  IAbstractFormat* FindFormat(const char* description) const;

  using FormatMap = HeapMap<HeapString, IAbstractFormat*>;
  const FormatMap& Formats() const { return formats_; }

 private:
  bool TrySave(const char* path, ImageData* image, bool filterMatches);

  FormatMap formats_;
};

// The one registry of the process, made empty on first use.
ImageFormatManager& GetImageFormatManager();

// The filter (patterns such as "*.jpg;*.jpeg") names the path's extension, without regard to case.
bool FilterMatchesPath(const char* filter, const char* path);

// Why an image file gave no image, for a log line: "not found" when there is no such file,
// else "cannot be decoded".
const char* ImageLoadFailure(const char* path);

}  // namespace Qor::Graphic
