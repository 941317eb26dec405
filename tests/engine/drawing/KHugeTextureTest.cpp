// The large-image tiler against a renderer that records its textures and drawing.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/events/Events.h"
#include "engine/drawing/KHugeTexture.h"
#include "tests/support/InertRenderer.h"

namespace {

using Qor::Graphic::ImageData;
using Qor::Graphic::ImageFormat;
using Frame = Qor::Gamebase::tKFrameEvent;

// A texture with the kept level-0 image of the last copy.
class FakeTexture : public KTexture {
 public:
  bool ReleaseDeviceTexture() override { return true; }
  bool NeedsRestore() override { return false; }
  ImageData pixels;
};

// Makes textures rounded up to powers of two, fails the creation of a chosen one, and
// records draws; destroying a texture it does not hold (or twice) is a test failure.
class TileRenderer : public InertRenderer {
 public:
  // Where and how large a section was drawn. The texture is not kept, but is checked at the time
  // of the draw.
  struct Draw {
    int x, y, w, h;
  };

  // The renderer owns whatever is still in live, so textures that a test leaves behind are freed
  // here.
  ~TileRenderer() override {
    for (FakeTexture* texture : live) delete texture;
  }
  KTexture* CreateTexture(int width, int height, ImageFormat format, int, bool) override {
    // Failed attempts count too. With failAt at 0 no creation fails, because created is at least 1
    // when compared.
    if (++created == failAt) return nullptr;
    auto* texture = new FakeTexture;
    texture->format = format;
    // A tile 88 high gets a texture 128 high, so its texture coordinates have to end before 1.
    texture->textureWidth = RoundUp(width);
    texture->textureHeight = RoundUp(height);
    live.push_back(texture);
    return texture;
  }
  KTexture* CreateTextureFromImage(const ImageData* image, int, std::int32_t) override {
    // Going through CreateTexture lets failAt hit these creations as well, and a null result is
    // passed on to the caller.
    KTexture* texture = CreateTexture(image->Width(), image->Height(), image->Format(), 0, false);
    if (texture) CopyDataToTexture(texture, image, 0, 0);
    return texture;
  }
  bool CopyDataToTexture(KTexture* texture, const ImageData* image, std::uint32_t, int) override {
    // Keeps the whole image and ignores the last two arguments, so that tests can read the pixels
    // of a tile back.
    static_cast<FakeTexture*>(texture)->pixels = *image;
    return true;
  }
  bool ImageDataFromTexture(KTexture* texture, ImageData* out, int) override {
    *out = static_cast<FakeTexture*>(texture)->pixels;
    return true;
  }
  void DestroyTexture(KTexture* texture) override {
    const auto found = std::find(live.begin(), live.end(), texture);
    // A failed ASSERT returns from this function, so the end iterator is not dereferenced below.
    ASSERT_NE(found, live.end()) << "a texture destroyed that is not held";
    delete *found;
    live.erase(found);
  }
  void RenderTextureSectionColour2d(int x, int y, const Korvo::SectionData* section, Colour, int w, int h, int,
                                    float) override {
    draws.push_back({x, y, w, h});
    // Drawing with a texture that has been destroyed fails the test.
    EXPECT_NE(std::find(live.begin(), live.end(), section->texture), live.end());
  }

  // Gives the smallest power of two that is not below size: 88 becomes 128, 256 stays 256 and 1
  // stays 1.
  static std::uint32_t RoundUp(int size) {
    std::uint32_t power = 1;
    while (power < static_cast<std::uint32_t>(size)) power <<= 1;
    return power;
  }

  std::vector<FakeTexture*> live;
  std::vector<Draw> draws;
  int created = 0;
  int failAt = 0;
};

// An X8R8G8B8 image whose pixel (x, y) holds x + 4096 y.
ImageData Numbered(int width, int height) {
  ImageData image;
  image.CreateData(width, height, ImageFormat::X8R8G8B8);
  // The values are unique as long as the width does not exceed 4096, so a pixel tells which source
  // position it was copied from: (10, 2) holds 8202.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      reinterpret_cast<std::uint32_t*>(image.RowPointer(y))[x] = static_cast<std::uint32_t>(x + 4096 * y);
  return image;
}

std::uint32_t PixelOf(const KTexture* texture, int x, int y) {
  const ImageData& pixels = static_cast<const FakeTexture*>(texture)->pixels;
  return reinterpret_cast<const std::uint32_t*>(pixels.RowPointer(y))[x];
}

class HugeTexture : public ::testing::Test {
 protected:
  void SetUp() override { tiler.SetRenderer(&renderer, &frames); }
  // The order matters: members are destroyed in reverse, so the tiler goes first, while the
  // renderer and the producer it uses still exist.
  TileRenderer renderer;
  Qor::EventProducer<Frame> frames;
  Korvo::KHugeTexture tiler;
};

// An image size with the grid expected for it. The last two fields are the size of the bottom
// right tile.
struct TilingCase {
  int width, height;
  int columns, rows;
  int lastWidth, lastHeight;
};

TEST_F(HugeTexture, TilesCoverTheImageColumnByColumn) {
  // Tiles are at most 256 on a side: 800 is 3 * 256 + 32 and 600 is 2 * 256 + 88. A width of 257
  // needs a second column that is one pixel wide.
  const TilingCase cases[] = {{800, 600, 4, 3, 32, 88}, {256, 256, 1, 1, 256, 256}, {257, 1, 2, 1, 1, 1}};
  for (const TilingCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    ASSERT_TRUE(tiler.Create(Numbered(c.width, c.height)));
    EXPECT_EQ(tiler.Columns(), c.columns);
    EXPECT_EQ(tiler.Rows(), c.rows);
    ASSERT_EQ(tiler.Tiles().size(), static_cast<std::size_t>(c.columns * c.rows));
    EXPECT_EQ(tiler.Tiles().back().width, c.lastWidth);
    EXPECT_EQ(tiler.Tiles().back().height, c.lastHeight);
    // A second Create replaced the tiles of the one before.
    EXPECT_EQ(renderer.live.size(), tiler.Tiles().size());
  }
}

TEST_F(HugeTexture, TilePixelsAndTextureCoordinates) {
  ASSERT_TRUE(tiler.Create(Numbered(800, 600)));
  // Column 1, row 2 starts at source pixel (256, 512) and is 256 x 88 in a 256 x 128 texture.
  const Korvo::SectionData& tile = tiler.Tiles()[1 * 3 + 2];
  EXPECT_EQ(PixelOf(tile.texture, 0, 0), 256u + 4096u * 512u);
  // Pixel (10, 87) of the tile comes from (256 + 10, 512 + 87), in the last row of the image.
  EXPECT_EQ(PixelOf(tile.texture, 10, 87), 266u + 4096u * 599u);
  // The tile fills its texture in width but not in height, so only the bottom coordinate falls
  // short of 1.
  EXPECT_FLOAT_EQ(tile.right, 1.0f);
  EXPECT_FLOAT_EQ(tile.bottom, 88.0f / 128.0f);
  // The last column starts at x = 3 * 256 = 768, so its pixel 31 is source column 799.
  const Korvo::SectionData& last = tiler.Tiles().back();
  EXPECT_EQ(PixelOf(last.texture, 31, 0), 799u + 4096u * 512u);
}

TEST_F(HugeTexture, DrawPlacesTilesSideBySide) {
  ASSERT_TRUE(tiler.Create(Numbered(800, 600)));
  tiler.Draw(&renderer, 10, 20);
  ASSERT_EQ(renderer.draws.size(), 12u);
  // Column 1, row 2 is drawn at (10 + 256, 20 + 512). The index counts three rows per column, as
  // in Tiles().
  const TileRenderer::Draw& draw = renderer.draws[1 * 3 + 2];
  EXPECT_EQ(draw.x, 266);
  EXPECT_EQ(draw.y, 532);
  EXPECT_EQ(draw.h, 88);
}

TEST_F(HugeTexture, FailedTextureLeavesNoTile) {
  // The fifth creation fails after four have succeeded, so Create has to give those four back
  // before it returns false.
  renderer.failAt = 5;
  EXPECT_FALSE(tiler.Create(Numbered(800, 600)));
  EXPECT_TRUE(tiler.Tiles().empty());
  EXPECT_TRUE(renderer.live.empty());
}

TEST_F(HugeTexture, ShutDownReleasesTilesAndStopsListening) {
  ASSERT_TRUE(tiler.Create(Numbered(300, 300)));
  Frame resized;
  resized.type = Qor::Gamebase::FrameWindowResized;
  EXPECT_TRUE(tiler.ProcessEvent(resized));
  Frame shutDown;
  shutDown.type = Qor::Gamebase::FrameShutDown;
  // This event goes through the producer rather than straight to the tiler, so it also shows that
  // the tiler had registered itself. By the time SendEvent returns it must have left the listener
  // list.
  frames.SendEvent(shutDown);
  EXPECT_TRUE(renderer.live.empty());
  EXPECT_TRUE(frames.Listeners().empty());
  EXPECT_EQ(tiler.Renderer(), nullptr);
  // With the renderer gone, both ways of making tiles refuse.
  EXPECT_FALSE(tiler.LoadFile("anything.bmp"));
  EXPECT_FALSE(tiler.Create(Numbered(10, 10)));
}

TEST_F(HugeTexture, RendererSwitchForgetsTilesWithoutCallingTheOldRenderer) {
  ASSERT_TRUE(tiler.Create(Numbered(300, 300)));
  // The old renderer destroyed its textures with itself.
  for (FakeTexture* texture : renderer.live) delete texture;
  // With live empty, a DestroyTexture call from the tiler would fail the test, which is how a call
  // to the old renderer would show up.
  renderer.live.clear();
  Frame loaded;
  loaded.type = Qor::Gamebase::FrameRendererLoaded;
  frames.SendEvent(loaded);
  EXPECT_TRUE(tiler.Tiles().empty());
  EXPECT_EQ(tiler.Renderer(), nullptr);
  EXPECT_EQ(frames.Listeners().size(), 1u);  // still hears the shut-down
}

TEST_F(HugeTexture, ForgettingCallsNoRendererAndLeavesTheProducer) {
  ASSERT_TRUE(tiler.Create(Numbered(300, 300)));
  const std::size_t made = renderer.live.size();
  // Unlike ReleaseTiles, this drops the tiles without destroying their textures.
  tiler.Forget();
  EXPECT_EQ(renderer.live.size(), made);  // still the renderer's, which frees them itself
  EXPECT_TRUE(tiler.Tiles().empty());
  EXPECT_EQ(tiler.Renderer(), nullptr);
  EXPECT_TRUE(tiler.FileName().empty());
  EXPECT_TRUE(frames.Listeners().empty());
  for (FakeTexture* texture : renderer.live) delete texture;
  // Emptied along with the deletes, because the renderer's destructor deletes whatever live still
  // holds.
  renderer.live.clear();
}

TEST_F(HugeTexture, CopiesOwnTheirTiles) {
  ASSERT_TRUE(tiler.Create(Numbered(300, 20)));
  {
    // 300 pixels make two columns, 256 and 44 wide. The copy makes two textures of its own, which
    // brings the renderer to 4, and it registers with the producer as a second listener.
    Korvo::KHugeTexture copy(tiler);
    ASSERT_EQ(copy.Tiles().size(), 2u);
    EXPECT_NE(copy.Tiles()[0].texture, tiler.Tiles()[0].texture);
    // Source column 261 is pixel 5 of the second tile, so the pixels were copied too and not just
    // the sizes.
    EXPECT_EQ(PixelOf(copy.Tiles()[1].texture, 5, 5), 261u + 4096u * 5u);
    EXPECT_EQ(renderer.live.size(), 4u);
    EXPECT_EQ(frames.Listeners().size(), 2u);
    Korvo::KHugeTexture assigned;
    // Assignment to an empty tiler makes two more textures, which gives 6.
    assigned = copy;
    EXPECT_EQ(renderer.live.size(), 6u);
  }
  // The copies gave back only their own textures and left the producer.
  EXPECT_EQ(renderer.live.size(), 2u);
  EXPECT_EQ(frames.Listeners().size(), 1u);
  // The original must still hold valid textures after the copies are gone; the renderer checks
  // this on each draw.
  tiler.Draw(&renderer, 0, 0);
  EXPECT_EQ(renderer.draws.size(), 2u);
}

TEST(HugeTextureWithoutRenderer, RefusesAndDoesNothing) {
  Korvo::KHugeTexture tiler;
  EXPECT_FALSE(tiler.Create(Numbered(10, 10)));
  EXPECT_FALSE(tiler.LoadFile("x.bmp"));
  // Releasing without a renderer has to be harmless, as there is nothing to call for the
  // destruction.
  tiler.ReleaseTiles();
  EXPECT_TRUE(tiler.Tiles().empty());
}

}  // namespace
