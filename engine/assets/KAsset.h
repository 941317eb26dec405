#pragma once
// Asset types of the asset project and the asset objects that the program builds. An
// asset object is the loaded form of one asset; the loader keeps it by type and name.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/graphic/ImageData.h"
#include "base/plugin_border/SectionData.h"
#include "engine/assets/Animation.h"
#include "engine/assets/Spline.h"

class KTexture;

namespace Korvo::Asset {

enum AssetType : std::int32_t {
  AssetNone = 0,
  AssetImage = 1,
  AssetImageSection = 2,
  AssetAnimation = 3,
  AssetSound = 4,
  AssetFont = 5,
  AssetTextbase = 6,
  AssetMesh = 7,
  AssetSpline = 8,
  AssetGUIComponent = 9,
  AssetTileset = 10,
  AssetLayeredMap = 11,
  AssetParameterTable = 12,
  AssetValueTable = 13,
  AssetScript = 14,
};

// The type whose "Type" text of an "AssetGroup" is exactly text; AssetNone for any other.
AssetType AssetTypeFromText(const std::string& text);
// The "Type" text of a type; "" for a number outside the table.
const char* AssetTypeText(std::int32_t type);
// True when kind (null: false) names the payload name, letters compared without regard
// to case; the test of every GetData.
bool KindIs(const char* kind, const char* name);

class KAsset {
 public:
  KAsset() = default;
  KAsset(const KAsset&) = delete;
  KAsset& operator=(const KAsset&) = delete;

  // Empties the object's content (what that means is the object's own answer).
  virtual bool Clear() = 0;
  // The payload of that kind (compared without regard to case); null for another kind.
  virtual void* GetData(const char* kind) = 0;
  virtual ~KAsset() = default;
};

class KAssetImage : public KAsset {
 public:
  bool Clear() override { return false; }
  // "Texture": the texture pointer.
  void* GetData(const char* kind) override;

  KTexture* texture = nullptr;
  // A copy of the image when the program loaded it ("AsImage"); empty otherwise.
  Qor::Graphic::ImageData pixels;
};

class KAssetImageSection : public KAsset {
 public:
  bool Clear() override { return false; }
  // "Section": pointer to the section.
  void* GetData(const char* kind) override;

  SectionData section;
  // A view of the section's rectangle inside its image's pixels; never owns them.
  Qor::Graphic::ImageData pixels;
};

class KAssetAnimation : public KAsset {
 public:
  bool Clear() override { return false; }
  // "Animation": pointer to the animation; "AnimationID": the id itself as the value.
  void* GetData(const char* kind) override;

  AnimationData animation;
  std::int32_t id = 0;
};

class KAssetSpline : public KAsset {
 public:
  bool Clear() override { return false; }
  // "Spline": pointer to the spline.
  void* GetData(const char* kind) override;

  Spline spline;
};

struct Tile {
  // Empty for a still tile.
  std::string animation;
  AnimationPosition position;
  // Empty for an animated tile.
  std::string section;
  std::int32_t type = 0;
};

class KAssetTileset : public KAsset {
 public:
  bool Clear() override;
  void* GetData(const char*) override { return nullptr; }
  void AddSectionTile(const std::string& section, std::int32_t type);
  void AddAnimationTile(const std::string& animation, std::int32_t type);

  std::vector<Tile> tiles;
};

class KAssetScript : public KAsset {
 public:
  bool Clear() override { return false; }
  void* GetData(const char*) override { return nullptr; }

  std::string file;
};

class KAssetValueList : public KAsset {
 public:
  bool Clear() override;
  void* GetData(const char*) override { return nullptr; }
  void Set(const std::string& name, const std::string& value);
  // The value, or one shared empty text for a missing name.
  const std::string& Get(const std::string& name) const;

  std::map<std::string, std::string> values;
};

class KAssetValueTable : public KAsset {
 public:
  bool Clear() override;
  void* GetData(const char*) override { return nullptr; }
  // Grows the table to index + 1 entries when needed, then sets the entry.
  void Set(std::size_t index, const std::string& text);

  std::vector<std::string> values;
};

class KAssetLayeredMap : public KAsset {
 public:
  bool Clear() override { return true; }
  void* GetData(const char*) override { return nullptr; }

  std::string name;
  std::string dataFile;
};

}  // namespace Korvo::Asset
