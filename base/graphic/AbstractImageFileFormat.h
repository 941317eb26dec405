#pragma once
// The interface of an image codec and its base with an option map. The interface
// crosses module borders: keep its operations in this order.

#include <cstddef>
#include <map>
#include <string>

#include "base/graphic/ImageData.h"
#include "base/graphic/ImageSet.h"
#include "base/io/IOStream.h"

namespace Qor::Graphic {

class IAbstractFormat {
 public:
  // The codec recognises the file.
  virtual bool IsFileOfType(const char* path) = 0;
  virtual bool CanSaveSet(const ImageSet* set) = 0;
  virtual bool CanSave(const ImageData* image) = 0;
  // The codec's name, its key in the registry.
  virtual const char* GetDescription() = 0;
  // File-name patterns such as "*.jpg;*.jpeg".
  virtual const char* GetFilter() = 0;
  // A new image owned by the caller, or null.
  virtual ImageData* LoadImage(const char* path) = 0;
  // A new set owned by the caller, or null.
  virtual ImageSet* LoadSet(const char* path) = 0;
  virtual bool SaveSet(const char* path, ImageSet* set) = 0;
  virtual bool Save(const char* path, ImageData* image, ImageData* mask) = 0;
  virtual void SetOption(const std::string& key, const std::string& value) = 0;
  virtual std::string GetOption(const std::string& key) = 0;
  virtual ~IAbstractFormat() = default;
};

class AbstractImageFileFormat : public IAbstractFormat {
 public:
  bool CanSaveSet(const ImageSet*) override { return false; }
  const char* GetDescription() override { return "Abstract Image File Format Base"; }
  // The first frame's first image of LoadSet; the rest of the set is released.
  ImageData* LoadImage(const char* path) override;
  // Opens the file and decodes it with ReadSet.
  ImageSet* LoadSet(const char* path) override;
  bool SaveSet(const char*, ImageSet*) override { return false; }
  // CanSave, then creates the file and encodes it with Write.
  bool Save(const char* path, ImageData* image, ImageData* mask) override;
  void SetOption(const std::string& key, const std::string& value) override { options_[key] = value; }
  std::string GetOption(const std::string& key) override;

  // Decodes the stream from its current position; `name` names the input in log lines.
  virtual ImageSet* ReadSet(IIOStream& stream, const char* name) = 0;
  // Encodes the image into the stream when CanSave accepts it; false otherwise or when a write fails.
  bool SaveTo(IIOStream& stream, const char* name, const ImageData& image, const ImageData* mask);

  // Decodes size bytes at data (not copied).
  ImageSet* LoadSetFromMemory(const void* data, std::size_t size, const char* name);

  // A set of one frame holding image and mask; null (and both deleted) without an image.
  static ImageSet* SingleImageSet(ImageData* image, ImageData* mask = nullptr);

 protected:
  // Encodes an image that CanSave accepted; false when a write fails or the codec cannot write.
  virtual bool Write(IIOStream& stream, const char* name, const ImageData& image, const ImageData* mask);
  // The first count bytes of the file; false when it cannot be opened or is shorter.
  static bool ReadFileHead(const char* path, void* buffer, std::size_t count);
  // The path ends in the given text, compared without regard to ASCII case.
  static bool EndsWithNoCase(const char* path, const char* ending);

 private:
  std::map<std::string, std::string> options_;
};

}  // namespace Qor::Graphic
