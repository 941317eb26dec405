/*
 * Reads an asset project from a file or from memory and keeps clones of its elements, grouped by
 * type number and sorted by name. LoadProject and LoadProjectText both end in ReadProject, which
 * passes each asset of a known type to AddAsset; loading another project adds to the index until
 * ReleaseAll empties it. Lookups by index go through At, lookups by name through Find. The asset
 * objects are bare pointers put in by SetData, and the loader never deletes them.
 */
#include "engine/assets/KAssetLoader.h"

#include <cstdint>

#include "base/data/XML.h"
#include "base/log/DebugLog.h"
#include "base/services/ServiceNames.h"

namespace Korvo::Asset {

using Qor::Strings::XMLElement;

// A run that ends without releasing its assets leaves the loader registered: it leaves the
// registry itself, so that no later notice reaches it.
KAssetLoader::~KAssetLoader() {
  Qor::IEnvironment* environment = Qor::GetEnvironment();
  // Compared first, so that a loader that is not the registered one does not take another's entry
  // out of the registry.
  if (environment->GetService(Qor::ServiceName::AssetLoader) == this)
    environment->RemoveService(Qor::ServiceName::AssetLoader);
  ReleaseAll();
}

bool KAssetLoader::LoadProject(const char* path) {
  Qor::Strings::XML document;
  if (path == nullptr || !document.LoadFile(path)) {
    Qor::DebugLogError("KAssetLoader::LoadProject %s cannot be read", path ? path : "(null)");
    return false;
  }
  return ReadProject(document, path);
}

bool KAssetLoader::LoadProjectText(const std::string& text, const char* sourceName) {
  Qor::Strings::XML document;
  if (!document.LoadMemory(text.data(), text.size())) {
    Qor::DebugLogError("KAssetLoader::LoadProject %s cannot be read", sourceName);
    return false;
  }
  return ReadProject(document, sourceName);
}

bool KAssetLoader::ReadProject(const Qor::Strings::XML& document, const char* sourceName) {
  const XMLElement* project = document.FindElement("AssetProject");
  if (project == nullptr) {
    Qor::DebugLogError("KAssetLoader::LoadProject %s has no AssetProject", sourceName);
    return false;
  }
  // From here on nothing makes the load fail. Empty groups are passed over and add no type, and
  // assets of an unknown type cost one warning each while the rest still load.
  for (const auto& group : project->Children()) {
    if (group->Name() != "AssetGroup" || group->Children().empty()) continue;
    const std::string typeText = group->GetAttribute("Type");
    const AssetType type = AssetTypeFromText(typeText);
    for (const auto& asset : group->Children()) {
      if (type == AssetNone)
        Qor::DebugLogWarning("KAssetLoader::LoadProject %s: asset %s has the unknown type \"%s\", skipped", sourceName,
                             asset->GetAttribute("Name").c_str(), typeText.c_str());
      else
        AddAsset(type, *group, *asset);
    }
  }
  return true;
}

void KAssetLoader::AddAsset(std::int32_t type, const XMLElement& group, const XMLElement& asset) {
  Group& target = groups_[type];
  // Several groups of one type share one entry, and the first one's element is kept. Clones are
  // needed because the document is a local of the loading method and is gone once that returns.
  if (!target.element) target.element = group.Clone();
  const std::string name = asset.GetAttribute("Name");
  Entry& entry = target.assets[name];
  target.byIndexStale = true;
  if (entry.element)
    Qor::DebugLogError("Asset Info was already allocated! (%x, type %d) for %s",
                       static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(entry.element.get())), type, name.c_str());
  // A repeated name reuses its entry: the later element replaces the earlier one, the object
  // pointer goes back to null and Count does not grow.
  entry.element = asset.Clone();
  entry.data = nullptr;
}

void KAssetLoader::ReleaseAll() {
  for (auto& group : groups_) {
    group.second.element.reset();
    for (auto& asset : group.second.assets) {
      if (asset.second.data != nullptr) Qor::DebugLogError("Asset %s is still allocated!", asset.first.c_str());
      asset.second.element.reset();
    }
  }
  groups_.clear();
}

KAssetLoader::Entry* KAssetLoader::At(std::int32_t type, std::int32_t index) {
  auto group = groups_.find(type);
  if (group == groups_.end()) return nullptr;
  Group& found = group->second;
  // Map nodes do not move when others are inserted, so the pointers stay good and only positions
  // shift. With "a" and "c" loaded, adding "b" moves "c" from index 1 to 2, hence the rebuild.
  if (found.byIndexStale) {
    found.byIndex.clear();
    found.byIndex.reserve(found.assets.size());
    for (auto& asset : found.assets) found.byIndex.push_back(&asset.second);
    found.byIndexStale = false;
  }
  // The cast turns a negative index into a huge one (-1 becomes 4294967295), so one comparison
  // rejects both ends.
  if (static_cast<std::uint32_t>(index) >= found.byIndex.size()) return nullptr;
  return found.byIndex[static_cast<std::size_t>(index)];
}

KAsset* KAssetLoader::GetData(std::int32_t type, std::int32_t index) {
  Entry* entry = At(type, index);
  return entry ? entry->data : nullptr;
}

KAsset* KAssetLoader::Find(std::int32_t type, const char* name) {
  auto group = groups_.find(type);
  if (group == groups_.end() || name == nullptr) return nullptr;
  auto found = group->second.assets.find(name);
  return found == group->second.assets.end() ? nullptr : found->second.data;
}

std::int32_t KAssetLoader::Count(std::int32_t type) {
  auto group = groups_.find(type);
  return group == groups_.end() ? 0 : static_cast<std::int32_t>(group->second.assets.size());
}

XMLElement* KAssetLoader::Element(std::int32_t type, std::int32_t index) {
  if (index == -1) {
    auto group = groups_.find(type);
    return group == groups_.end() ? nullptr : group->second.element.get();
  }
  Entry* entry = At(type, index);
  return entry ? entry->element.get() : nullptr;
}

void KAssetLoader::SetData(std::int32_t type, std::int32_t index, KAsset* data) {
  if (Entry* entry = At(type, index)) entry->data = data;
}

const char* KAssetLoader::Attribute(std::int32_t type, std::int32_t index, const char* name) {
  Entry* entry = At(type, index);
  // The member keeps the text alive after the return; a missing asset or a null name stores an
  // empty string, so the result is never null.
  attribute_ = entry && entry->element && name ? entry->element->GetAttribute(name) : std::string();
  return attribute_.c_str();
}

KAssetLoader* GetAssetLoader() {
  // The registry is made first, so that it outlives the loader.
  Qor::GetEnvironment();
  static KAssetLoader loader;
  return &loader;
}

}  // namespace Korvo::Asset
