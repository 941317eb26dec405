#pragma once
// An asset loader for the GUI tests: asset objects by type and name, offered as the
// service "AssetLoader" while it lives.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "base/services/ScopedService.h"
#include "base/services/ServiceNames.h"
#include "engine/assets/KAssetLoader.h"

namespace GUITest {

class FakeAssetLoader : public Qor::Service::ServiceImpl<Korvo::Asset::IAssetLoader> {
 public:
  FakeAssetLoader() : registration_(Qor::ServiceName::AssetLoader, this) {}

  // The loader does not own the asset.
  void Put(std::int32_t type, const std::string& name, Korvo::Asset::KAsset* asset) { assets_[{type, name}] = asset; }

  Korvo::Asset::KAsset* Find(std::int32_t type, const char* name) override {
    auto found = assets_.find({type, name ? name : ""});
    return found == assets_.end() ? nullptr : found->second;
  }
  bool LoadProject(const char*) override { return false; }
  void ReleaseAll() override {}
  Korvo::Asset::KAsset* GetData(std::int32_t, std::int32_t) override { return nullptr; }
  std::int32_t Count(std::int32_t) override { return 0; }
  Qor::Strings::XMLElement* Element(std::int32_t, std::int32_t) override { return nullptr; }
  void SetData(std::int32_t, std::int32_t, Korvo::Asset::KAsset*) override {}
  const char* Attribute(std::int32_t, std::int32_t, const char*) override { return ""; }

 private:
  std::map<std::pair<std::int32_t, std::string>, Korvo::Asset::KAsset*> assets_;
  Qor::Service::ScopedService registration_;
};

}  // namespace GUITest
