// Reads arbitrary text as an asset project, builds the program's asset objects from it
// (no image registry, no text table) and releases everything again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/AssetBuilder.h"
#include "engine/assets/FrameAssets.h"
#include "engine/assets/KAssetLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Korvo::Asset;
  KAssetLoader* loader = GetAssetLoader();
  if (!loader->LoadProjectText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.xml")) return 0;

  AssetBuilder builder;
  builder.LoadAssets(nullptr, AssetBuilder::Folders{"/nonexistent/", "/nonexistent/"});
  for (std::int32_t type = AssetImage; type <= AssetScript; ++type)
    for (std::int32_t index = -1; index <= loader->Count(type); ++index) loader->Attribute(type, index, "Name");
  Korvo::FrameAssets::PrepareTileAnimations();
  Korvo::FrameAssets::UpdateTileAnimations(builder.Animations(), 0.3f);
  AssetBuilder::ParameterList("Unit.Cannon", "Speed");
  for (std::int32_t type : {AssetImageSection, AssetImage})
    for (std::int32_t index = 0; index < loader->Count(type); ++index) {
      delete loader->GetData(type, index);
      loader->SetData(type, index, nullptr);
    }
  builder.ReleaseAssets();
  return 0;
}
