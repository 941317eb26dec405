#pragma once
// The Direct3D 9 texture, and the renderer's texture operations that the device class
// passes on to: creation with power-of-two sizes and format fall-backs, filling a level
// from an image (with colour keys), loading image files through the program's
// "ImageLoader", and restoring every texture after a device reset. Each texture keeps a
// copy of the image last copied into each level (or re-reads its files) so that it can
// be rebuilt without its caller.

#include <cstdint>
#include <string>
#include <vector>

#include "base/graphic/ImageData.h"
#include "base/plugin_border/KTexture.h"

struct IDirect3D9;
struct IDirect3DDevice9;
struct IDirect3DTexture9;
class KRenderer;
namespace Qor {
class IEnvironment;
}
namespace Qor::Graphic {
class IImageFormatManager;
}

class CDX9Texture : public KTexture {
 public:
  // 0 levels count as 1.
  CDX9Texture(int mipLevels, bool renderTarget);
  ~CDX9Texture() override;

  bool ReleaseDeviceTexture() override;
  // A render target without its device texture.
  bool NeedsRestore() override { return renderTarget && texture == nullptr; }

  // Makes the device texture (textureWidth by textureHeight, mipLevels, d3dFormat);
  // render targets in the DEFAULT pool, the others MANAGED. False without a device or
  // on failure.
  bool CreateDeviceTexture(IDirect3DDevice9* device);
  // Fills one level from the image (colour key 0: none) and keeps a copy of the image.
  bool CopyData(const Qor::Graphic::ImageData& image, std::uint32_t colourKey, int level);
  // The kept image of a level; false when that level was never filled.
  bool KeptImage(int level, Qor::Graphic::ImageData* out) const;
  // The size of a level: the texture size halved level times, at least 1.
  std::uint32_t LevelWidth(int level) const;
  std::uint32_t LevelHeight(int level) const;

  // The D3DFORMAT of the device texture.
  std::uint32_t d3dFormat = 0;
  IDirect3DTexture9* texture = nullptr;
  int mipLevels = 1;
  // File names of levels 1, 2, ... of a file texture.
  std::vector<std::string> mipFiles;
  // Element i: a copy of the image last copied into level i.
  std::vector<Qor::Graphic::ImageData> keptImages;
  bool renderTarget = false;
};

namespace Vellor {

// The D3DFORMAT of an image format; 0 (D3DFMT_UNKNOWN) and a log line for others.
std::uint32_t D3DFormatOf(Qor::Graphic::ImageFormat format);
// The image format of a D3DFORMAT; None and a log line for others.
Qor::Graphic::ImageFormat ImageFormatOfD3D(std::uint32_t d3dFormat);
// The smallest power of two not below size (1 for 0); sizes above 2^31 stay.
std::uint32_t PowerOfTwoAtLeast(std::uint32_t size);
// The format used when format itself is not supported: R8G8B8 -> X8R8G8B8,
// X1R5G5B5 -> R5G6B5; None for the others.
Qor::Graphic::ImageFormat FallbackFormat(Qor::Graphic::ImageFormat format);

// The registry's "ImageLoader" service; null without a registry or without the service.
Qor::Graphic::IImageFormatManager* ImageLoaderOf(Qor::IEnvironment* environment);

// Loads an image through the registry's "ImageLoader" service; forcedFormat (None:
// keep) and a colour key as the renderer's image loader does. supported answers
// whether the device takes a texture format. The caller owns the image; null when
// nothing could be loaded.
using FormatSupport = bool (*)(void* context, Qor::Graphic::ImageFormat format);
Qor::Graphic::ImageData* LoadImageFile(Qor::IEnvironment* environment, const char* file,
                                       Qor::Graphic::ImageFormat forcedFormat, std::uint32_t colourKey,
                                       FormatSupport supported, void* context);

// What the texture operations need of the renderer that owns the textures.
struct TextureDevice {
  IDirect3D9* d3d = nullptr;
  IDirect3DDevice9* device = nullptr;
  unsigned adapter = 0;
  // The D3DFORMAT of the display mode in use.
  std::uint32_t adapterFormat = 0;
  // Lists every texture made (AddTexture); its IsTextureFormatSupported is asked by the loader.
  KRenderer* owner = nullptr;
  // The registry that offers "ImageLoader".
  Qor::IEnvironment* environment = nullptr;
};

// The renderer's texture operations, for the device class to pass its slots on to.
// Each is a harmless false or null without a device.
namespace Textures {
bool IsFormatSupported(const TextureDevice& device, Qor::Graphic::ImageFormat format, bool renderTarget);
KTexture* Create(const TextureDevice& device, int width, int height, Qor::Graphic::ImageFormat format, int mipLevels,
                 bool renderTarget);
KTexture* CreateFromImage(const TextureDevice& device, const Qor::Graphic::ImageData* image, int mipLevels);
KTexture* Load(const TextureDevice& device, const char* file, Qor::Graphic::ImageFormat forcedFormat,
               std::uint32_t colourKey, int mipLevels);
bool CopyData(KTexture* texture, const Qor::Graphic::ImageData* image, std::uint32_t colourKey, int level);
bool ImageDataFrom(KTexture* texture, Qor::Graphic::ImageData* out, int level);
// Binds the texture (null: none) to a stage.
void Bind(IDirect3DDevice9* device, int stage, KTexture* texture);
// Re-creates and refills every texture of the list after a device reset.
void RestoreAll(const TextureDevice& device, const std::vector<KTexture*>& textures);
}  // namespace Textures

}  // namespace Vellor
