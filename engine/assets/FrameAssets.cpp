/*
 * Resolves asset names to payloads through the loader service, afresh on each call and without a
 * cache, and runs the animations of tiles. Positions made by AnimationPos carry an id that indexes
 * the animation table passed in by the caller, so that table must come from the same load as the
 * assets. PrepareTileAnimations has to run after loading and before the first
 * UpdateTileAnimations, which otherwise advances tiles from default positions.
 */
#include "engine/assets/FrameAssets.h"

#include <cstdint>

#include "base/log/DebugLog.h"
#include "engine/assets/AssetBuilder.h"
#include "engine/assets/KAsset.h"

namespace Korvo::FrameAssets {

using Asset::IAssetLoader;
using Asset::KAsset;

namespace {

// The data of that kind of the named asset; null with the caller's log lines.
void* AssetData(std::int32_t type, const char* name, const char* kind, const char* caller, const char* noun) {
  IAssetLoader* loader = Asset::FindAssetLoader();
  if (loader == nullptr) {
    Qor::DebugLogFOnce("%s No AssetLoader found", caller);
    return nullptr;
  }
  KAsset* asset = loader->Find(type, name);
  // A null payload covers two cases, an unknown asset and an asset without data of that kind, and
  // both end in the same log line.
  void* data = asset ? asset->GetData(kind) : nullptr;
  if (data == nullptr) Qor::DebugLogFOnce("%s %s %s not found", caller, noun, name ? name : "");
  return data;
}

// Passes each tile by reference, so visit changes the stored tile itself. Index entries without a
// tileset object fail the cast and are skipped.
template <class Visit>
void ForEachAnimatedTile(Visit visit) {
  IAssetLoader* loader = Asset::FindAssetLoader();
  if (loader == nullptr) return;
  const std::int32_t count = loader->Count(Asset::AssetTileset);
  for (std::int32_t index = 0; index < count; ++index)
    if (auto* tileset = dynamic_cast<Asset::KAssetTileset*>(loader->GetData(Asset::AssetTileset, index)))
      for (Asset::Tile& tile : tileset->tiles)
        if (!tile.animation.empty()) visit(tile);
}

}  // namespace

SectionData Section(const char* name) {
  IAssetLoader* loader = Asset::FindAssetLoader();
  if (loader == nullptr) return SectionData();
  KAsset* asset = loader->Find(Asset::AssetImageSection, name);
  const auto* section = asset ? static_cast<const SectionData*>(asset->GetData("Section")) : nullptr;
  if (section != nullptr) return *section;
  Qor::DebugLogFOnce("KFrameApp::Section Section (%s) not found", name ? name : "");
  return SectionData();
}

void* Font(const char* name) { return AssetData(Asset::AssetFont, name, "Font", "KFrameApp::Font", "Font"); }

void* Sound(const char* name) { return AssetData(Asset::AssetSound, name, "Sound", "KFrameApp::Sound", "Sound"); }

AnimationPosition AnimationPos(const char* name) {
  IAssetLoader* loader = Asset::FindAssetLoader();
  if (loader == nullptr) {
    Qor::DebugLogError("CKFrameApp2d::AnimationPos Missing AssetLoader Service");
    return AnimationPosition();
  }
  KAsset* asset = loader->Find(Asset::AssetAnimation, name);
  if (asset == nullptr) {
    Qor::DebugLogErrorOnce("CKFrameApp2d::AnimationPos Animation %s not found", name ? name : "");
    return AnimationPosition();
  }
  AnimationPosition position;
  // The id travels as the pointer's value and must not be dereferenced: id 5 arrives as address 5.
  // Id 0 arrives as null, so null is no sign of failure here; that is why the asset itself is
  // tested above.
  position.id = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(asset->GetData("AnimationID")));
  return position;
}

SectionData AnimationSection(const AnimationTable& table, const AnimationPosition& position) {
  return Section(AnimationFrameName(table, position).c_str());
}

void UpdateTileAnimations(const AnimationTable& table, float elapsedSeconds) {
  // Frame lengths are in milliseconds: 0.016 seconds advance a tile by 16. The returned frame name
  // is not needed, only the changed position.
  ForEachAnimatedTile([&](Asset::Tile& tile) { AdvanceAnimation(table, elapsedSeconds * 1000.0f, tile.position); });
}

void PrepareTileAnimations() {
  ForEachAnimatedTile([](Asset::Tile& tile) { tile.position = AnimationPos(tile.animation.c_str()); });
}

}  // namespace Korvo::FrameAssets
