/*
 * Tests the path of a font from file bytes to drawn quads. FontBytes builds a file in memory,
 * which is either read straight from a stream or written to disk and loaded through
 * RecordingBasicRenderer. Its texture list then shows which pages were opened or dropped, and its
 * quads show where letters landed. The expected numbers rest on two values: a one-pixel margin
 * round each letter on a 256-pixel page, and a letter spacing of 2.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/io/MemoryStream.h"
#include "renderer_d3d9/fonts/FontFile.h"
#include "renderer_d3d9/fonts/KBasicFont.h"
#include "renderer_d3d9/fonts/SectionLayout.h"
#include "tests/renderer_d3d9/drawing/RecordingBasicRenderer.h"
#include "tests/renderer_d3d9/fonts/FontFileBuilder.h"

namespace {

using RendererTest::FileLetter;
using RendererTest::FontBytes;
using RendererTest::RecordingBasicRenderer;

// The bytes belong to the caller and outlive the local stream, so it does not matter whether
// OpenMemory copies them.
bool Read(const std::vector<std::uint8_t>& bytes, Vellor::FontFile& out) {
  Qor::MemoryStream stream;
  stream.OpenMemory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 1);
  return Vellor::ReadFontFile(stream, out, "test");
}

// The limit of 254 is a 256-pixel page less a margin on both sides. The huge height guards against
// wrapping: 1 * 0x40000001 * 4 bytes is 0x100000004, which in 32 bits would look like 4.
TEST(FontFileReader, RefusesBadHeadersAndOversizedLetters) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool ok;
  } cases[] = {
      {"valid", FontBytes({{65, 5, 7}}), true},
      {"largest letter", FontBytes({{65, 254, 1}}), true},
      {"wrong version", FontBytes({{65, 5, 7}}, 2), false},
      {"unknown format", FontBytes({{65, 5, 7}}, 3, 99), false},
      // The file carries no palette: packed letters could not be shown.
      {"packed format of 4 bits", FontBytes({{65, 5, 7}}, 3, 11), false},
      {"packed format of 1 bit", FontBytes({{65, 5, 7}}, 3, 12), false},
      {"too wide", FontBytes({{65, 255, 1}}), false},
      {"height beyond 32 bits of room", FontBytes({{65, 1, 0x40000001u}}), false},
      {"empty", {}, false},
  };
  for (Case& c : cases) {
    Vellor::FontFile file;
    EXPECT_EQ(Read(c.bytes, file), c.ok) << c.what;
  }
}

TEST(FontFileReader, TruncatedLetterEndsTheRecordsAndFormatOneReadsAsA8) {
  std::vector<std::uint8_t> bytes = FontBytes({{65, 2, 2}, {66, 2, 2}}, 3, 7);
  // The file has 70 bytes: 10 of header, 28 for each letter and a closing word of 4. Cutting 10
  // takes the closing word and 6 of the second letter's 16 pixel bytes, so only the first letter
  // is whole.
  bytes.resize(bytes.size() - 10);
  Vellor::FontFile file;
  ASSERT_TRUE(Read(bytes, file));
  EXPECT_EQ(file.letters.size(), 1u);
  Vellor::FontFile a8;
  // Written out by hand because FontBytes gives each pixel four bytes, while this format has one.
  // The closing word is absent, and the read must still succeed.
  std::vector<std::uint8_t> p8 = {3, 1, 1, 0, 0, 0, 1, 0, 0, 0, 65, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 9};
  ASSERT_TRUE(Read(p8, a8));
  EXPECT_EQ(a8.format, Qor::Graphic::ImageFormat::A8);
  EXPECT_EQ(a8.letters.at(65)->pixels[0], 9);
}

TEST(SectionLayout, TwoHalfPageLettersShareAPageAndAThirdDoesNot) {
  Vellor::SectionLayout page(256);
  Vellor::PageRect a, b, c;
  ASSERT_TRUE(page.Insert(128, 256, 1, a));
  ASSERT_TRUE(page.Insert(128, 256, 2, b));
  EXPECT_EQ(a.x0, 0);
  EXPECT_EQ(b.x0, 128);
  // Two strips of 128 by 256 fill the page exactly. The refused third must leave the occupants as
  // they were.
  EXPECT_FALSE(page.Insert(128, 256, 3, c));
  int occupants = 0;
  page.ForEach([&](std::uint32_t, const Vellor::PageRect&) { ++occupants; });
  EXPECT_EQ(occupants, 2);
}

class FontFileTest : public ::testing::Test {
 protected:
  // The path depends on the seed and the test name, so a second Write in the same test replaces
  // the first file.
  std::string Write(const std::vector<std::uint8_t>& bytes) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("vq-font-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".fnt"))
            .string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    files.push_back(path);
    return path;
  }
  // Files are removed only at the end, because restoring a font during the test may need its file
  // again.
  ~FontFileTest() override {
    for (const auto& f : files) std::remove(f.c_str());
  }
  RecordingBasicRenderer renderer;
  std::vector<std::string> files;
};

TEST_F(FontFileTest, MetricsOfLoadedLetters) {
  KFont* font = renderer.LoadFont(Write(FontBytes({{'A', 5, 9}, {'B', 7, 4}, {'g', 3, 12}})).c_str(), 0);
  ASSERT_NE(font, nullptr);
  // 5 + 2 + 7: spacing counts between letters but not after the last. A null text below asks for
  // the tallest letter of the whole font, 12.
  EXPECT_EQ(font->TextWidth("AB"), 14);
  EXPECT_EQ(font->TextWidth("A?"), 5);
  EXPECT_EQ(font->TextWidth("??"), 0);
  EXPECT_EQ(font->TextWidth(""), 0);
  EXPECT_EQ(font->TextHeight("AB"), 9);
  EXPECT_EQ(font->TextHeight(nullptr), 12);
  EXPECT_EQ(font->LetterSpacing(), 2);
}

TEST_F(FontFileTest, ZeroWidthLetterLoadsWithoutPixels) {
  auto* font = static_cast<KBasicFont*>(renderer.LoadFont(Write(FontBytes({{'A', 0, 6}, {'B', 3, 4}})).c_str(), 0));
  ASSERT_NE(font, nullptr);
  ASSERT_NE(font->FindLetter('A'), nullptr);
  EXPECT_EQ(font->FindLetter('A')->width, 0);
  EXPECT_EQ(font->FindLetter('A')->height, 6);
  // The empty letter still takes its spacing: 0 + 2 + 3.
  EXPECT_EQ(font->TextWidth("AB"), 5);
}

// With margins each letter takes 128 by 256, so two fill a page and the third opens another. The
// second starts at 128 + 1 = 129 and ends at 129 + 126 = 255, hence the u1 checked last.
TEST_F(FontFileTest, PagesHoldLettersWithAMarginAndOpenWhenFull) {
  auto* font = static_cast<KBasicFont*>(
      renderer.LoadFont(Write(FontBytes({{1, 126, 254}, {2, 126, 254}, {3, 126, 254}})).c_str(), 0));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(renderer.Textures().size(), 2u);
  const Vellor::Letter* first = font->FindLetter(1);
  const Vellor::Letter* second = font->FindLetter(2);
  const Vellor::Letter* third = font->FindLetter(3);
  EXPECT_EQ(first->x, 1);
  EXPECT_EQ(second->x, 129);
  EXPECT_EQ(first->texture, second->texture);
  EXPECT_NE(third->texture, first->texture);
  EXPECT_FLOAT_EQ(second->u1, 255.0f / 256.0f);
}

TEST_F(FontFileTest, ReloadReplacesPagesInsteadOfPilingThemUp) {
  auto* font = static_cast<KBasicFont*>(renderer.LoadFont(Write(FontBytes({{'A', 5, 9}})).c_str(), 0));
  ASSERT_NE(font, nullptr);
  // Each restore must drop the page it replaces; otherwise three rounds would leave four textures.
  for (int i = 0; i < 3; ++i) renderer.RestoreAllFonts();
  EXPECT_EQ(renderer.Textures().size(), 1u);
  ASSERT_NE(font->FindLetter('A'), nullptr);
  EXPECT_EQ(font->FindLetter('A')->texture, renderer.Textures()[0]);
}

TEST_F(FontFileTest, FailedPageCreationKeepsTheOldLettersOnLivePages) {
  auto* font = static_cast<KBasicFont*>(renderer.LoadFont(Write(FontBytes({{'A', 5, 9}})).c_str(), 0));
  ASSERT_NE(font, nullptr);
  KTexture* page = renderer.Textures()[0];
  // Set after the first load so that its page does not use up the budget. Letters of 200 by 200
  // cannot share a page, so the new load makes one page and fails on the next. That page has to go
  // again, leaving the old one alone.
  renderer.createBudget = 1;  // the second of two pages fails
  EXPECT_FALSE(font->Load(Write(FontBytes({{1, 200, 200}, {2, 200, 200}})).c_str(), 0, 0));
  EXPECT_EQ(renderer.Textures().size(), 1u);
  ASSERT_NE(font->FindLetter('A'), nullptr);
  EXPECT_EQ(font->FindLetter('A')->texture, page);
}

TEST_F(FontFileTest, FailedLoadsGiveNoFont) {
  EXPECT_EQ(renderer.LoadFont(Write(FontBytes({{'A', 255, 9}})).c_str(), 0), nullptr);
  EXPECT_EQ(renderer.LoadFont("no-such-font.fnt", 0), nullptr);
  EXPECT_TRUE(renderer.Fonts().empty());
  EXPECT_TRUE(renderer.Textures().empty());
}

TEST_F(FontFileTest, DrawTextAdvancesByWidthAndSpacing) {
  KFont* font = renderer.LoadFont(Write(FontBytes({{'A', 5, 9}, {'B', 7, 4}})).c_str(), 0);
  renderer.RenderText(font, 10, 20, "A?B", 0xffffffffu, 0.0f);
  ASSERT_EQ(renderer.quads.size(), 2u);
  EXPECT_EQ(renderer.quads[0].x, 10);
  // A moves the pen by 5 + 2; the unknown letter draws nothing but still moves it by the spacing
  // of 2, so B lands at 19.
  EXPECT_EQ(renderer.quads[1].x, 10 + 5 + 2 + 2);
  EXPECT_EQ(renderer.quads[1].w, 7);
  renderer.RenderText(nullptr, 0, 0, "A", 0, 0.0f);
  EXPECT_EQ(renderer.quads.size(), 2u);
}

// A 256 by 256 A8R8G8B8 square-cell image: cell (c, r) holds a bar of columns 2..(2 + c).
TEST(SquareFont, CellsAreMeasuredAndSpaceTakesTheWidthOfI) {
  RecordingBasicRenderer renderer;
  RendererTest::FakeTexture texture(256, 256, Qor::Graphic::ImageFormat::A8R8G8B8);
  Qor::Graphic::ImageData image;
  ASSERT_TRUE(image.CreateData(256, 256, Qor::Graphic::ImageFormat::A8R8G8B8));
  // One pixel row per cell is enough to give a letter its width. Bars stop at the cell edge, so
  // columns 14 and 15 both get 14 pixels, and the last cell of all stays blank.
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c)
      for (int x = 2; x <= 2 + c && x < 16; ++x)
        if (r != 15 || c != 15) reinterpret_cast<std::uint32_t*>(image.RowPointer(16 * r + 3))[16 * c + x] = 0xffffffffu;
  // Declared last, so it is destroyed before the renderer and the texture it was given.
  KBasicFont font(&renderer, nullptr);
  font.BuildSquareLetters(0, &texture, &image);
  EXPECT_EQ(font.LetterCount(), 128u);  // 8 rows: codes 32 to 159
  ASSERT_NE(font.FindLetter(32 + 5), nullptr);
  // Code 37 is cell 5 of the first row, with a bar over columns 2 to 7: width 6, starting at 80 +
  // 2.
  EXPECT_EQ(font.FindLetter(32 + 5)->width, 6);
  EXPECT_EQ(font.FindLetter(32 + 5)->x, 16 * 5 + 2);
  // The space cell holds a bar of one pixel, but its width comes from I: code 73 is cell 41,
  // column 9, so 10 pixels.
  EXPECT_EQ(font.FindLetter(32)->width, font.FindLetter('I')->width);
  // With 0x20, code 255 falls on the blank last cell, so codes count from 0 here and not from 32.
  font.BuildSquareLetters(0x20, &texture, &image);
  ASSERT_NE(font.FindLetter(255), nullptr);
  EXPECT_EQ(font.FindLetter(255)->width, 8);  // an empty 16-pixel cell is half a cell wide
}

}  // namespace
