/*
 * Chooses a codec for an image file by asking the registered ones in turn. Loading goes by the
 * codec's own test of the file, while saving goes by the path's extension and then by whether the
 * codec accepts the image. The map holds plain pointers, so a codec must stay alive for as long as
 * it is registered.
 */
#include "base/graphic/ImageFormatManager.h"

#include <cctype>
#include <cstring>

#include "base/os/OS.h"

namespace Qor::Graphic {

std::string ImageFormatManager::GetFormatName(const char* path) {
  for (const auto& [description, codec] : formats_) {
    if (codec->IsFileOfType(path)) return std::string(description.c_str());
  }
  return "Unknown";
}

ImageData* ImageFormatManager::LoadImage(const char* path, IAbstractFormat** used) {
  for (const auto& entry : formats_) {
    IAbstractFormat* codec = entry.second;
    if (!codec->IsFileOfType(path)) continue;
    // A codec that recognises the file but fails to decode it does not end the search. `used` is
    // written only on success, so the caller's variable is otherwise left as it was.
    if (ImageData* image = codec->LoadImage(path)) {
      if (used) *used = codec;
      return image;
    }
  }
  return nullptr;
}

ImageSet* ImageFormatManager::LoadSet(const char* path, IAbstractFormat** used) {
  for (const auto& entry : formats_) {
    IAbstractFormat* codec = entry.second;
    if (!codec->IsFileOfType(path)) continue;
    if (ImageSet* set = codec->LoadSet(path)) {
      if (used) *used = codec;
      return set;
    }
  }
  return nullptr;
}

bool ImageFormatManager::TrySave(const char* path, ImageData* image, bool filterMatches) {
  for (const auto& entry : formats_) {
    IAbstractFormat* codec = entry.second;
    // The two passes of SaveImage split the codecs by this test, so none is asked twice.
    if (FilterMatchesPath(codec->GetFilter(), path) != filterMatches) continue;
    if (codec->CanSave(image) && codec->Save(path, image, nullptr)) return true;
  }
  return false;
}

bool ImageFormatManager::SaveImage(const char* path, ImageData* image) {
  if (!image || !path) return false;
  return TrySave(path, image, true) || TrySave(path, image, false);
}

void ImageFormatManager::RegisterFormat(const char* description, IAbstractFormat* codec) {
  if (description && codec) formats_[HeapString(description)] = codec;
}

IAbstractFormat* ImageFormatManager::FindFormat(const char* description) const {
  auto it = formats_.find(HeapString(description ? description : ""));
  return it == formats_.end() ? nullptr : it->second;
}

ImageFormatManager& GetImageFormatManager() {
  static ImageFormatManager manager;
  return manager;
}

namespace {

bool SameNoCase(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    // The casts are needed because std::tolower is undefined for negative char values other than
    // EOF.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

bool FilterMatchesPath(const char* filter, const char* path) {
  if (!filter || !path) return false;
  const char* dot = std::strrchr(path, '.');
  // A separator after the last dot means that the dot belongs to a directory: "dir.v2/file" has no
  // extension.
  if (!dot || std::strpbrk(dot, "/\\")) return false;
  const std::size_t extension = std::strlen(dot);
  for (const char* pattern = filter; *pattern;) {
    const char* end = std::strchr(pattern, ';');
    // With "*.jpg;*.jpeg" and "a.JPEG" the extension has 5 characters, so a pattern must have 6:
    // the first has 5 and is passed over, the second matches.
    const std::size_t length = end ? static_cast<std::size_t>(end - pattern) : std::strlen(pattern);
    // Patterns have the form "*.ext".
    if (length == extension + 1 && pattern[0] == '*' && SameNoCase(pattern + 1, dot, extension)) return true;
    // The last pattern has no semicolon to skip, so the pointer stops on the terminator and the
    // loop ends.
    pattern += length + (end ? 1 : 0);
  }
  return false;
}

const char* ImageLoadFailure(const char* path) {
  return path != nullptr && OS::FileExists(path) ? "cannot be decoded" : "not found";
}

}  // namespace Qor::Graphic
