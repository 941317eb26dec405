#pragma once
// Builds the asset objects that the program makes itself from the asset project's index,
// keeps the animation table they fill, releases them again, and reads parameter tables.

#include <cstdint>
#include <string>

#include "engine/assets/Animation.h"
#include "engine/assets/KAssetLoader.h"

namespace Qor::Database {
class Database;
}

namespace Korvo::Asset {

class AssetBuilder {
 public:
  // Where the files of the assets are: text tables relative to the program folder, images
  // relative to the data folder. Both end in a separator. texts receives the text table;
  // without it the text table is not read.
  struct Folders {
    std::string program;
    std::string data;
  };

  // Registers the loader as "AssetLoader" and builds the objects of the types, in this
  // order: Textbase, Spline, Script, Layered Map, Animation, Image, ImageSection, Tileset,
  // ParameterTable, ValueTable. False only when the service cannot be found.
  bool LoadAssets(Qor::Database::Database* texts, const Folders& folders);
  // Deletes the objects that LoadAssets made (images and sections excepted: the renderer
  // releases those), unregisters the loader and empties its index.
  void ReleaseAssets();
  // The value of key in the parameter table of that name; "" with a log line when the
  // table is missing, "" without one for a missing key.
  static std::string ParameterList(const std::string& table, const std::string& key);

  AnimationTable& Animations() { return animations_; }
  const AnimationTable& Animations() const { return animations_; }

 private:
  void BuildTextbase(IAssetLoader& loader, Qor::Database::Database& texts, const std::string& programFolder);
  void BuildSplines(IAssetLoader& loader);
  void BuildScripts(IAssetLoader& loader);
  void BuildLayeredMaps(IAssetLoader& loader);
  void BuildAnimations(IAssetLoader& loader);
  void BuildImages(IAssetLoader& loader, const std::string& dataFolder);
  void BuildSections(IAssetLoader& loader);
  void BuildTilesets(IAssetLoader& loader);
  void BuildParameterTables(IAssetLoader& loader);
  void BuildValueTables(IAssetLoader& loader);

  AnimationTable animations_;
};

// The "AssetLoader" service, or null when it is not registered.
IAssetLoader* FindAssetLoader();

}  // namespace Korvo::Asset
