#pragma once
// A full-page picture: the image asset of a name, cut into tiles by the large-image
// tiler on the first draw that finds none, then drawn from the tiles. The tiler hears
// the application's frame events, so the tiles go when the engine shuts down.

#include <string>

#include "base/plugin_border/KRenderer.h"
#include "engine/drawing/KHugeTexture.h"

namespace GUI {

class PagePicture {
 public:
  // Without tiles: looks up the image asset of the name ("AssetLoader") and loads its
  // file unless the tiles came from that file already. A missing asset is logged as
  // "<owner> Image (<name>) not found" on every call. Then draws the tiles at (x, y).
  void Show(KRenderer* renderer, const std::string& imageName, const char* owner, int x, int y);
  // The renderer is going: the tiles are given back to it and the file forgotten, so
  // that the next draw loads the picture again.
  void Drop();
  // At exit: the tiles are destroyed only through the renderer that made them while it
  // is the loaded one; in any case everything is forgotten and the frame events left.
  void Release(KRenderer* loaded);

  const Korvo::KHugeTexture& Tiles() const { return tiler_; }

 private:
  void Load(KRenderer* renderer, const std::string& imageName, const char* owner);

  Korvo::KHugeTexture tiler_;
};

}  // namespace GUI
