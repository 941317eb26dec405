/*
 * Turns the asset project's index, read through the loader service, into the asset objects the
 * program owns or fills. LoadAssets registers the loader, then runs one build step per type; each
 * step walks the index entries of its type, reads the XML attributes and stores an object under
 * the same type and index. Image sections are built after images because they view the image's
 * pixels, and animations are also copied into a table whose indexes serve as their ids.
 * ReleaseAssets undoes this while the loader can still be found. Bad input is mostly logged and
 * skipped, so one broken asset doesn't stop the rest.
 */
#include "engine/assets/AssetBuilder.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "base/data/Database.h"
#include "base/graphic/ImageFormatManager.h"
#include "base/io/FileStream.h"
#include "base/io/Path.h"
#include "base/log/DebugLog.h"
#include "base/services/Environment.h"
#include "base/services/ServiceNames.h"
#include "base/text/NumberText.h"
#include "base/text/StringUtil.h"

namespace Korvo::Asset {

using Qor::Strings::XMLElement;

namespace {

constexpr const char* Separators = "\\/";

// The program's own types, released in this order.
constexpr std::int32_t ReleasedTypes[] = {AssetSpline,   AssetScript,         AssetLayeredMap, AssetAnimation,
                                          AssetTileset,  AssetParameterTable, AssetValueTable};

// The cast matters: the character functions of the C library are undefined for negative values,
// which a plain char holds for bytes above 127 where char is signed.
bool IsDecimal(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Returns the index of the first character from i on that fails the test, or the text's size. A
// result equal to the start therefore means no digit was found.
std::size_t SkipDigits(const std::string& text, std::size_t i, bool (*isDigit)(char)) {
  while (i < text.size() && isDigit(text[i])) ++i;
  return i;
}

// True for the empty text and for a whole number (decimal, or hexadecimal after "0x" or
// '#'), or with fraction also for a decimal fraction with an optional exponent.
bool IsNumberText(const std::string& raw, bool fraction) {
  const std::string text = Qor::TrimBlanks(raw);
  if (text.empty()) return true;
  std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  // After an optional sign, i is at most the text's size, so compare can't throw even for a lone
  // "-". The prefix test is case-sensitive: "0X1F" falls through to the decimal test and fails
  // there.
  if (!fraction && (text.compare(i, 2, "0x") == 0 || text.compare(i, 1, "#") == 0)) {
    // For "-0x1F" i is 1 and digits is 3; the scan reaches 5, the size, so it is a number. A bare
    // "0x" or "#" has no digit after the prefix and is refused.
    std::size_t digits = i + (text[i] == '#' ? 1 : 2);
    return SkipDigits(text, digits, IsHex) == text.size() && text.size() > digits;
  }
  std::size_t end = SkipDigits(text, i, IsDecimal);
  bool anyDigit = end > i;
  // Digits may stand on either side of the point: ".5" and "5." both pass, while "." leaves
  // anyDigit false.
  if (fraction && end < text.size() && text[end] == '.') {
    std::size_t after = SkipDigits(text, end + 1, IsDecimal);
    anyDigit = anyDigit || after > end + 1;
    end = after;
  }
  if (fraction && anyDigit && end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    // Steps over the 'e' and an optional sign. In "1.5e-3" the 'e' is at 3, so exponent is 5 and
    // the scan ends at 6, the size. "1e" has no exponent digit and is refused.
    std::size_t exponent = end + 1 + ((end + 1 < text.size() && (text[end + 1] == '-' || text[end + 1] == '+')) ? 1 : 0);
    end = SkipDigits(text, exponent, IsDecimal);
    if (end == exponent) return false;
  }
  return anyDigit && end == text.size();
}

// The attribute's text; a text that is not a number is reported and read as it stands.
std::string NumberText(const XMLElement& element, const char* attribute, const std::string& asset, bool fraction) {
  std::string text = element.GetAttribute(attribute);
  if (!IsNumberText(text, fraction))
    Qor::DebugLogWarning("Asset %s: %s \"%s\" is not a number", asset.c_str(), attribute, text.c_str());
  return text;
}

std::int32_t IntAttribute(const XMLElement& element, const char* attribute, const std::string& asset) {
  return Qor::StringToInt32(NumberText(element, attribute, asset, false), 10);
}

// Checked as a whole number, so a coordinate such as "12.5" is logged, but the conversion still
// runs on it and its result is cut to an integer.
std::int32_t CoordinateAttribute(const XMLElement& element, const char* attribute, const std::string& asset) {
  return static_cast<std::int32_t>(Qor::StringToNumber(NumberText(element, attribute, asset, false)));
}

float FloatAttribute(const XMLElement& element, const char* attribute, const std::string& asset) {
  return static_cast<float>(Qor::StringToFloat(NumberText(element, attribute, asset, true)));
}

// Calls build (index, element, name) for every asset of the type, in index order.
template <class Build>
void ForEachAsset(IAssetLoader& loader, std::int32_t type, Build build) {
  // The count is taken once, so build must not add or remove assets of this type. Entries without
  // an element are skipped, yet the others keep their own index, which is what SetData needs.
  const std::int32_t count = loader.Count(type);
  for (std::int32_t index = 0; index < count; ++index) {
    const XMLElement* element = loader.Element(type, index);
    if (element != nullptr) build(index, *element, element->GetAttribute("Name"));
  }
}

// The loader holds the raw pointer and nothing here frees it on its own. For the types in
// ReleasedTypes, ReleaseAssets deletes it; a type built this way but left out of that list would
// not be deleted there.
template <class T>
T* MakeObject(IAssetLoader& loader, std::int32_t type, std::int32_t index) {
  T* object = new T();
  loader.SetData(type, index, object);
  return object;
}

// The object already registered for the asset, or a new one. Null, with a log line, when
// the registered object is of another class.
template <class T>
T* ExistingOrNew(IAssetLoader& loader, std::int32_t type, std::int32_t index, const std::string& name) {
  // Reusing the registered object keeps whatever it already carries, such as an image's texture,
  // since the callers only fill in pixels.
  KAsset* existing = loader.GetData(type, index);
  if (existing == nullptr) return MakeObject<T>(loader, type, index);
  T* object = dynamic_cast<T*>(existing);
  if (object == nullptr) Qor::DebugLogError("Asset %s: the registered object is not a %s", name.c_str(), AssetTypeText(type));
  return object;
}

Qor::Graphic::IImageFormatManager* FindImageLoader() {
  return dynamic_cast<Qor::Graphic::IImageFormatManager*>(
      Qor::GetEnvironment()->GetService(Qor::ServiceName::ImageLoader));
}

// Makes pixels a view of the rectangle (x, y, w, h) of image. A start outside the image
// views from its first pixel; the rectangle is cut to the image. False when nothing of
// it is left.
bool ViewRectangle(const Qor::Graphic::ImageData& image, std::int32_t x, std::int32_t y, std::int32_t w,
                   std::int32_t h, Qor::Graphic::ImageData& pixels) {
  // Both coordinates are reset even when only one lies outside: in a 100 x 100 image a start of
  // 120,5 becomes 0,0.
  if (!image.Contains(x, y)) x = y = 0;
  // Cuts at the right and lower edge: with an image 100 wide, x 90 and w 32 leave a width of 10. A
  // zero or negative size is caught below.
  const std::int32_t width = std::min(w, image.Width() - x);
  const std::int32_t height = std::min(h, image.Height() - y);
  if (width <= 0 || height <= 0) return false;
  // Bytes to the first pixel: at 24 bits per pixel, pitch 64, x 3 and y 2 this is 2 * 64 + 3 * 24
  // / 8 = 137. The 64-bit operands keep the products from overflowing.
  const std::int64_t offset =
      std::int64_t{y} * image.Pitch() + std::int64_t{x} * Qor::Graphic::BitsPerPixelOf(image.Format()) / 8;
  // The view takes the whole image's pitch, not one derived from its own width, because its rows
  // lie that far apart in memory. It shares the image's pixels, so these must stay in place as
  // long as the view is used.
  if (!pixels.AttachData(width, height, image.Pitch(), image.Format(), image.Data() + offset)) return false;
  pixels.GetPalette() = image.GetPalette();
  pixels.SetColorKey(image.ColorKey());
  pixels.SetHasColorKey(image.HasColorKey());
  return true;
}

}  // namespace

// An unregistered service and a service of another class both give null, as dynamic_cast passes
// null through.
IAssetLoader* FindAssetLoader() {
  return dynamic_cast<IAssetLoader*>(Qor::GetEnvironment()->GetService(Qor::ServiceName::AssetLoader));
}

bool AssetBuilder::LoadAssets(Qor::Database::Database* texts, const Folders& folders) {
  Qor::IEnvironment* environment = Qor::GetEnvironment();
  // A loader that is already registered is kept. If the service under this name is not an asset
  // loader, the lookup below gives null and nothing is built.
  if (environment->GetService(Qor::ServiceName::AssetLoader) == nullptr)
    environment->SetService(Qor::ServiceName::AssetLoader, GetAssetLoader());
  IAssetLoader* loader = FindAssetLoader();
  if (loader == nullptr) return false;
  // The reports of missing assets start afresh with the new objects.
  Qor::ForgetRepeatedLines();
  if (texts != nullptr) BuildTextbase(*loader, *texts, folders.program);
  BuildSplines(*loader);
  BuildScripts(*loader);
  BuildLayeredMaps(*loader);
  BuildAnimations(*loader);
  BuildImages(*loader, folders.data);
  BuildSections(*loader);
  BuildTilesets(*loader);
  BuildParameterTables(*loader);
  BuildValueTables(*loader);
  return true;
}

void AssetBuilder::BuildTextbase(IAssetLoader& loader, Qor::Database::Database& texts, const std::string& programFolder) {
  // Only the first Textbase asset is read; further ones are ignored.
  const XMLElement* element = loader.Element(AssetTextbase, 0);
  if (element == nullptr) return;
  const std::string path = Qor::PathAppend(programFolder, element->GetAttribute("File"), Separators);
  Qor::IO::FileStream file;
  if (!file.Open(path.c_str(), Qor::OS::OpenRead)) {
    Qor::DebugLogError("Asset %s: text table %s cannot be opened", element->GetAttribute("Name").c_str(), path.c_str());
    return;
  }
  // The stream is a local of this method, so texts must not keep the pointer after Load returns.
  texts.Load(&file, path);
}

void AssetBuilder::BuildSplines(IAssetLoader& loader) {
  ForEachAsset(loader, AssetSpline, [&](std::int32_t index, const XMLElement& element, const std::string& name) {
    // The object is registered before its XML is read, so an asset with a wrong element still has
    // a spline object, only an empty one.
    if (!MakeObject<KAssetSpline>(loader, AssetSpline, index)->spline.LoadXML(&element))
      Qor::DebugLogWarning("Asset %s: element %s is not a Spline, the spline stays empty", name.c_str(),
                           element.Name().c_str());
  });
}

void AssetBuilder::BuildScripts(IAssetLoader& loader) {
  // Records the script's file name as written in the index; the file is not opened here.
  ForEachAsset(loader, AssetScript, [&](std::int32_t index, const XMLElement& element, const std::string&) {
    MakeObject<KAssetScript>(loader, AssetScript, index)->file = element.GetAttribute("File");
  });
}

void AssetBuilder::BuildLayeredMaps(IAssetLoader& loader) {
  ForEachAsset(loader, AssetLayeredMap, [&](std::int32_t index, const XMLElement& element, const std::string& name) {
    KAssetLayeredMap* map = MakeObject<KAssetLayeredMap>(loader, AssetLayeredMap, index);
    map->name = name;
    map->dataFile = element.GetAttribute("DataFile");
  });
}

void AssetBuilder::BuildAnimations(IAssetLoader& loader) {
  ForEachAsset(loader, AssetAnimation, [&](std::int32_t index, const XMLElement& element, const std::string& name) {
    KAssetAnimation* animation = MakeObject<KAssetAnimation>(loader, AssetAnimation, index);
    for (const auto& frame : element.Children())
      if (frame->Name() == "Frame")
        animation->animation.AddFrame(frame->GetAttribute("Section"), FloatAttribute(*frame, "Length", name));
    // The copy must follow the loop above, or the table entry would lack its frames. The id is the
    // entry's place in the table, so the third animation appended to an empty table gets 2. It can
    // differ from the loader's index, for instance when an entry without an element was skipped.
    animations_.push_back(animation->animation);
    animation->id = static_cast<std::int32_t>(animations_.size()) - 1;
  });
}

void AssetBuilder::BuildImages(IAssetLoader& loader, const std::string& dataFolder) {
  ForEachAsset(loader, AssetImage, [&](std::int32_t index, const XMLElement& element, const std::string& name) {
    // Images without this mark get no object here, and their sections get no pixel view from
    // BuildSections.
    if (element.GetAttribute("AsImage") != "1") return;
    // Done before the file is tried, so an image that fails to load may still have an object;
    // BuildSections recognises such an empty one by its width of 0.
    KAssetImage* image = ExistingOrNew<KAssetImage>(loader, AssetImage, index, name);
    if (image == nullptr) return;
    const std::string file = element.GetAttribute("File");
    Qor::Graphic::IImageFormatManager* imageLoader = FindImageLoader();
    if (file.empty() || imageLoader == nullptr) {
      Qor::DebugLogError("Asset %s: image not loaded (%s)", name.c_str(),
                         file.empty() ? "no File" : "no ImageLoader service");
      return;
    }
    const std::string path = Qor::PathAppend(dataFolder, file, Separators);
    std::unique_ptr<Qor::Graphic::ImageData> loaded(imageLoader->LoadImage(path.c_str(), nullptr));
    if (!loaded) {
      Qor::DebugLogError("Asset %s: image file %s %s", name.c_str(), path.c_str(),
                         Qor::Graphic::ImageLoadFailure(path.c_str()));
      return;
    }
    // Copies the pixels into the asset; the loaded image itself is freed when loaded goes out of
    // scope.
    image->pixels = *loaded;
  });
}

void AssetBuilder::BuildSections(IAssetLoader& loader) {
  ForEachAsset(loader, AssetImageSection, [&](std::int32_t index, const XMLElement& element, const std::string& name) {
    const std::string imageName = element.GetAttribute("Image");
    const auto* image = dynamic_cast<const KAssetImage*>(loader.Find(AssetImage, imageName.c_str()));
    // Not logged: an image that was not loaded as pixels is an ordinary case, and a failed load
    // has already been reported by BuildImages.
    if (image == nullptr || image->pixels.Width() == 0) return;
    KAssetImageSection* section = ExistingOrNew<KAssetImageSection>(loader, AssetImageSection, index, name);
    if (section == nullptr) return;
    const std::int32_t x = CoordinateAttribute(element, "X", name);
    const std::int32_t y = CoordinateAttribute(element, "Y", name);
    const std::int32_t w = CoordinateAttribute(element, "W", name);
    const std::int32_t h = CoordinateAttribute(element, "H", name);
    if (!ViewRectangle(image->pixels, x, y, w, h, section->pixels))
      Qor::DebugLogError("Asset %s: the rectangle %d,%d %dx%d of image %s holds no pixels, no pixel view", name.c_str(), x, y,
                         w, h, imageName.c_str());
  });
}

void AssetBuilder::BuildTilesets(IAssetLoader& loader) {
  ForEachAsset(loader, AssetTileset, [&](std::int32_t index, const XMLElement& element, const std::string& name) {
    KAssetTileset* tileset = MakeObject<KAssetTileset>(loader, AssetTileset, index);
    for (const auto& tile : element.Children()) {
      if (tile->Name() != "Tile") continue;
      const std::int32_t type = IntAttribute(*tile, "Type", name);
      // The presence of the attribute decides, not its text. Tile positions stay at their default
      // here; PrepareTileAnimations sets them from the animation names later.
      if (tile->HasAttribute("Animation"))
        tileset->AddAnimationTile(tile->GetAttribute("Animation"), type);
      else
        tileset->AddSectionTile(tile->GetAttribute("Section"), type);
    }
  });
}

void AssetBuilder::BuildParameterTables(IAssetLoader& loader) {
  ForEachAsset(loader, AssetParameterTable, [&](std::int32_t index, const XMLElement& element, const std::string&) {
    KAssetValueList* list = MakeObject<KAssetValueList>(loader, AssetParameterTable, index);
    // Every child counts, whatever its element name. When a name occurs twice, the later value
    // replaces the earlier one.
    for (const auto& entry : element.Children()) list->Set(entry->GetAttribute("Name"), entry->GetAttribute("Value"));
  });
}

void AssetBuilder::BuildValueTables(IAssetLoader& loader) {
  ForEachAsset(loader, AssetValueTable, [&](std::int32_t index, const XMLElement& element, const std::string&) {
    KAssetValueTable* table = MakeObject<KAssetValueTable>(loader, AssetValueTable, index);
    // Values are addressed by the child's position, so reordering the children in the project
    // changes what each index means.
    for (std::size_t j = 0; j < element.Children().size(); ++j) table->Set(j, element.Children()[j]->Content());
  });
}

void AssetBuilder::ReleaseAssets() {
  IAssetLoader* loader = FindAssetLoader();
  if (loader == nullptr) return;
  for (std::int32_t type : ReleasedTypes) {
    const std::int32_t count = loader->Count(type);
    for (std::int32_t index = 0; index < count; ++index) {
      // Deleting null is harmless, which covers entries that never got an object. The slot is then
      // cleared so that the index holds no pointer to a deleted object when ReleaseAll runs.
      delete loader->GetData(type, index);
      loader->SetData(type, index, nullptr);
    }
  }
  // Positions that still carry an old id now fall outside the table, and the animation functions
  // answer them with an empty name.
  animations_.clear();
  Qor::GetEnvironment()->RemoveService(Qor::ServiceName::AssetLoader);
  // Uses the pointer fetched at the top, because FindAssetLoader no longer finds the service at
  // this point.
  loader->ReleaseAll();
}

std::string AssetBuilder::ParameterList(const std::string& table, const std::string& key) {
  IAssetLoader* loader = FindAssetLoader();
  if (loader == nullptr) {
    Qor::DebugLogError("Framework::ParameterList Missing AssetLoader Service");
    return std::string();
  }
  const auto* list = dynamic_cast<const KAssetValueList*>(loader->Find(AssetParameterTable, table.c_str()));
  if (list == nullptr) {
    Qor::DebugLogError("Framework::ParameterList ValueList %s not found", table.c_str());
    return std::string();
  }
  // Returned by value, so the caller's text stays valid after the table is released.
  return list->Get(key);
}

}  // namespace Korvo::Asset
