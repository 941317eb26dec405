/*
 * Checks the pixel arithmetic of 2-D drawing: row sizes, clipping, and boxes given in unusual
 * order or size. The GFXPage tests read a plain byte block directly, while the FillBox tests read
 * back through the context. Colours there are masked to 24 bits, so the unused top byte of
 * X8R8G8B8 does not matter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/graphic/ContextDescriptor.h"
#include "renderer_d3d9/gdi/GFXPage.h"

namespace {

using Qor::Graphic::GFXPage;

TEST(GFXPage, PitchByDepthIsRaisedToFourBytes) {
  // For 13 pixels, depth 1 needs 2 bytes and is raised to 4; depth 24 needs 39 and becomes 40. An
  // unsupported depth such as 12 gives 0.
  const struct {
    int depth, pitch;
  } cases[] = {{1, 4}, {4, 8}, {8, 16}, {15, 28}, {16, 28}, {24, 40}, {32, 52}, {12, 0}};
  for (const auto& c : cases) EXPECT_EQ(GFXPage::PitchOf(13, c.depth), c.pitch) << "depth " << c.depth;
}

// An 8-bit page of 8 by 4 over a test-owned block.
class PageTest : public ::testing::Test {
 protected:
  // The clip edges are inclusive, so they are one less than the size. The page points into block,
  // which must not be resized afterwards.
  PageTest() : block(32, 0) {
    page.pixels = block.data();
    page.depth = 8;
    page.width = 8;
    page.height = 4;
    page.pitch = 8;
    page.clipRight = 7;
    page.clipBottom = 3;
  }
  std::vector<std::uint8_t> block;
  GFXPage page;
};

TEST_F(PageTest, HLineFillsTheBoxBetweenCornersInAnyOrder) {
  // The corners (5, 2) and (1, 0) are both included, giving 5 columns by 3 rows.
  page.HLine(5, 2, 1, 0, 7, false);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(block[y * 8 + x], (y <= 2 && x >= 1 && x <= 5) ? 7 : 0) << x << "," << y;
}

TEST_F(PageTest, PutPixelOutsideTheClipChangesNothing) {
  page.PutPixel(-1, 0, 9, false);
  page.PutPixel(8, 0, 9, false);
  page.PutPixel(0, 4, 9, false);
  for (auto b : block) EXPECT_EQ(b, 0);
  // The offset is added to x: column 1 becomes 3, on row 1 of 8 bytes.
  page.xOffset = 2;
  page.PutPixel(1, 1, 9, false);
  EXPECT_EQ(block[8 + 3], 9);
}

TEST(FillBox, EmptyBoxDrawsNothingAndOthersAreClipped) {
  Qor::Graphic::ContextDescriptor view;
  ASSERT_TRUE(view.CreateData(4, 4, Qor::Graphic::ImageFormat::X8R8G8B8));
  view.FillBox(2, 0, 0, 4, 0xffffff);
  view.FillBox(0, 0, 4, 0, 0xffffff);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(view.GetDirectPixel(x, y) & 0xffffff, 0u);
  // Reaches past both far edges, so only columns 2 to 3 and rows 1 to 3 are painted.
  view.FillBox(2, 1, 10, 10, 0x123456);
  EXPECT_EQ(view.GetDirectPixel(3, 3) & 0xffffff, 0x123456u);
  EXPECT_EQ(view.GetDirectPixel(1, 1) & 0xffffff, 0u);
  EXPECT_EQ(view.GetDirectPixel(2, 0) & 0xffffff, 0u);
}

TEST(FillBox, NegativeWidthRunsTheSpanBackFromX) {
  Qor::Graphic::ContextDescriptor view;
  ASSERT_TRUE(view.CreateData(6, 2, Qor::Graphic::ImageFormat::X8R8G8B8));
  // The far end is 4 - 2 - 1 = 1, so columns 1 to 4 are filled: four of them for a width of -2.
  view.FillBox(4, 0, -2, 1, 0xabcdef);  // the span from x to x + width - 1, turned round
  const std::uint32_t expected[6] = {0, 0xabcdef, 0xabcdef, 0xabcdef, 0xabcdef, 0};
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(view.GetDirectPixel(x, 0) & 0xffffff, expected[x]) << "column " << x;
    EXPECT_EQ(view.GetDirectPixel(x, 1) & 0xffffff, 0u) << "column " << x;
  }
}

}  // namespace
