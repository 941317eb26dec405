// Labels, images and progress bars: double clicks, drawing through the recording
// renderer, the image section from the description, and progress values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/data/XMLElement.h"
#include "engine/assets/KAsset.h"
#include "gui/components/Label.h"
#include "gui/components/ProgressBar.h"
#include "gui/core/GUIComponentDisplayer.h"
#include "tests/gui/FakeAssetLoader.h"
#include "tests/gui/FakeRenderer.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/TestClickClock.h"
#include "tests/gui/components/TestTexture.h"
#include "tests/support/LogCapture.h"

namespace {

using Calls = std::vector<std::string>;

using Texture = GUITest::TestTexture;

// The controls are driven without a window: input goes straight into HandleEvent or a setter, and
// the results are read from the renderer's list of calls and the log of output events. The log
// listens at the root, so tests that count outputs add their control to the root first. Drawing
// tests keep the control on the stack and call its drawing method with a chosen origin.
// Double-click time comes from the test clock, which stands still until a test moves it.
class DisplayControlsTest : public ::testing::Test {
 protected:
  DisplayControlsTest() {
    root.SetRenderer(&renderer);
    root.AddListener(&outputs);
  }
  // The log is declared after the root and so is destroyed before it; without this the root would
  // hold a pointer to a dead listener during its own destruction.
  ~DisplayControlsTest() override {
    root.RemoveListener(&outputs);
  }

  // A press: the left button goes down, reported as a move with the button held.
  static void Press(GUI::Component* c) {
    // The move with the button up makes the next one a change from up to down. Without it a second
    // Press would look like the button still being held.
    const GUI::ComponentEvent up = GUITest::Mouse(GUI::EventMouseMove, 1, 1, 0);
    const GUI::ComponentEvent down = GUITest::Mouse(GUI::EventMouseMove, 1, 1, GUI::kLeftButton);
    c->HandleEvent(&up);
    c->HandleEvent(&down);
  }

  GUITest::TestClickClock clock;
  GUIComponentDisplayer root;
  GUITest::FakeRenderer renderer;
  GUITest::OutputLog outputs;
  // Ten units per character and 16 in height: "ab" measures 20 by 16 in the positions expected
  // below.
  GUITest::FakeFont font{10, 16};
};

TEST_F(DisplayControlsTest, LabelTakesNoFocusOnClickAndHasNoRaisedOrSunkenEdge) {
  GUI::GUILabel label;
  EXPECT_TRUE(label.HasFlag(GUI::FlagNoFocusOnClick));
  EXPECT_FALSE(label.HasFlag(GUI::FlagTabStop));
  EXPECT_EQ(0u, label.Edge() & (GUI::EdgeSunken | GUI::EdgeRaised));
  EXPECT_EQ(15, label.TextAlignment());
}

TEST_F(DisplayControlsTest, TwoPressesWithinTheDoubleClickTimePostOneDoubleClick) {
  auto* label = new GUI::GUILabel("x");
  root.Add(label);
  clock.Set(20000);
  Press(label);
  EXPECT_EQ(0, outputs.Count(GUI::OutputLabelDoubleClick));
  // 400 ms after the first press, within the 500 ms of the test clock.
  clock.Set(20400);
  Press(label);
  EXPECT_EQ(1, outputs.Count(GUI::OutputLabelDoubleClick, label));
  // The press that completed a double click still counts for the next one: this third press, 100
  // ms later, posts again.
  clock.Set(20500);
  Press(label);
  EXPECT_EQ(2, outputs.Count(GUI::OutputLabelDoubleClick, label));
  // 501 ms after the press before, one more than the limit, so the count stays at 2.
  clock.Set(21001);
  Press(label);
  EXPECT_EQ(2, outputs.Count(GUI::OutputLabelDoubleClick, label));
}

TEST_F(DisplayControlsTest, HoldingTheButtonIsOnePress) {
  auto* label = new GUI::GUILabel("x");
  root.Add(label);
  clock.Set(20000);
  Press(label);
  // The held moves come 100 ms later, well within the double-click time. They do not count because
  // no move with the button up lies between them and the press.
  const GUI::ComponentEvent held = GUITest::Mouse(GUI::EventMouseMove, 2, 2, GUI::kLeftButton);
  clock.Set(20100);
  label->HandleEvent(&held);
  label->HandleEvent(&held);
  EXPECT_EQ(0, outputs.Count(GUI::OutputLabelDoubleClick));
}

TEST_F(DisplayControlsTest, LabelWithoutAFontDrawsNothing) {
  GUI::GUILabel label("text");
  label.DisplayContent(&root, 5, 5);
  // The whole call list is compared, not just the draws: the blend mode is set even when the
  // missing font leaves no text to draw.
  EXPECT_EQ((Calls{"Blend 3"}), renderer.calls);
}

TEST_F(DisplayControlsTest, LabelDrawsItsCaptionInWindowTextInsideTheMargins) {
  GUI::GUILabel label("ab");
  label.SetFont(&font);
  label.SetSize(100, 40);
  // Alignment 0 leaves the text at the top left, so the position shows the margins alone: 10 + 3
  // and 20 + 4.
  label.SetTextAlignment(0);
  label.SetColour(8, 0xFF123456);
  label.SetMargins(3, 4, 0, 0);
  label.DisplayContent(&root, 10, 20);
  EXPECT_EQ((Calls{"Text 13,24 'ab' FF123456"}), renderer.Draws());
}

TEST_F(DisplayControlsTest, ScaledLabelAtScaleOneLooksLikeThePlainOne) {
  GUI::GUILabel label("ab");
  label.SetFont(&font);
  label.SetSize(100, 40);
  label.DisplayContent(&root, 10, 20);
  // A copy, since the record is emptied before the second drawing.
  const Calls plain = renderer.Draws();
  renderer.Clear();
  label.ModifyStyle(0x1, 0);
  label.DisplayContent(&root, 10, 20);
  // Centred by default: x = 10 + (100 - 20) / 2 = 50 and y = 20 + (40 - 16) / 2 = 32.
  EXPECT_EQ((Calls{"Text 50,32 'ab' FF000000"}), plain);
  EXPECT_EQ((Calls{"TextScaled 50,32 'ab' 1,1 FF000000"}), renderer.Draws());
}

TEST_F(DisplayControlsTest, ImageWithAQuarterTurnTakesTheSectionsHeightAsItsWidth) {
  GUI::GUIImage image;
  Korvo::SectionData section;
  section.width = 10;
  section.height = 20;
  section.flags = 1;
  image.SetImageSection(section);
  EXPECT_EQ(20, image.ClientWidth());
  EXPECT_EQ(10, image.ClientHeight());
}

TEST_F(DisplayControlsTest, ImageStretchesItsSectionOverTheClientArea) {
  struct Case {
    std::int32_t flags;
    const char* call;
  };
  // With flag 1 the client area is 20 by 10, yet the call still gives 10,20, the size before the
  // turn, and carries the turn as its last number.
  const Case cases[] = {
      {0, "Section 7,8 10x20 draw 10,20,-1 FFABCDEF"},
      {1, "Section 7,8 10x20 draw 10,20,1 FFABCDEF"},
  };
  Texture texture;
  for (const Case& c : cases) {
    GUI::GUIImage image;
    image.SetColour(GUI::ColourButtonFace, 0xFFABCDEF);
    Korvo::SectionData section;
    section.texture = &texture;
    section.width = 10;
    section.height = 20;
    section.flags = c.flags;
    image.SetImageSection(section);
    // Empties the record of the case before, so that the complete call list can be compared.
    renderer.Clear();
    image.DisplayContent(&root, 7, 8);
    EXPECT_EQ((Calls{"Blend 6", c.call}), renderer.calls) << c.flags;
  }
}

TEST_F(DisplayControlsTest, ImageWithoutATextureDrawsNothing) {
  GUI::GUIImage image;
  image.DisplayContent(&root, 0, 0);
  EXPECT_TRUE(renderer.Draws().empty());
}

TEST_F(DisplayControlsTest, ImageDescriptionNamesItsSection) {
  GUITest::FakeAssetLoader assets;
  Korvo::Asset::KAssetImageSection asset;
  asset.section.width = 32;
  asset.section.height = 16;
  assets.Put(Korvo::Asset::AssetImageSection, "Logo", &asset);
  Qor::Strings::XMLElement element("Image");
  element.SetAttribute("X", "5");
  element.SetAttribute("Image", "Logo");
  GUI::GUIImage image;
  // The description gives no width or height; the client area takes its 32 by 16 from the section.
  ASSERT_TRUE(image.ParseXML(&element, Qor::GetEnvironment()));
  EXPECT_EQ(5, image.X());
  EXPECT_EQ(32, image.ImageSection().width);
  EXPECT_EQ(32, image.ClientWidth());
  EXPECT_EQ(16, image.ClientHeight());

  LogCapture log;
  // Parsing again with an unknown name logs the failure and keeps the section already set, so the
  // width stays 32.
  element.SetAttribute("Image", "Missing");
  image.ParseXML(&element, Qor::GetEnvironment());
  log.ExpectLogged("GUIImage::ParseXML Section (Missing) not found");
  EXPECT_EQ(32, image.ImageSection().width);
}

TEST_F(DisplayControlsTest, ProgressPositionIsCutToTheMaximum) {
  auto* bar = new GUI::GUIProgressBar();
  root.Add(bar);
  bar->SetPosition(150);
  EXPECT_EQ(100u, bar->Position());
  ASSERT_EQ(1, outputs.Count(GUI::OutputProgressChanged, bar));
  // Equal to the value already cut to 100, so no second event is posted.
  bar->SetPosition(100);
  EXPECT_EQ(1, outputs.Count(GUI::OutputProgressChanged, bar));
  // Lowering the maximum below the position pulls the position down with it and posts one event,
  // with the new position in p1. Raising it later changes nothing and posts nothing.
  bar->SetMaximum(50);
  EXPECT_EQ(50u, bar->Position());
  ASSERT_EQ(2, outputs.Count(GUI::OutputProgressChanged, bar));
  EXPECT_EQ(50, outputs.events.back().p1);
  bar->SetMaximum(80);
  EXPECT_EQ(50u, bar->Position());
  EXPECT_EQ(2, outputs.Count(GUI::OutputProgressChanged, bar));
}

TEST_F(DisplayControlsTest, ProgressBarIsFilledOrTiledOverTheCoveredWidth) {
  GUI::GUIProgressBar bar;
  bar.SetSize(200, 12);
  bar.SetColour(GUI::ColourButtonFace, 0xFF00FF00);
  bar.SetPosition(50);
  bar.DrawBar(&renderer, 3, 4);
  // Half of the maximum of 100 covers 100 of the 200 units. The texture is unset first, so that
  // the quad is drawn in the plain colour.
  EXPECT_EQ((Calls{"Blend 6", "Texture 0 null", "Quad 3,4,100,12 FF00FF00"}), renderer.calls);

  Texture texture;
  Korvo::SectionData section;
  section.texture = &texture;
  section.width = 30;
  section.height = 12;
  bar.SetBarSection(section);
  renderer.Clear();
  bar.DrawBar(&renderer, 3, 4);
  // Three whole tiles of 30 start at 3, 33 and 63; the 10 units left of the covered 100 are filled
  // by a tile cut to that width.
  EXPECT_EQ((Calls{"Section 3,4 30x12 draw -1,-1,-1 FF00FF00", "Section 33,4 30x12 draw -1,-1,-1 FF00FF00",
                   "Section 63,4 30x12 draw -1,-1,-1 FF00FF00", "Section 93,4 10x12 draw -1,-1,-1 FF00FF00"}),
            renderer.Draws());
}

TEST_F(DisplayControlsTest, ProgressBarAtZeroOrWithoutMaximumDrawsNothing) {
  GUI::GUIProgressBar bar;
  bar.SetSize(200, 12);
  bar.DrawBar(&renderer, 0, 0);
  bar.SetPosition(10);
  // A maximum of 0 gives no share to compute. Both drawings go into the same record, so the one
  // check at the end covers this case and position 0.
  bar.SetMaximum(0);
  bar.DrawBar(&renderer, 0, 0);
  EXPECT_TRUE(renderer.Draws().empty());
}

}  // namespace
