// The asset bridge: the program names images, sections, fonts and meshes in its asset
// project; the renderer turns them into textures, fonts and vertex buffers and stores
// the asset objects in the program's "AssetLoader". File names are taken relative to
// the program folder.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/graphic/ImageFormatManager.h"
#include "base/io/FileStream.h"
#include "base/io/Path.h"
#include "base/services/ServiceNames.h"
#include "base/text/NumberText.h"
#include "engine/assets/KAssetLoader.h"
#include "renderer_d3d9/assets/RendererAssets.h"
#include "renderer_d3d9/drawing/KBasicRenderer.h"
#include "renderer_d3d9/resources/CDX9Texture.h"
#include "renderer_d3d9/resources/MeshFile.h"

namespace {

using Korvo::Asset::IAssetLoader;
using Qor::Graphic::ImageFormat;

// The kinds that UnloadAssets empties; a kind loaded here but missing from this list would keep
// its objects.
constexpr std::int32_t kAssetTypes[] = {Korvo::Asset::AssetImage, Korvo::Asset::AssetImageSection,
                                        Korvo::Asset::AssetFont, Korvo::Asset::AssetMesh};
constexpr VertexType kMeshVertexType = VertexBits::MeshLayout;
// Load flags that make a font asset a square-cell image font.
constexpr int kSquareFontFlags = 0x30;

IAssetLoader* FindAssetLoader(Qor::IEnvironment* environment) {
  if (!environment) return nullptr;
  return static_cast<IAssetLoader*>(environment->GetService(Qor::ServiceName::AssetLoader));
}

// One asset's attributes, copied out of the loader's one shared text.
class Attributes {
 public:
  // Keeps a reference to the loader and asks it anew at each call, so an object of this class must
  // not outlive the loader.
  Attributes(IAssetLoader& loader, std::int32_t type, std::int32_t index)
      : loader_(loader), type_(type), index_(index) {}
  std::string Text(const char* name) const { return loader_.Attribute(type_, index_, name); }
  std::int32_t Decimal(const char* name) const { return Qor::StringToInt32(Text(name), 10); }
  std::uint32_t Hex(const char* name) const { return static_cast<std::uint32_t>(Qor::StringToInt32(Text(name), 16)); }
  // The named file joined to the program folder.
  std::string File(const char* name) const { return InProgramFolder(Text(name)); }
  // The name is an argument, not the format itself, so a percent sign in it is taken literally.
  static std::string InProgramFolder(const std::string& file) { return Qor::AppPath("%s", file.c_str()); }

 private:
  IAssetLoader& loader_;
  std::int32_t type_;
  std::int32_t index_;
};

// "File", then "MipMap1", "MipMap2", ... up to the first empty one.
std::vector<std::string> ImageFiles(const Attributes& attributes) {
  // Entry 0 is there even when "File" is empty, so files[0] can be read without a test, and the
  // position in the list is the mip level.
  std::vector<std::string> files{attributes.File("File")};
  // A gap ends the list: "MipMap1" and "MipMap3" without "MipMap2" give two files, the base image
  // and level 1.
  for (int level = 1;; ++level) {
    const std::string name = "MipMap" + std::to_string(level);
    const std::string file = attributes.Text(name.c_str());
    if (file.empty()) return files;
    files.push_back(Attributes::InProgramFolder(file));
  }
}

}  // namespace

void KBasicRenderer::RememberMipFile(KTexture*, const char*) {}

// The base file makes the texture and the further files are copied into its levels. An image whose
// base file fails is logged and skipped, which leaves its slot in the loader as it was.
void KBasicRenderer::LoadImageAssets(IAssetLoader& loader) {
  Qor::Graphic::IImageFormatManager* images = Vellor::ImageLoaderOf(environment);
  for (std::int32_t index = 0; index < loader.Count(Korvo::Asset::AssetImage); ++index) {
    const Attributes attributes(loader, Korvo::Asset::AssetImage, index);
    const std::uint32_t key = attributes.Hex("ColorKey");
    const auto forced = static_cast<ImageFormat>(attributes.Decimal("ForcedFormat"));
    const std::vector<std::string> files = ImageFiles(attributes);
    // The number of files is the number of levels asked for: with "MipMap1" and "MipMap2" it is 3,
    // and the loop below fills levels 1 and 2.
    KTexture* texture = LoadTexture(files[0].c_str(), forced, key, static_cast<int>(files.size()));
    if (!texture) {
      LogCategory(Vellor::kCategoryGeneral, "Vellor: Failed to load image %s", attributes.Text("Name").c_str());
      continue;
    }
    // An object already in the slot is reused, so pointers to the asset stay valid over a reload
    // and see the new texture.
    auto* object = static_cast<Korvo::Asset::KAssetImage*>(loader.GetData(Korvo::Asset::AssetImage, index));
    if (!object) object = new Korvo::Asset::KAssetImage;
    object->texture = texture;
    loader.SetData(Korvo::Asset::AssetImage, index, object);
    for (std::size_t level = 1; level < files.size(); ++level) {
      const char* file = files[level].c_str();
      // Without an image manager this stays null, and each further level is logged as failed while
      // the texture remains in use.
      std::unique_ptr<Qor::Graphic::ImageData> image(images ? images->LoadImage(file, nullptr) : nullptr);
      // The level is converted in place before it is copied, so that it has the forced format;
      // None takes it as it was read.
      if (image && (forced == ImageFormat::None || image->ConvertSelfTo(forced)))
        CopyDataToTexture(texture, image.get(), key, static_cast<int>(level));
      else
        LogCategory(Vellor::kCategoryGeneral, "Vellor:: Asset MipMap failed to load (%s)", file);
      RememberMipFile(texture, file);
    }
  }
}

void KBasicRenderer::LoadSectionAssets(IAssetLoader& loader) {
  for (std::int32_t index = 0; index < loader.Count(Korvo::Asset::AssetImageSection); ++index) {
    const Attributes attributes(loader, Korvo::Asset::AssetImageSection, index);
    const std::string imageName = attributes.Text("Image");
    // Finds the object that LoadImageAssets stored, so the images must be loaded before the
    // sections. A section whose image failed to load on a first run is skipped here.
    auto* image = static_cast<Korvo::Asset::KAssetImage*>(loader.Find(Korvo::Asset::AssetImage, imageName.c_str()));
    if (!image) {
      LogCategory(Vellor::kCategoryGeneral, "Vellor: ImageSection Asset, Image %s not found", imageName.c_str());
      continue;
    }
    Korvo::SectionData section;
    // The texture pointer is copied, so a section sees a reloaded image only after the sections
    // are loaded again.
    section.texture = image->texture;
    section.x = attributes.Decimal("X");
    section.y = attributes.Decimal("Y");
    section.width = attributes.Decimal("W");
    section.height = attributes.Decimal("H");
    section.flags = attributes.Decimal("Flags");
    // The texture coordinates depend on the rectangle and on the texture's size, so they are
    // worked out after both are set.
    if (section.texture)
      section.UpdateTexCoords(static_cast<int>(section.texture->textureWidth),
                              static_cast<int>(section.texture->textureHeight));
    auto* object =
        static_cast<Korvo::Asset::KAssetImageSection*>(loader.GetData(Korvo::Asset::AssetImageSection, index));
    // As with images, an existing object is kept and only its contents are replaced.
    if (!object) object = new Korvo::Asset::KAssetImageSection;
    object->section = section;
    loader.SetData(Korvo::Asset::AssetImageSection, index, object);
  }
}

void KBasicRenderer::LoadFontAssets(IAssetLoader& loader) {
  // Fonts of the same file, load flags and colour key are one font: a file is read once.
  std::map<std::tuple<std::string, int, std::uint32_t>, KFont*> loaded;
  for (std::int32_t index = 0; index < loader.Count(Korvo::Asset::AssetFont); ++index) {
    const Attributes attributes(loader, Korvo::Asset::AssetFont, index);
    const std::uint32_t key = attributes.Hex("ColorKey");
    // Read as hexadecimal, so "30" means 0x30. Either bit of kSquareFontFlags is enough to choose
    // the square-cell loader: 0x10 alone does it.
    const auto flags = static_cast<int>(attributes.Hex("LoadFlags"));
    const std::string file = attributes.File("File");
    const std::string name = attributes.Text("Name");
    // A reference into the map, so assigning font also stores it for later assets with the same
    // key. A failed load leaves null there, and the next such asset tries the file again. The map
    // lasts for this call only.
    KFont*& font = loaded[std::make_tuple(file, flags, key)];
    if (!font)
      font = (flags & kSquareFontFlags) ? LoadFontSquare(file.c_str(), flags, key) : LoadFont(file.c_str(), key);
    if (!font) {
      LogCategory(Vellor::kCategoryGeneral, "Vellor: Failed to load font %s", name.c_str());
      continue;
    }
    // Reached only once the new font is there, so a failed load keeps the old asset. Here the old
    // object is deleted rather than reused, and pointers to it end with it.
    if (Korvo::Asset::KAsset* existing = loader.GetData(Korvo::Asset::AssetFont, index)) {
      LogCategory(Vellor::kCategoryGeneral, "Vellor: Asset already loaded! %s", name.c_str());
      delete existing;
    }
    auto* object = new Korvo::Asset::KAssetFont;
    object->font = font;
    loader.SetData(Korvo::Asset::AssetFont, index, object);
  }
}

void KBasicRenderer::LoadMeshAssets(IAssetLoader& loader) {
  for (std::int32_t index = 0; index < loader.Count(Korvo::Asset::AssetMesh); ++index) {
    const Attributes attributes(loader, Korvo::Asset::AssetMesh, index);
    const std::string name = attributes.Text("Name");
    Qor::IO::FileStream stream;
    stream.Open(attributes.File("File"), Qor::OS::OpenRead);
    std::unique_ptr<KMesh> mesh(ReadMeshFile(&stream));
    if (!mesh) {
      LogCategory(Vellor::kCategoryGeneral, "Vellor: Failed to load Mesh %s", name.c_str());
      continue;
    }
    // As with fonts, the old asset goes only after the new mesh has been read.
    if (Korvo::Asset::KAsset* existing = loader.GetData(Korvo::Asset::AssetMesh, index)) {
      LogCategory(Vellor::kCategoryGeneral, "Vellor: Asset already loaded! %s", name.c_str());
      delete existing;
    }
    auto* object = new Korvo::Asset::KAssetMesh(*mesh);
    // Built from the asset's own mesh, since the one read above is deleted at the end of this
    // turn.
    object->vertexBuffer = CreateVertexBufferFromMesh(&object->mesh, kMeshVertexType);
    loader.SetData(Korvo::Asset::AssetMesh, index, object);
  }
}

// Images come first because sections look them up by name. The message goes out last, when the
// slots are filled, and is sent even if single assets failed; without a loader nothing is loaded
// or sent.
void KBasicRenderer::LoadAssets() {
  IAssetLoader* loader = FindAssetLoader(environment);
  if (!loader) return;
  LoadImageAssets(*loader);
  LoadSectionAssets(*loader);
  LoadFontAssets(*loader);
  LoadMeshAssets(*loader);
  loader->SendServiceMessage(Qor::ServiceName::GUI, "AssetsLoaded");
}

// Empties the slots of all four kinds, so that a later LoadAssets makes new objects instead of
// reusing or deleting old ones.
void KBasicRenderer::UnloadAssets() {
  IAssetLoader* loader = FindAssetLoader(environment);
  if (!loader) return;
  for (const std::int32_t type : kAssetTypes) {
    for (std::int32_t index = 0; index < loader->Count(type); ++index) {
      // Slots that were never filled hold null, for which delete does nothing. The slot is cleared
      // right after, so the loader keeps no pointer to a deleted object.
      delete loader->GetData(type, index);
      loader->SetData(type, index, nullptr);
    }
  }
  // By now the objects are gone: a receiver may drop the asset pointers it kept but must not
  // follow them.
  loader->SendServiceMessage(Qor::ServiceName::GUI, "AssetsUnloaded");
}
