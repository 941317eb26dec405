// The drawing operations as renderer calls: text with alignment, lines and shadow,
// bevels, thin frames and skins, tiling, and the conversion to screen pixels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/drawing/Painter.h"
#include "gui/drawing/TextLayout.h"
#include "tests/gui/FakeRenderer.h"

namespace {

using Calls = std::vector<std::string>;
using GUITest::FakeFont;
using GUITest::FakeRenderer;

// A component with a skin of numbered sections, as the skinned component has.
class Skinned : public GUI::Component {
 public:
  // The base gets a 100 by 50 rectangle, the same one the skin test passes to DrawEdges.
  Skinned() : GUI::Component(0, 0, 100, 50, 0) {}
  // A slot without width answers null, which the painter takes as a missing piece and so draws the
  // bevel instead.
  const Korvo::SectionData* SkinSection(int index) const override {
    return index < 16 && skin[index].width > 0 ? &skin[index] : nullptr;
  }
  Korvo::SectionData skin[16];
};

class PainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    painter.SetRenderer(&renderer);
    // Gives every theme colour its own index in the low bits, so a recorded colour tells which
    // entry was used: FF000016 is entry 0x16.
    for (int i = 0; i < GUI::kColourCount; ++i) painter.ThemeColours()[static_cast<std::size_t>(i)] = 0xFF000000u + i;
  }

  FakeRenderer renderer;
  GUI::Painter painter;
  FakeFont font{10, 16};  // "abcd" is 40 wide
};

TEST_F(PainterTest, SingleLineIsAlignedInTheRectangle) {
  struct Case {
    std::int32_t flags;
    const char* call;
  };
  // The text is 40 wide in 100 units, and the given x is added to the aligned place: right
  // 60+5=65, centred 30+5=35, left 0+5=5. Without vertical bits y stays 7.
  const Case cases[] = {
      {2, "Text 65,7 'abcd' FF112233"},
      {3, "Text 35,7 'abcd' FF112233"},
      {1, "Text 5,7 'abcd' FF112233"},
  };
  const Qor::Rect area{0, 0, 100, 100};
  for (const Case& c : cases) {
    renderer.Clear();
    painter.DrawText(&font, 5, 7, "abcd", c.flags, 0xFF112233, &area);
    // Compares the full call list and not Draws(), because the blend call before the text is part
    // of what is expected.
    EXPECT_EQ((Calls{"Blend 6", c.call}), renderer.calls) << c.flags;
  }
}

TEST_F(PainterTest, SeveralLinesAreBlocksOfTwentyUnitsAdvancedByTheFontHeight) {
  const Qor::Rect area{0, 0, 100, 100};

  // The block is measured with 20 units a line, so three lines start at (100-60)/2=20, but the
  // lines then advance by the font's 16: 20, 36, 52. Right alignment puts two letters at
  // 100-20=80.
  painter.DrawText(&font, 0, 0, "ab\ncd\nef", GUI::TextMultiLine | GUI::TextMiddle | GUI::TextRight, 0xFFFFFFFF, &area);

  // Three lines in the middle of 100 units start at 20, whatever the font's height.
  EXPECT_EQ((Calls{"Text 80,20 'ab' FFFFFFFF", "Text 80,36 'cd' FFFFFFFF", "Text 80,52 'ef' FFFFFFFF"}),
            renderer.Draws());
}

TEST_F(PainterTest, WordWrapNeedsItsBitAndShadowGoesFirstInBlack) {
  const Qor::Rect area{0, 0, 50, 100};

  // Five letters fit in 50 units, so the text breaks at the blank. For each line the shadow is
  // drawn one unit right and down before the text itself; in the other order it would cover the
  // letters.
  painter.DrawText(&font, 0, 0, "abc defg", GUI::TextMultiLine | GUI::TextWordWrap | GUI::TextShadow, 0xFF00FF00,
                   &area);

  EXPECT_EQ((Calls{"Text 1,1 'abc' FF000000", "Text 0,0 'abc' FF00FF00", "Text 1,17 'defg' FF000000",
                   "Text 0,16 'defg' FF00FF00"}),
            renderer.Draws());
}

TEST_F(PainterTest, TextWithoutRectangleUsesTheTextAreaAndNothingWithoutFont) {
  // Stands in for the rectangle when null is passed: 200-40=160.
  painter.SetTextArea(Qor::Rect{0, 0, 200, 100});
  painter.DrawText(&font, 0, 0, "abcd", 2, 0xFF000000, nullptr);
  // A missing font must add no call, so the expected list has only the text above.
  painter.DrawText(nullptr, 0, 0, "abcd", 2, 0xFF000000, nullptr);

  EXPECT_EQ((Calls{"Text 160,0 'abcd' FF000000"}), renderer.Draws());
}

TEST_F(PainterTest, ScaledTextScalesTheBlockLayout) {
  const Qor::Rect area{0, 0, 100, 100};

  // In the block layout the doubled width counts, 100-80=20. The single line below is aligned by
  // its unscaled width, 100-40=60, and only its letters are scaled.
  painter.DrawTextScaled(&font, 0, 0, "abcd", GUI::TextMultiLine | GUI::TextRight, 0xFF000000, &area, 2.0f);
  painter.DrawTextScaled(&font, 0, 0, "abcd", GUI::TextRight, 0xFF000000, &area, 2.0f);

  EXPECT_EQ((Calls{"TextScaled 20,0 'abcd' 2,2 FF000000", "TextScaled 60,0 'abcd' 2,2 FF000000"}), renderer.Draws());
}

TEST_F(PainterTest, RaisedWinsOverSunkenAndBevelsUseTheThemeColours) {
  GUI::Component plain(0, 0, 10, 10, 0);

  // Order matters here. The inner right and bottom lines run one unit into the outer ones, which
  // are drawn last and cover them. The outer corners at 9,0 and 0,7 are left out by the lines that
  // meet there.
  painter.DrawEdges(&plain, GUI::EdgeRaised | GUI::EdgeSunken, Qor::Rect{0, 0, 10, 8}, true);

  EXPECT_EQ((Calls{"Quad 0,0,9,1 FF000016", "Quad 0,0,1,7 FF000016", "Quad 1,1,8,1 FF000014", "Quad 1,1,1,6 FF000014",
                   "Quad 8,2,1,6 FF000010", "Quad 2,6,8,1 FF000010", "Quad 9,1,1,7 FF000015",
                   "Quad 1,7,9,1 FF000015"}),
            renderer.Draws());
}

TEST_F(PainterTest, ThinEdgeIsDrawnButThinBorderCanBeSwitchedOff) {
  GUI::Component framed(0, 0, 10, 10, 0);
  // Two different colours, so the calls show that the thin edge takes one entry and the thin
  // border the other.
  framed.SetColour(GUI::Colour3dDarkShadow, 0xFF0000AA);
  framed.SetColour(1, 0xFF0000BB);

  painter.DrawEdges(&framed, GUI::EdgeThin | GUI::EdgeNoThinBorder, Qor::Rect{0, 0, 10, 8}, false);
  framed.ModifyEdge(GUI::EdgeThin | GUI::EdgeNoThinBorder, ~0u);
  // Must draw nothing while the bit is set. The list copied next holds only the four quads of
  // DrawEdges, which ignores that bit.
  painter.DrawThinBorder(&framed, 0, 0, Qor::Rect{0, 0, 10, 8});
  const Calls edges = renderer.Draws();
  renderer.Clear();
  framed.ModifyEdge(0, GUI::EdgeNoThinBorder);
  // The same rectangle moved by 5,5: the right side lies at 5+10-1=14 and the bottom at 5+8-1=12.
  painter.DrawThinBorder(&framed, 5, 5, Qor::Rect{0, 0, 10, 8});

  EXPECT_EQ((Calls{"Quad 0,0,10,1 FF0000AA", "Quad 0,1,1,6 FF0000AA", "Quad 9,1,1,6 FF0000AA",
                   "Quad 0,7,10,1 FF0000AA"}),
            edges);
  EXPECT_EQ((Calls{"Quad 5,5,1,8 FF0000BB", "Quad 5,5,10,1 FF0000BB", "Quad 14,5,1,8 FF0000BB",
                   "Quad 5,12,10,1 FF0000BB"}),
            renderer.Draws());
}

TEST_F(PainterTest, SkinPiecesGoToTheCornersAndSidesInTheNonClientColour) {
  Skinned c;
  c.SetColour(GUI::ColourNonClient, 0xFFFFFFFF);
  // Fills the raised pieces only; the slots of the sunken ones keep no width, which the second
  // half of the test needs.
  for (int i = 0; i < 8; ++i) {
    c.skin[i].width = 4;
    c.skin[i].height = 3;
  }

  // Corners keep their own size, passed as -1, and sit at 100-4=96 and 50-3=47. Sides are
  // stretched in one direction between them: 100-2*4=92 and 50-2*3=44.
  painter.DrawEdges(&c, GUI::EdgeRaised, Qor::Rect{0, 0, 100, 50}, true);

  EXPECT_EQ((Calls{"Section 0,0 4x3 draw -1,-1,-1 FFFFFFFF", "Section 96,0 4x3 draw -1,-1,-1 FFFFFFFF",
                   "Section 0,47 4x3 draw -1,-1,-1 FFFFFFFF", "Section 96,47 4x3 draw -1,-1,-1 FFFFFFFF",
                   "Section 4,0 4x3 draw 92,-1,-1 FFFFFFFF", "Section 4,47 4x3 draw 92,-1,-1 FFFFFFFF",
                   "Section 0,3 4x3 draw -1,44,-1 FFFFFFFF", "Section 96,3 4x3 draw -1,44,-1 FFFFFFFF"}),
            renderer.Draws());

  renderer.Clear();
  painter.DrawEdges(&c, GUI::EdgeSunken, Qor::Rect{0, 0, 100, 50}, true);
  EXPECT_EQ(8u, renderer.Draws().size()) << "no sunken pieces: the sunken bevel";
  EXPECT_EQ("Quad 0,0,99,1 FF000015", renderer.Draws()[0]);
}

TEST_F(PainterTest, TileSectionCropsTheRightColumnTheBottomRowAndTheCorner) {
  Korvo::SectionData tile;
  tile.width = 10;
  tile.height = 10;

  // 25 units take two whole tiles and 5 of a third, and 15 take one row and 5 of the next. The
  // rest is cut off the section's own size, so a tile is cropped and not squeezed.
  painter.TileSection(100, 200, Qor::Rect{0, 0, 25, 15}, 0xFFFFFFFF, tile);

  EXPECT_EQ((Calls{"Section 100,200 10x10 draw -1,-1,-1 FFFFFFFF", "Section 110,200 10x10 draw -1,-1,-1 FFFFFFFF",
                   "Section 120,200 5x10 draw -1,-1,-1 FFFFFFFF", "Section 100,210 10x5 draw -1,-1,-1 FFFFFFFF",
                   "Section 110,210 10x5 draw -1,-1,-1 FFFFFFFF", "Section 120,210 5x5 draw -1,-1,-1 FFFFFFFF"}),
            renderer.Draws());
}

TEST_F(PainterTest, TileHorizontalCropsTheLastPieceByItsDisplayedWidth) {
  Korvo::SectionData turned;
  turned.width = 4;
  turned.height = 10;
  turned.flags = 1;  // a quarter turn: displayed 10 wide

  // Displayed 10 wide, it fits twice in 25 with 5 left. Because of the turn, the displayed width
  // is the stored height, so the last piece becomes 4x5.
  painter.TileHorizontal(0, 0, 25, turned, 0xFFFFFFFF);
  // Downwards the displayed height is the stored width of 4: one whole piece, then 1 unit left,
  // cut from the width as 1x10.
  painter.TileVertical(0, 0, 5, turned, 0xFFFFFFFF);

  EXPECT_EQ((Calls{"Section 0,0 4x10 draw -1,-1,-1 FFFFFFFF", "Section 10,0 4x10 draw -1,-1,-1 FFFFFFFF",
                   "Section 20,0 4x5 draw -1,-1,-1 FFFFFFFF", "Section 0,0 4x10 draw -1,-1,-1 FFFFFFFF",
                   "Section 0,4 1x10 draw -1,-1,-1 FFFFFFFF"}),
            renderer.Draws());
}

TEST_F(PainterTest, ShapesAreConvertedWithAVirtualResolutionOnly) {
  painter.FillRect(10, 20, 30, 40, 0xFF000001);
  // 800 over 400 and 600 over 300 double every coordinate and size, while the same call before
  // this line went through unchanged.
  painter.Units() = GUI::GuiUnits{800, 600, 400, 300};
  painter.FillRect(10, 20, 30, 40, 0xFF000001);
  painter.DrawLine(Qor::Point{1, 2}, Qor::Point{3, 4}, 0xFF000002);
  painter.DrawRect(Qor::Point{1, 2}, Qor::Point{3, 4}, 0xFF000003);
  painter.Units() = GUI::GuiUnits{800, 0, 400, 0};  // half set: no division
  painter.FillRect(10, 20, 30, 40, 0xFF000001);

  // The texture is unset before each shape, so that one left over from earlier drawing does not
  // show in it.
  EXPECT_EQ((Calls{"Texture 0 null", "Quad 10,20,30,40 FF000001", "Texture 0 null", "Quad 20,40,60,80 FF000001",
                   "Texture 0 null", "Line 2,4-6,8 FF000002", "Texture 0 null", "Rect 2,4,6,8 FF000003",
                   "Texture 0 null", "Quad 10,20,30,40 FF000001"}),
            renderer.calls);
}

TEST_F(PainterTest, NothingIsDrawnWithoutARenderer) {
  // The fake renderer outlives this and would still record, so its empty list shows that the three
  // calls stopped early.
  painter.SetRenderer(nullptr);
  GUI::Component plain(0, 0, 10, 10, 0);
  painter.FillRect(0, 0, 1, 1, 0xFF000000);
  painter.DrawEdges(&plain, GUI::EdgeRaised, Qor::Rect{0, 0, 10, 10}, false);
  painter.DrawText(&font, 0, 0, "a", 0, 0xFF000000, nullptr);
  EXPECT_TRUE(renderer.calls.empty());
}

}  // namespace
