/*
 * Provides the file and memory handling shared by image formats, leaving the decoding to ReadSet
 * and the encoding to Write. Loading from a path or from memory opens a stream and passes it to
 * ReadSet; LoadImage then takes a single picture out of the resulting set. Saving runs from Save
 * through SaveTo to Write, with CanSave as the gate. Failures come back as null or false.
 */
#include "base/graphic/AbstractImageFileFormat.h"

#include <cctype>
#include <cstring>
#include <memory>

#include "base/io/FileStream.h"
#include "base/io/MemoryStream.h"
#include "base/log/DebugLog.h"

namespace Qor::Graphic {

ImageData* AbstractImageFileFormat::LoadImage(const char* path) {
  std::unique_ptr<ImageSet> set(LoadSet(path));
  if (!set || set->frames.empty() || set->frames.front()->layers.empty()) return nullptr;
  ImageSetLayer* layer = set->frames.front()->layers.front();
  ImageData* image = layer->image;
  // Detaches the image before the set is destroyed at return; from here on it belongs to the
  // caller.
  layer->image = nullptr;
  return image;
}

ImageSet* AbstractImageFileFormat::LoadSet(const char* path) {
  IO::FileStream file;
  if (!path || !file.Open(path, OS::OpenRead)) {
    DebugLogError("%s: cannot open %s", GetDescription(), path ? path : "(null)");
    return nullptr;
  }
  return ReadSet(file, path);
}

bool AbstractImageFileFormat::Save(const char* path, ImageData* image, ImageData* mask) {
  // CanSave is asked before the file is opened, so an unsupported image leaves the path untouched.
  if (!path || !image || !CanSave(image)) return false;
  IO::FileStream file;
  if (!file.Open(path, OS::OpenWrite)) {
    DebugLogError("%s: cannot create %s", GetDescription(), path);
    return false;
  }
  const bool written = SaveTo(file, path, *image, mask) && file.Flush();
  if (!written) DebugLogError("%s: writing %s failed", GetDescription(), path);
  return written;
}

bool AbstractImageFileFormat::SaveTo(IIOStream& stream, const char* name, const ImageData& image,
                                     const ImageData* mask) {
  // Asked again because SaveTo can be called directly with a stream.
  return CanSave(&image) && Write(stream, name, image, mask);
}

// A format without its own Write cannot save: this default makes SaveTo return false.
bool AbstractImageFileFormat::Write(IIOStream&, const char*, const ImageData&, const ImageData*) { return false; }

std::string AbstractImageFileFormat::GetOption(const std::string& key) {
  auto it = options_.find(key);
  return it == options_.end() ? std::string() : it->second;
}

ImageSet* AbstractImageFileFormat::LoadSetFromMemory(const void* data, std::size_t size, const char* name) {
  MemoryStream stream;
  // The stream takes a 32-bit size; without the limit, 4 GiB plus 1 byte would be cut to 1.
  if (size > 0xFFFFFFFFu || !stream.OpenMemory(data, static_cast<std::uint32_t>(size), 1)) return nullptr;
  return ReadSet(stream, name);
}

// Takes over both pictures, which is why the mask is deleted when there is no image to go with it.
ImageSet* AbstractImageFileFormat::SingleImageSet(ImageData* image, ImageData* mask) {
  if (!image) {
    delete mask;
    return nullptr;
  }
  auto* set = new ImageSet;
  set->AddFrame(image, mask);
  return set;
}

bool AbstractImageFileFormat::ReadFileHead(const char* path, void* buffer, std::size_t count) {
  IO::FileStream file;
  if (!path || !file.Open(path, OS::OpenRead)) return false;
  // A file shorter than count fails, even though part of the buffer may have been filled.
  return file.ReadBlock(buffer, static_cast<std::uint32_t>(count)) == count;
}

bool AbstractImageFileFormat::EndsWithNoCase(const char* path, const char* ending) {
  if (!path) return false;
  const std::size_t length = std::strlen(path);
  const std::size_t tail = std::strlen(ending);
  if (length < tail) return false;
  for (std::size_t i = 0; i < tail; ++i) {
    // "a.PNG" against ".png" compares from index 5 - 4 = 1. The casts matter because toupper is
    // undefined for negative char values.
    if (std::toupper(static_cast<unsigned char>(path[length - tail + i])) !=
        std::toupper(static_cast<unsigned char>(ending[i])))
      return false;
  }
  return true;
}

}  // namespace Qor::Graphic
