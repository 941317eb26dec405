#pragma once
// The index of the asset project: for every asset, by type number and name, a copy of its
// XML element and its asset object. Offered as the service "AssetLoader"; the renderer
// plug-in reaches it through that service, so keep the operations in this order.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/data/XMLElement.h"
#include "base/plugin_border/Service.h"
#include "engine/assets/KAsset.h"

namespace Qor::Strings {
class XML;
}

namespace Korvo::Asset {

class IAssetLoader : public Qor::IService {
 public:
  // Reads the project file; false when it does not parse or holds no "AssetProject".
  virtual bool LoadProject(const char* path) = 0;
  // Deletes every element and forgets every group; objects still set are reported.
  virtual void ReleaseAll() = 0;
  // The asset object of the index-th asset (in name order) of the type, or null.
  virtual KAsset* GetData(std::int32_t type, std::int32_t index) = 0;
  // The asset object of the asset of exactly that name, or null.
  virtual KAsset* Find(std::int32_t type, const char* name) = 0;
  virtual std::int32_t Count(std::int32_t type) = 0;
  // The asset's element; index -1 gives the type's first "AssetGroup" element.
  virtual Qor::Strings::XMLElement* Element(std::int32_t type, std::int32_t index) = 0;
  virtual void SetData(std::int32_t type, std::int32_t index, KAsset* data) = 0;
  // The attribute's value in one text of the loader that the next call overwrites (copy
  // it when it must live longer); "" when there is no such asset or attribute.
  virtual const char* Attribute(std::int32_t type, std::int32_t index, const char* name) = 0;
};

class KAssetLoader : public Qor::Service::ServiceImpl<IAssetLoader> {
 public:
  KAssetLoader() = default;
  ~KAssetLoader() override;
  KAssetLoader(const KAssetLoader&) = delete;
  KAssetLoader& operator=(const KAssetLoader&) = delete;

  bool LoadProject(const char* path) override;
  void ReleaseAll() override;
  KAsset* GetData(std::int32_t type, std::int32_t index) override;
  KAsset* Find(std::int32_t type, const char* name) override;
  std::int32_t Count(std::int32_t type) override;
  Qor::Strings::XMLElement* Element(std::int32_t type, std::int32_t index) override;
  void SetData(std::int32_t type, std::int32_t index, KAsset* data) override;
  const char* Attribute(std::int32_t type, std::int32_t index, const char* name) override;

  // Reads a project held in memory; sourceName names it in log lines.
  bool LoadProjectText(const std::string& text, const char* sourceName);

 private:
  struct Entry {
    std::unique_ptr<Qor::Strings::XMLElement> element;
    KAsset* data = nullptr;
  };
  struct Group {
    std::unique_ptr<Qor::Strings::XMLElement> element;
    // Looked up by the caller's text as it stands (no copy): sprites find their sections
    // by name every frame.
    std::map<std::string, Entry, std::less<>> assets;
    // The entries in name order, for lookups by index; made again after an asset is added.
    std::vector<Entry*> byIndex;
    bool byIndexStale = false;
  };

  bool ReadProject(const Qor::Strings::XML& document, const char* sourceName);
  void AddAsset(std::int32_t type, const Qor::Strings::XMLElement& group, const Qor::Strings::XMLElement& asset);
  Entry* At(std::int32_t type, std::int32_t index);

  std::map<std::int32_t, Group> groups_;
  std::string attribute_;
};

// The one loader of the process, made on first use.
KAssetLoader* GetAssetLoader();

}  // namespace Korvo::Asset
