/*
 * Shows a picture through a tiler that keeps its tiles between draws. Show calls Load only while
 * there are no tiles; Load goes from asset to texture to file name and gives that file to the
 * tiler. Drop and Release end this state, after which Show can load again.
 */
#include "gui/drawing/PagePicture.h"

#include "base/log/DebugLog.h"
#include "base/plugin_border/KTexture.h"
#include "base/services/Environment.h"
#include "base/services/ServiceNames.h"
#include "engine/assets/KAsset.h"
#include "engine/assets/KAssetLoader.h"

namespace GUI {

namespace {

// The application's frame events, which tell the tiler when the renderer goes.
Korvo::KHugeTexture::Producer* FrameEvents() {
  return dynamic_cast<Korvo::KHugeTexture::Producer*>(Qor::GetEnvironment()->GetService(Qor::ServiceName::Application));
}

}  // namespace

void PagePicture::Show(KRenderer* renderer, const std::string& imageName, const char* owner, int x, int y) {
  if (!renderer) return;
  // While tiles exist the name is not looked at, so a different name shows only once they are
  // gone.
  if (tiler_.Tiles().empty()) Load(renderer, imageName, owner);
  tiler_.Draw(renderer, x, y);
}

void PagePicture::Load(KRenderer* renderer, const std::string& imageName, const char* owner) {
  auto* loader =
      dynamic_cast<Korvo::Asset::IAssetLoader*>(Qor::GetEnvironment()->GetService(Qor::ServiceName::AssetLoader));
  // A failed lookup leaves the tiles empty, so the next Show tries again.
  if (!loader) return;
  Korvo::Asset::KAsset* asset = loader->Find(Korvo::Asset::AssetImage, imageName.c_str());
  if (!asset) {
    Qor::DebugLogFOnce("%s Image (%s) not found", owner, imageName.c_str());
    return;
  }
  auto* texture = static_cast<KTexture*>(asset->GetData("Texture"));
  const std::string file = texture ? texture->FileName() : "";
  // A renderer the tiler already holds is kept, even if another one is passed in.
  if (!tiler_.Renderer()) tiler_.SetRenderer(renderer, FrameEvents());
  if (file == tiler_.FileName()) return;
  tiler_.ReleaseTiles();
  tiler_.LoadFile(file.c_str());
}

void PagePicture::Drop() {
  tiler_.ReleaseTiles();
  tiler_.Forget();
}

void PagePicture::Release(KRenderer* loaded) {
  if (loaded && tiler_.Renderer() == loaded) tiler_.ReleaseTiles();
  tiler_.Forget();
}

}  // namespace GUI
