/*
 * Maps asset types to their project texts and gives the asset objects their payload and content
 * methods. Callers that know only the base class ask GetData for a payload by kind and cast the
 * untyped pointer back, so each kind name stands for one fixed pointer type.
 */
#include "engine/assets/KAsset.h"

#include <cctype>
#include <cstdint>

namespace Korvo::Asset {

namespace {

// Indexed by the AssetType value, so the order must match the enum: entry 11 is "Layered Map",
// with its space. A new type needs an entry here and the loop and range bounds below extended.
constexpr const char* TypeTexts[] = {"",       "Image",        "ImageSection", "Animation",      "Sound",
                                     "Font",   "Textbase",     "Mesh",         "Spline",         "GUIComponent",
                                     "Tileset", "Layered Map", "ParameterTable", "ValueTable",   "Script"};

}  // namespace

bool KindIs(const char* kind, const char* name) {
  if (kind == nullptr) return false;
  // Stops at the first difference or at the end of the shorter text. "Anim" against "Animation"
  // leaves '\0' against 'a', so the last comparison rejects a mere prefix.
  for (; *kind != '\0' && *name != '\0'; ++kind, ++name)
    if (std::tolower(static_cast<unsigned char>(*kind)) != std::tolower(static_cast<unsigned char>(*name)))
      return false;
  return *kind == *name;
}

AssetType AssetTypeFromText(const std::string& text) {
  for (std::int32_t type = AssetImage; type <= AssetScript; ++type)
    if (text == TypeTexts[type]) return static_cast<AssetType>(type);
  return AssetNone;
}

const char* AssetTypeText(std::int32_t type) {
  return type >= AssetImage && type <= AssetScript ? TypeTexts[type] : "";
}

void* KAssetImage::GetData(const char* kind) { return KindIs(kind, "Texture") ? texture : nullptr; }

void* KAssetImageSection::GetData(const char* kind) { return KindIs(kind, "Section") ? &section : nullptr; }

void* KAssetAnimation::GetData(const char* kind) {
  if (KindIs(kind, "Animation")) return &animation;
  // Packs the number into the pointer; FrameAssets::AnimationPos unpacks it. Id 0 looks the same
  // as the null for an unknown kind.
  if (KindIs(kind, "AnimationID")) return reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
  return nullptr;
}

void* KAssetSpline::GetData(const char* kind) { return KindIs(kind, "Spline") ? &spline : nullptr; }

bool KAssetTileset::Clear() {
  tiles.clear();
  return false;
}

void KAssetTileset::AddSectionTile(const std::string& section, std::int32_t type) {
  tiles.push_back({std::string(), AnimationPosition(), section, type});
}

void KAssetTileset::AddAnimationTile(const std::string& animation, std::int32_t type) {
  tiles.push_back({animation, AnimationPosition(), std::string(), type});
}

bool KAssetValueList::Clear() {
  values.clear();
  return false;
}

void KAssetValueList::Set(const std::string& name, const std::string& value) { values[name] = value; }

const std::string& KAssetValueList::Get(const std::string& name) const {
  // Static, so the reference returned for a missing name stays valid after the call. A reference
  // to a found value lasts only until its entry is removed, as by Clear.
  static const std::string empty;
  auto found = values.find(name);
  return found == values.end() ? empty : found->second;
}

bool KAssetValueTable::Clear() {
  values.clear();
  return false;
}

void KAssetValueTable::Set(std::size_t index, const std::string& text) {
  // Setting index 3 in an empty table makes four entries, the first three empty. Growing may move
  // the texts, so references to entries must not be kept across calls.
  if (index >= values.size()) values.resize(index + 1);
  values[index] = text;
}

}  // namespace Korvo::Asset
