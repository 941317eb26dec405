// The console's font on a real device: the default font that Vellor.dll makes from the
// system's GUI font holds each letter as GDI draws it alone, and a console line reaches
// the screen letter for letter, each letter followed by the font's spacing.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/io/LittleEndian.h"
#include "renderer_d3d9/gdi/WinGPage.h"
#include "tests/renderer_d3d9/support/TestWindow.h"
#include "tests/renderer_d3d9/support/VellorHarness.h"

namespace {

constexpr std::uint32_t kClear = 0xFF2080C0;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr int kLetterHeight = 16;  // the height of a cell of the font's image
constexpr int kSpacing = 2;        // the font's letter spacing
constexpr int kTextX = 10;
constexpr int kTextY = 20;

// A letter of the GUI font as GDI draws it on its own, with room on every side: its
// rows over its lit columns, '#' lit (a pixel that is not black at 16 bits).
struct GdiLetter {
  int width = 0;  // lit columns, 0 for a letter without ink
  std::vector<std::string> rows;
  bool fitsOneCellHigh = true;
};

GdiLetter DrawAlone(char code) {
  constexpr int kMargin = 24;
  Qor::Graphic::WinGPage page;
  GdiLetter letter;
  if (!page.Create(nullptr, 3 * kMargin, kLetterHeight + 2 * kMargin, 16)) return letter;
  HDC dc = static_cast<HDC>(page.DeviceContext());
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, TRANSPARENT);
  TextOutA(dc, kMargin, kMargin, &code, 1);
  GdiFlush();
  const int width = static_cast<int>(page.width), height = static_cast<int>(page.height);
  auto lit = [&](int x, int y) {
    return (Qor::LittleEndian::Load16(page.pixels + y * page.pitch + 2 * x) & 0x7FFF) != 0;
  };
  int first = width, last = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (lit(x, y)) {
        first = std::min(first, x), last = std::max(last, x);
        if (y < kMargin || y >= kMargin + kLetterHeight) letter.fitsOneCellHigh = false;
      }
  letter.width = last < first ? 0 : last - first + 1;
  for (int y = kMargin; y < kMargin + kLetterHeight; ++y) {
    std::string row;
    for (int x = first; x <= last; ++x) row += lit(x, y) ? '#' : '.';
    letter.rows.push_back(row);
  }
  return letter;
}

// The text band as the font should draw it at kTextX: each letter's rows, then the
// spacing; a letter without ink (the space) as wide as "I". Two clear columns before and
// after, one row below.
std::string ExpectedBand(const std::string& text) {
  const GdiLetter capitalI = DrawAlone('I');
  std::vector<std::string> rows(kLetterHeight + 1, "..");
  for (const char code : text) {
    const GdiLetter letter = DrawAlone(code);
    for (int y = 0; y < kLetterHeight; ++y)
      rows[y] += (letter.width ? letter.rows[y] : std::string(capitalI.width, '.')) + std::string(kSpacing, '.');
  }
  for (std::string& row : rows) row.resize(rows[0].size(), '.');
  std::string band;
  for (const std::string& row : rows) band += row + "\n";
  return band;
}

// The same band read off the screenshot: '#' where the text left the clear colour.
std::string ShotBand(const Screenshot& shot, int columns) {
  std::string band;
  for (int y = kTextY; y <= kTextY + kLetterHeight; ++y) {
    for (int x = kTextX - 2; x < kTextX - 2 + columns; ++x)
      band += x < shot.width && shot.At(x, y) != (kClear & 0xFFFFFF) ? '#' : '.';
    band += "\n";
  }
  return band;
}

class ConsoleFont : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(harness.renderer, nullptr) << "Vellor.dll or its GetInterface is missing";
    ASSERT_TRUE(renderer().Create(400, 60, 32, window.handle, false, VellorHarness::Environment()));
    font = renderer().CreateDefaultFont();
    ASSERT_NE(font, nullptr);
  }
  void TearDown() override {
    if (font) renderer().DestroyFont(font);
  }
  KRenderer& renderer() { return *harness.renderer; }

  // The text in white at (kTextX, kTextY) over the clear colour, as the console draws it.
  Screenshot ShootText(const std::string& text) {
    constexpr const char* kShot = "vellor-console.tga";
    Screenshot shot = harness.ShootText(kShot, kClear, font, kTextX, kTextY, text.c_str(), kWhite);
    VellorHarness::RemoveProgramFile(kShot);
    return shot;
  }

  TestWindow window{400, 60};
  VellorHarness harness;
  KFont* font = nullptr;
};

// A letter drawn into its cell of the font's image takes nothing from its neighbours
// (whose strokes may reach left or right of where GDI starts them) and loses nothing.
TEST_F(ConsoleFont, EveryPrintableLetterIsAsWideAsGdiDrawsItAlone) {
  for (int code = 33; code < 127; ++code) {
    const char text[2] = {static_cast<char>(code), 0};
    const GdiLetter alone = DrawAlone(text[0]);
    SCOPED_TRACE(text);
    ASSERT_GT(alone.width, 0);
    EXPECT_TRUE(alone.fitsOneCellHigh);
    EXPECT_EQ(font->TextWidth(text), alone.width);
  }
}

TEST_F(ConsoleFont, ConsoleLinesReachTheScreenLetterForLetter) {
  const char* lines[] = {"Music.Volume=90", "Music.Volume set to 90", "KFrameApp Korvo 1.0 InitInstance done",
                         "jiffy quilts, wry tigers & {sly} [fjords]"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    const std::string expected = ExpectedBand(line);
    const int columns = static_cast<int>(expected.find('\n'));
    ASSERT_LT(kTextX - 2 + columns, 400) << "the line does not fit the window";
    EXPECT_EQ(font->TextWidth(line), columns - 2 - kSpacing);
    EXPECT_EQ(ShotBand(ShootText(line), columns), expected);
  }
}

}  // namespace
