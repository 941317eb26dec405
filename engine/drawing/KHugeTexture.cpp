/*
 * Cuts an image into textures of at most 256 by 256 pixels and draws them side by side. Create
 * makes the textures with MakeTiles and then copies the pixels in with FillTiles; Draw walks the
 * same grid, column by column. ReleaseTiles works through renderer_, so it has to run while that
 * pointer is still set and its renderer alive. Frame events decide whether the tiles are given
 * back or only forgotten.
 */
#include "engine/drawing/KHugeTexture.h"

#include <algorithm>
#include <memory>

#include "base/graphic/ContextDescriptor.h"
#include "base/graphic/ImageFormatManager.h"
#include "base/plugin_border/KRenderer.h"

namespace Korvo {

namespace {

using Qor::Graphic::ImageData;
using Qor::Graphic::ImageFormat;

// Tiles needed to cover size pixels.
int TilesFor(int size) { return (size - 1) / KHugeTexture::TileSize + 1; }

}  // namespace

KHugeTexture::KHugeTexture(const KHugeTexture& other) : EventListener() { CopyFrom(other); }

KHugeTexture& KHugeTexture::operator=(const KHugeTexture& other) {
  if (this != &other) {
    // Runs before CopyFrom, which replaces renderer_ and appends to tiles_: the old textures must
    // go back to the renderer that made them.
    ReleaseTiles();
    CopyFrom(other);
  }
  return *this;
}

KHugeTexture::~KHugeTexture() {
  ReleaseTiles();
  Leave();
}

void KHugeTexture::Leave() {
  if (producer_) producer_->RemoveListener(this);
  producer_ = nullptr;
}

// Leaves tiles_ alone, so release them before handing in another renderer.
void KHugeTexture::SetRenderer(KRenderer* renderer, Producer* producer) {
  Leave();
  renderer_ = renderer;
  producer_ = producer;
  if (producer_) producer_->AddListener(this);
}

void KHugeTexture::CopyFrom(const KHugeTexture& other) {
  SetRenderer(other.renderer_, other.producer_);
  fileName_ = other.fileName_;
  tileWidth_ = other.tileWidth_;
  tileHeight_ = other.tileHeight_;
  columns_ = other.columns_;
  rows_ = other.rows_;
  if (!renderer_) return;
  for (const SectionData& source : other.tiles_) {
    ImageData pixels;
    KTexture* texture = renderer_->ImageDataFromTexture(source.texture, &pixels, 0)
                            ? renderer_->CreateTextureFromImage(&pixels, 0, 0)
                            : nullptr;
    if (!texture) {
      // One failed copy drops the tiles made so far, so a copy holds either all the tiles or none.
      ReleaseTiles();
      return;
    }
    // The tile's size and flags are taken over; only the texture is the copy's own.
    SectionData tile = source;
    tile.texture = texture;
    tiles_.push_back(tile);
  }
}

bool KHugeTexture::LoadFile(const char* path) {
  if (!renderer_ || !path) return false;
  std::unique_ptr<ImageData> image(Qor::Graphic::GetImageFormatManager().LoadImage(path));
  if (!image || !Create(*image)) return false;
  // Create clears the name, so it is set afterwards.
  fileName_ = path;
  return true;
}

bool KHugeTexture::Create(const ImageData& image) {
  if (!renderer_) return false;
  ReleaseTiles();
  fileName_.clear();
  tileWidth_ = tileHeight_ = TileSize;
  if (!MakeTiles(image.Width(), image.Height(), image.Format())) return false;
  FillTiles(image);
  return true;
}

bool KHugeTexture::MakeTiles(int width, int height, ImageFormat format) {
  // 600 by 300 pixels make 3 columns and 2 rows, with widths 256, 256, 88 and heights 256, 44.
  // Sizes of 0 or less are caught here because TilesFor(0) would give 1; they make no tiles, and
  // the result is still true.
  columns_ = width > 0 ? TilesFor(width) : 0;
  rows_ = height > 0 ? TilesFor(height) : 0;
  for (int i = 0; i < columns_; ++i) {
    for (int j = 0; j < rows_; ++j) {
      SectionData tile;
      tile.width = std::min(TileSize, width - TileSize * i);
      tile.height = std::min(TileSize, height - TileSize * j);
      tile.texture = renderer_->CreateTexture(tile.width, tile.height, format, 0, false);
      if (!tile.texture) {
        ReleaseTiles();
        return false;
      }
      tile.UpdateTexCoords(static_cast<int>(tile.texture->textureWidth), static_cast<int>(tile.texture->textureHeight));
      tiles_.push_back(tile);
    }
  }
  return true;
}

void KHugeTexture::FillTiles(const ImageData& image) {
  Qor::Graphic::ContextDescriptor source;
  source.AttachData(image.Width(), image.Height(), image.Pitch(), image.Format(), image.Data());
  source.GetPalette() = image.GetPalette();
  for (int i = 0; i < columns_; ++i) {
    for (int j = 0; j < rows_; ++j) {
      const SectionData& tile = tiles_[static_cast<std::size_t>(i * rows_ + j)];
      Qor::Graphic::ContextDescriptor pixels;
      if (!pixels.CreateData(static_cast<int>(tile.texture->textureWidth),
                             static_cast<int>(tile.texture->textureHeight), image.Format()))
        continue;
      pixels.GetPalette() = image.GetPalette();
      // For a 600 by 300 image, tile (2,1) has index 2 x 2 + 1 = 5 and takes 88 by 44 pixels from
      // (512,256).
      source.CopyArea(TileSize * i, TileSize * j, tile.width, tile.height, 0, 0, &pixels);
      renderer_->CopyDataToTexture(tile.texture, &pixels, 0, 0);
    }
  }
}

void KHugeTexture::Draw(KRenderer* renderer, int x, int y) const {
  if (!renderer) return;
  for (int i = 0; i < columns_; ++i) {
    for (int j = 0; j < rows_; ++j) {
      const std::size_t index = static_cast<std::size_t>(i * rows_ + j);
      // columns_ and rows_ keep their values when the tiles are released, so the grid can be
      // larger than tiles_.
      if (index >= tiles_.size()) return;
      const SectionData& tile = tiles_[index];
      renderer->RenderTextureSectionColour2d(x + TileSize * i, y + TileSize * j, &tile, 0xFFFFFFFFu, tile.width,
                                             tile.height, tile.flags, 0.0f);
    }
  }
}

void KHugeTexture::ReleaseTiles() {
  if (!renderer_) return;
  for (const SectionData& tile : tiles_) renderer_->DestroyTexture(tile.texture);
  tiles_.clear();
}

void KHugeTexture::Forget() {
  Leave();
  tiles_.clear();
  renderer_ = nullptr;
  fileName_.clear();
}

bool KHugeTexture::ProcessEvent(const Qor::Gamebase::tKFrameEvent& event) {
  switch (event.type) {
    case Qor::Gamebase::FrameWindowResized: return true;
    case Qor::Gamebase::FrameShutDown:
      // The order matters: ReleaseTiles needs renderer_, which is therefore cleared last.
      ReleaseTiles();
      Leave();
      renderer_ = nullptr;
      return false;
    case Qor::Gamebase::FrameRendererLoaded:
      // The old renderer destroyed the tiles with itself and its library is gone.
      tiles_.clear();
      // The producer stays joined and fileName_ is kept; new tiles need SetRenderer and another
      // load first.
      renderer_ = nullptr;
      return false;
    default: return false;
  }
}

}  // namespace Korvo
