#pragma once
// A texture made by a renderer. The renderer owns it; the program keeps plain pointers
// and reads format and sizes straight from the object, so the order and widths of the
// fields and of the virtual operations are shared with separately built plug-ins.

#include <cstdint>
#include <cstring>

#include "base/graphic/ImageData.h"

class KTexture {
 public:
  KTexture() = default;
  KTexture(const KTexture&) = delete;
  KTexture& operator=(const KTexture&) = delete;

  // Drops the device texture; the texture can be restored later.
  virtual bool ReleaseDeviceTexture() = 0;
  // True when the texture lost its device texture and cannot rebuild it by itself.
  virtual bool NeedsRestore() = 0;
  virtual ~KTexture() { delete[] fileName; }

  // Keeps a copy of name (null clears it).
  void SetFileName(const char* name) {
    delete[] fileName;
    fileName = nullptr;
    fileNameLength = 0;
    if (!name) return;
    const std::size_t length = std::strlen(name);
    fileName = new char[length + 1];
    std::memcpy(fileName, name, length + 1);
    fileNameLength = static_cast<std::uint32_t>(length);
  }
  // "" for a texture that was not loaded from a file.
  const char* FileName() const { return fileName ? fileName : ""; }

  Qor::Graphic::ImageFormat format = Qor::Graphic::ImageFormat::None;
  // Zero-terminated, owned; null when empty.
  char* fileName = nullptr;
  std::uint32_t fileNameLength = 0;
  // The size asked for.
  std::uint32_t requestedWidth = 0;
  std::uint32_t requestedHeight = 0;
  // The size of level 0 as the device made it.
  std::uint32_t textureWidth = 0;
  std::uint32_t textureHeight = 0;
  // 0xRRGGBB given when loading; 0 = none.
  std::uint32_t colourKey = 0;
};
