/*
 * Creates Direct3D 9 textures, fills their levels from images and rebuilds them after a device
 * reset. Load reads an image and goes through CreateFromImage to Create, which picks a usable
 * format, makes the device texture and lists it with the owner; CopyData then converts the image
 * into the locked level and keeps a copy. RestoreAll depends on what these steps leave in the
 * texture: size, format, file names, colour key and kept images. It makes each device texture anew
 * and refills it from its files or, failing that, from the kept images.
 */
#include "renderer_d3d9/resources/CDX9Texture.h"

#include <d3d9.h>

#include <algorithm>
#include <memory>

#include "base/graphic/ImageFormatManager.h"
#include "base/log/DebugLog.h"
#include "base/plugin_border/KRenderer.h"

using Qor::Graphic::ImageData;
using Qor::Graphic::ImageFormat;

CDX9Texture::CDX9Texture(int levels, bool isRenderTarget)
    : mipLevels(std::max(levels, 1)), renderTarget(isRenderTarget) {}

CDX9Texture::~CDX9Texture() { ReleaseDeviceTexture(); }

// Drops the device's part only: the kept images, names and sizes stay, so the texture can be
// rebuilt. The null pointer makes a second call harmless and is what NeedsRestore looks for.
bool CDX9Texture::ReleaseDeviceTexture() {
  if (texture) texture->Release();
  texture = nullptr;
  return true;
}

bool CDX9Texture::CreateDeviceTexture(IDirect3DDevice9* device) {
  if (!device) return false;
  const DWORD usage = renderTarget ? D3DUSAGE_RENDERTARGET : 0;
  // Direct3D allows render targets only in the DEFAULT pool, whose resources must be released
  // before a device reset. MANAGED textures have a system memory copy and can be locked, as
  // CopyData needs.
  const D3DPOOL pool = renderTarget ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;
  // The call overwrites the texture pointer, so an earlier device texture has to be released
  // first, as Recreate does.
  return SUCCEEDED(device->CreateTexture(textureWidth, textureHeight, static_cast<UINT>(mipLevels), usage,
                                         static_cast<D3DFORMAT>(d3dFormat), pool, &texture, nullptr));
}

std::uint32_t CDX9Texture::LevelWidth(int level) const {
  // A shift by 32 or more is undefined for a 32-bit value, hence the early 1. A width of 256 is 32
  // at level 3, and at level 9 the shift gives 0, which is raised to 1.
  return level >= 32 ? 1 : std::max<std::uint32_t>(textureWidth >> level, 1);
}

std::uint32_t CDX9Texture::LevelHeight(int level) const {
  return level >= 32 ? 1 : std::max<std::uint32_t>(textureHeight >> level, 1);
}

bool CDX9Texture::CopyData(const ImageData& image, std::uint32_t key, int level) {
  if (level < 0 || level >= mipLevels) {
    Qor::DebugLogError("CopyDataToTexture: MipMapLevel out of bounds %d >= %d", level, mipLevels);
    return false;
  }
  D3DLOCKED_RECT locked;
  if (!texture || FAILED(texture->LockRect(static_cast<UINT>(level), &locked, nullptr, 0))) {
    Qor::DebugLogF("CopyDataToTexture LockRect failed");
    return false;
  }
  const int width = static_cast<int>(LevelWidth(level));
  const int height = static_cast<int>(LevelHeight(level));
  // A smaller image is accepted, because Create rounds sizes up: a 100 by 60 image goes into a 128
  // by 64 level. From here on each way out has to unlock the level.
  if (image.Width() > width || image.Height() > height) {
    texture->UnlockRect(static_cast<UINT>(level));
    Qor::DebugLogError("CopyDataToTexture: Sizes mismatching %dx%d != %dx%d", image.Width(), image.Height(), width,
                       height);
    return false;
  }
  ImageData view;
  // The view is laid over the locked memory with the pitch Direct3D reported, which may be more
  // than the width needs, so the conversion writes straight into the texture.
  const bool converted = view.AttachData(width, height, locked.Pitch, format, locked.pBits) &&
                         image.ConvertInto(&view, key != 0, key);
  // Unlocks before the result is looked at, so that a failed conversion does not leave the level
  // locked.
  texture->UnlockRect(static_cast<UINT>(level));
  if (!converted) {
    Qor::DebugLogError("CopyDataToTexture ConvertInto failed");
    return false;
  }
  // Levels may be filled in any order: filling level 2 first makes three elements, and KeptImage
  // refuses the two that have no data.
  if (keptImages.size() <= static_cast<std::size_t>(level)) keptImages.resize(static_cast<std::size_t>(level) + 1);
  // RefillFromKeptImages passes in the kept element itself, which needs no copy. In that case the
  // vector is already long enough, so the resize above does not run and the reference stays valid.
  if (&keptImages[static_cast<std::size_t>(level)] != &image) keptImages[static_cast<std::size_t>(level)] = image;
  return true;
}

bool CDX9Texture::KeptImage(int level, ImageData* out) const {
  // When this fails, out is left untouched.
  if (level < 0 || static_cast<std::size_t>(level) >= keptImages.size() ||
      keptImages[static_cast<std::size_t>(level)].Data() == nullptr)
    return false;
  *out = keptImages[static_cast<std::size_t>(level)];
  return true;
}

namespace Vellor {
namespace Textures {

namespace {

// The context is the TextureDevice that Load and RefillFromFiles pass. Their const_cast only fits
// it to the void pointer; it is read as const here.
bool Supported(void* context, ImageFormat format) {
  return IsFormatSupported(*static_cast<const TextureDevice*>(context), format, false);
}

// Gives null for a null pointer and for a KTexture of another class, so the callers need only one
// test.
CDX9Texture* AsDeviceTexture(KTexture* texture) { return dynamic_cast<CDX9Texture*>(texture); }

// The format to make a texture in: the one asked for, its fall-back, or None.
ImageFormat UsableFormat(const TextureDevice& device, ImageFormat format, bool renderTarget) {
  // When the device refuses R8G8B8, for example, X8R8G8B8 is tried next, and None comes back only
  // if that is refused too.
  if (IsFormatSupported(device, format, renderTarget)) return format;
  const ImageFormat fallback = FallbackFormat(format);
  if (fallback != ImageFormat::None && IsFormatSupported(device, fallback, renderTarget)) return fallback;
  Qor::DebugLogError("CreateTexture: format %d is not supported", static_cast<int>(format));
  return ImageFormat::None;
}

// A fresh device texture for a released one; false (logged) when it cannot be made.
bool Recreate(const TextureDevice& device, CDX9Texture& texture) {
  // Must come first: creating overwrites the pointer, and the old texture's reference would be
  // lost.
  texture.ReleaseDeviceTexture();
  if (texture.CreateDeviceTexture(device.device)) return true;
  Qor::DebugLogF("CreateTexture failed");
  return false;
}

// Puts each kept image back into its level; CopyData leaves a kept image it is given in place.
void RefillFromKeptImages(CDX9Texture& texture) {
  // The index is the level number, so elements without data are skipped and not closed up.
  for (std::size_t level = 0; level < texture.keptImages.size(); ++level) {
    const ImageData& kept = texture.keptImages[level];
    if (kept.Data()) texture.CopyData(kept, 0, static_cast<int>(level));
  }
}

// Re-reads level 0 and the mip files; false when level 0 cannot be read.
bool RefillFromFiles(const TextureDevice& device, CDX9Texture& texture) {
  Qor::Graphic::IImageFormatManager* loader = ImageLoaderOf(device.environment);
  std::unique_ptr<ImageData> image(loader ? loader->LoadImage(texture.FileName(), nullptr) : nullptr);
  if (!image) return false;
  const bool keyed = texture.colourKey != 0;
  // The colour key goes into this conversion, so the copy into level 0 is made with key 0.
  image->ConvertSelfTo(texture.format, 0, keyed, texture.colourKey);
  texture.CopyData(*image, 0, 0);
  for (std::size_t i = 0; i < texture.mipFiles.size(); ++i) {
    const char* name = texture.mipFiles[i].c_str();
    std::unique_ptr<ImageData> mip(LoadImageFile(device.environment, name, texture.format, texture.colourKey,
                                                 &Supported, const_cast<TextureDevice*>(&device)));
    // The first mip file belongs to level 1, hence i + 1. One that cannot be read is only logged:
    // reading level 0 alone decides the result.
    if (mip)
      texture.CopyData(*mip, texture.colourKey, static_cast<int>(i + 1));
    else
      Qor::DebugLogError("Vellor:: RestoreAllTextures failed to load MipMap (%s)", name);
  }
  return true;
}

void Restore(const TextureDevice& device, CDX9Texture& texture) {
  if (!Recreate(device, texture) || texture.renderTarget) return;  // a render target's pixels are gone
  // The files come first, and when they can be read the kept images are not used. Textures without
  // a file name go straight to the kept images.
  if (texture.fileNameLength > 0 && RefillFromFiles(device, texture)) return;
  if (texture.fileNameLength > 0)
    Qor::DebugLogWarning("RestoreAllTextures: %s could not be read again, its kept images are used",
                         texture.FileName());
  RefillFromKeptImages(texture);
}

}  // namespace

bool IsFormatSupported(const TextureDevice& device, ImageFormat format, bool renderTarget) {
  if (!device.d3d) return false;
  const std::uint32_t d3dFormat = D3DFormatOf(format);
  // An image format without a Direct3D counterpart is refused before the device is asked.
  if (d3dFormat == 0) return false;
  return SUCCEEDED(device.d3d->CheckDeviceFormat(device.adapter, D3DDEVTYPE_HAL,
                                                 static_cast<D3DFORMAT>(device.adapterFormat),
                                                 renderTarget ? D3DUSAGE_RENDERTARGET : 0, D3DRTYPE_TEXTURE,
                                                 static_cast<D3DFORMAT>(d3dFormat)));
}

KTexture* Create(const TextureDevice& device, int width, int height, ImageFormat format, int mipLevels,
                 bool renderTarget) {
  if (!device.device || width <= 0 || height <= 0) return nullptr;
  if (mipLevels < 0) {
    Qor::DebugLogError("CreateTexture: %d mip levels", mipLevels);
    return nullptr;
  }
  const ImageFormat usable = UsableFormat(device, format, renderTarget);
  if (usable == ImageFormat::None) return nullptr;
  auto texture = std::make_unique<CDX9Texture>(mipLevels, renderTarget);
  texture->format = usable;
  texture->d3dFormat = D3DFormatOf(usable);
  texture->requestedWidth = static_cast<std::uint32_t>(width);
  texture->requestedHeight = static_cast<std::uint32_t>(height);
  // A request for 100 by 60 makes a 128 by 64 texture; the requested size is kept beside it, so
  // both can be told apart later.
  texture->textureWidth = PowerOfTwoAtLeast(texture->requestedWidth);
  texture->textureHeight = PowerOfTwoAtLeast(texture->requestedHeight);
  if (!texture->CreateDeviceTexture(device.device)) {
    Qor::DebugLogF("CreateTexture: CreateTexture failed");
    return nullptr;
  }
  D3DSURFACE_DESC description;
  // Takes over what the device really made, since LevelWidth and LevelHeight, and with them the
  // size check of CopyData, start from these numbers.
  if (SUCCEEDED(texture->texture->GetLevelDesc(0, &description))) {
    texture->textureWidth = description.Width;
    texture->textureHeight = description.Height;
    texture->d3dFormat = description.Format;
  }
  // Listed only after every step that can fail, so the owner never gets a pointer to a texture
  // that the unique_ptr then deletes.
  if (device.owner) device.owner->AddTexture(texture.get());
  return texture.release();
}

KTexture* CreateFromImage(const TextureDevice& device, const ImageData* image, int mipLevels) {
  if (!image) return nullptr;
  KTexture* texture = Create(device, image->Width(), image->Height(), image->Format(), mipLevels, false);
  // Fills level 0 only, whatever mipLevels is; further levels need their own CopyData calls.
  if (texture) CopyData(texture, image, 0, 0);
  return texture;
}

KTexture* Load(const TextureDevice& device, const char* file, ImageFormat forcedFormat, std::uint32_t colourKey,
               int mipLevels) {
  std::unique_ptr<ImageData> image(LoadImageFile(device.environment, file, forcedFormat, colourKey, &Supported,
                                                 const_cast<TextureDevice*>(&device)));
  if (!image) return nullptr;
  KTexture* texture = CreateFromImage(device, image.get(), mipLevels);
  if (!texture) return nullptr;
  // Key and name are stored for Restore, which reads the file again only when the texture has a
  // name.
  texture->colourKey = colourKey;
  texture->SetFileName(file);
  return texture;
}

bool CopyData(KTexture* texture, const ImageData* image, std::uint32_t colourKey, int level) {
  CDX9Texture* target = AsDeviceTexture(texture);
  if (!target) {
    Qor::DebugLogError("CopyDataToTexture: Texture was NULL");
    return false;
  }
  if (!image) {
    Qor::DebugLogError("CopyDataToTexture: Image was NULL");
    return false;
  }
  return target->CopyData(*image, colourKey, level);
}

// Hands out the copy kept by CopyData and reads nothing back from the device, so pixels drawn into
// a render target do not show up here.
bool ImageDataFrom(KTexture* texture, ImageData* out, int level) {
  const CDX9Texture* source = AsDeviceTexture(texture);
  if (!source) {
    Qor::DebugLogError("ImageDataFromTexture: Texture was NULL");
    return false;
  }
  if (!out || !source->KeptImage(level, out)) {
    Qor::DebugLogError("ImageDataFromTexture: MipMapLevel out of bounds %d >= %d", level, source->mipLevels);
    return false;
  }
  return true;
}

void Bind(IDirect3DDevice9* device, int stage, KTexture* texture) {
  if (!device || stage < 0) return;
  const CDX9Texture* bound = AsDeviceTexture(texture);
  // A null texture, or one of another class, clears the stage.
  device->SetTexture(static_cast<DWORD>(stage), bound ? bound->texture : nullptr);
}

void RestoreAll(const TextureDevice& device, const std::vector<KTexture*>& textures) {
  if (!device.device) return;
  // Textures of other classes are passed over, and one that cannot be made again does not stop the
  // rest.
  for (KTexture* texture : textures)
    if (CDX9Texture* own = AsDeviceTexture(texture)) Restore(device, *own);
}

}  // namespace Textures
}  // namespace Vellor
