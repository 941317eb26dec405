#pragma once
// An image of any size shown through a renderer whose textures are limited in size: it
// is cut into tiles of 256 by 256 pixels, one renderer texture each, drawn side by side.
// The tiles belong to the renderer; the tiler gives them back when it is destroyed, at
// the engine's shut-down, and forgets them (without calling the renderer) when the
// renderer is switched, since the old renderer's library is gone by then.

#include <string>
#include <vector>

#include "base/events/Events.h"
#include "base/graphic/ImageData.h"
#include "base/plugin_border/SectionData.h"
#include "engine/app/FrameEvent.h"

class KRenderer;

namespace Korvo {

class KHugeTexture : public Qor::EventListener<Qor::Gamebase::tKFrameEvent> {
 public:
  using Producer = Qor::IEventProducer<Qor::Gamebase::tKFrameEvent>;
  static constexpr int TileSize = 256;

  KHugeTexture() = default;
  // A copy has textures of its own, made from the other's kept tile images, and joins
  // the same producer.
  KHugeTexture(const KHugeTexture& other);
  KHugeTexture& operator=(const KHugeTexture& other);
  ~KHugeTexture() override;

  // Leaves the old producer and joins the new one (null: none).
  void SetRenderer(KRenderer* renderer, Producer* producer);
  // Loads the image through the image-format registry and makes the tiles from it.
  bool LoadFile(const char* path);
  // Replaces the tiles with those of the image; all or nothing.
  bool Create(const Qor::Graphic::ImageData& image);
  void Draw(KRenderer* renderer, int x, int y) const;
  // Destroys the tile textures through the renderer (nothing without one).
  void ReleaseTiles();
  // Lets go of tiles, renderer and file without calling the renderer, whose library may
  // be gone, and leaves the producer.
  void Forget();

  bool ProcessEvent(const Qor::Gamebase::tKFrameEvent& event) override;

  // Column i, row j at index i x rows + j.
  const std::vector<SectionData>& Tiles() const { return tiles_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  const std::string& FileName() const { return fileName_; }
  KRenderer* Renderer() const { return renderer_; }

 private:
  // Makes one texture per tile; false (none kept) when one cannot be made.
  bool MakeTiles(int width, int height, Qor::Graphic::ImageFormat format);
  void FillTiles(const Qor::Graphic::ImageData& image);
  void CopyFrom(const KHugeTexture& other);
  void Leave();

  std::vector<SectionData> tiles_;
  KRenderer* renderer_ = nullptr;
  Producer* producer_ = nullptr;
  std::string fileName_;
  int tileWidth_ = TileSize;
  int tileHeight_ = TileSize;
  int columns_ = 0;
  int rows_ = 0;
};

}  // namespace Korvo
