// The skinned component: client rectangle by edge style and skin, background drawing,
// owner draw, skin changes through the subtree, the root's defaults and the assets.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/data/XMLElement.h"
#include "engine/assets/KAsset.h"
#include "engine/assets/KAssetLoader.h"
#include "tests/gui/FakeAssetLoader.h"
#include "tests/gui/RootFixture.h"

namespace GUITest {
namespace {

using SkinTest = RootTest;

// Names the run of eight frame pieces a case fills in before the edge is set. NoSkin leaves the
// slots alone, so the frame is as wide as the plain bevel.
enum Skin { NoSkin, RaisedPieces, SunkenPieces };

// One row of the table. The client rectangle is left, top, right and bottom in the component's own
// coordinates, so {2, 2, 98, 38} is a frame of two units on the four sides of 100 by 40.
struct EdgeCase {
  const char* name;
  std::uint32_t edge;
  Skin skin;
  Qor::Rect client;  // of a 100 by 40 component
  Qor::Point grown;  // AdjustRect (grow) of a 10 by 10 size
};

class EdgeTest : public RootTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeTest, ClientRectangleAndAdjustRectFollowTheEdgeStyleAndSkin) {
  const EdgeCase& c = GetParam();
  FakeTexture texture(64, 64);
  Skinned component(0, 0, 100, 40);
  if (c.skin != NoSkin) {
    const int first = c.skin == RaisedPieces ? 0 : GUI::kSunkenEdgeFirst;
    // The first and last pieces differ in both measures and the six between are 1 by 1, so the
    // expected numbers show which pieces count: left 3 and top 4 from the first, right 100-5=95
    // and bottom 40-6=34 from the last.
    component.SetSection(first, SectionOf(&texture, 3, 4));
    for (int i = 1; i < 7; ++i) component.SetSection(first + i, SectionOf(&texture, 1, 1));
    component.SetSection(first + 7, SectionOf(&texture, 5, 6));
  }
  // The first argument is added after the second is removed, so ~0u makes the edge exactly the
  // case's bits and whatever the constructor set does not leak in.
  component.ModifyEdge(c.edge, ~0u);
  EXPECT_EQ(component.ClientRect(), c.client);
  Qor::Point size{10, 10};
  component.AdjustRect(&size, true);
  EXPECT_EQ(size, c.grown);
  // Shrinking has to take off exactly what growing added, for instance 18-3-5=10 and 20-4-6=10.
  component.AdjustRect(&size, false);
  EXPECT_EQ(size, (Qor::Point{10, 10}));
}

// The two results do not go by the same pieces. ClientRect uses the pieces of the edge in force
// and falls back to the bevel of 2. AdjustRect follows the raised pieces even for a sunken edge:
// 18 by 20 with only raised pieces there, 14 by 14 with only sunken ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeTest,
    ::testing::Values(EdgeCase{"None", 0, RaisedPieces, {0, 0, 100, 40}, {10, 10}},
                      EdgeCase{"RaisedBevel", GUI::EdgeRaised, NoSkin, {2, 2, 98, 38}, {14, 14}},
                      EdgeCase{"ThinRaisedBevel", GUI::EdgeRaised | GUI::EdgeThin, NoSkin, {1, 1, 99, 39}, {12, 12}},
                      EdgeCase{"RaisedSkin", GUI::EdgeRaised, RaisedPieces, {3, 4, 95, 34}, {18, 20}},
                      EdgeCase{"SunkenWithOnlyRaisedPieces", GUI::EdgeSunken, RaisedPieces, {2, 2, 98, 38},
                               {18, 20}},
                      EdgeCase{"SunkenSkin", GUI::EdgeSunken, SunkenPieces, {3, 4, 95, 34}, {14, 14}}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// The section is turned after it is sized, so to cover 100 by 40 it must be asked for as 40 by
// 100. The last argument of SectionOf marks the quarter turn.
TEST_F(SkinTest, QuarterTurnedBackgroundIsHandedOverWithWidthAndHeightSwapped) {
  FakeTexture texture(64, 64);
  Skinned* component = AddSkinned(0, 0, 100, 40);
  component->SetSection(GUI::kBackgroundSection, SectionOf(&texture, 8, 8, 1));
  renderer.Clear();
  root->DisplayTopLevel(component);
  const std::vector<std::string> draws = renderer.Draws();
  // Stops here if nothing was drawn, because the next check indexes the first call.
  ASSERT_FALSE(draws.empty());
  // rfind from position 0 compares only the start of the call, which leaves the remaining argument
  // and the colour open.
  EXPECT_EQ(draws[0].rfind("Section 0,0 8x8 draw 40,100,", 0), 0u) << draws[0];
}

// The quad is position, then width and height, then colour. Comparing the whole list also proves
// that nothing else was drawn.
TEST_F(SkinTest, WithoutBackgroundTheClientAreaIsFilledInButtonFace) {
  Skinned* component = AddSkinned(10, 20, 30, 40);
  component->SetColour(GUI::ColourButtonFace, 0xFF112233);
  renderer.Clear();
  root->DisplayTopLevel(component);
  EXPECT_EQ(renderer.Draws(), std::vector<std::string>{"Quad 10,20,30,40 FF112233"});
}

// The top byte of the colour decides. 0xFF gives a single state call, while 0x80 gives another
// value for that state and two further states which the opaque case leaves untouched.
TEST_F(SkinTest, SetAlphaStateBlendsOnlyColoursThatAreNotOpaque) {
  Skinned component(0, 0, 10, 10);
  component.SetAlphaState(root.get(), 0xFF000000);
  EXPECT_EQ(renderer.states, std::vector<std::string>{"3,1"});
  renderer.states.clear();
  component.SetAlphaState(root.get(), 0x80000000);
  EXPECT_EQ(renderer.states, (std::vector<std::string>{"3,0", "5,4", "6,5"}));
}

// Keeps a copy of each context, so that the test can look at it after drawing has returned and
// need not rely on the pointer in the event.
class OwnerDrawLog {
 public:
  void OnDraw(const GUI::OutputEvent* event) { contexts.push_back(*reinterpret_cast<GUI::DrawContext*>(event->p1)); }
  std::vector<GUI::DrawContext> contexts;
};

TEST_F(SkinTest, OwnerDrawnComponentHandsItsClientAreaToItsHandlersAndDrawsNoContent) {
  Skinned* screen = AddSkinned(50, 60, 200, 100);
  screen->ModifyEdge(GUI::EdgeRaised, 0);
  screen->ModifyFlags(GUI::FlagOwnerDraw, 0);
  OwnerDrawLog log;
  screen->AddHandler(GUI::OutputOwnerDraw, GUI::Component::Handler(&log, &OwnerDrawLog::OnDraw));
  root->DisplayTopLevel(screen);
  EXPECT_TRUE(screen->contents.empty());
  ASSERT_EQ(log.contexts.size(), 1u);
  const GUI::DrawContext& context = log.contexts[0];
  EXPECT_EQ(context.component, screen);
  // The raised bevel takes 2 units a side: 50+2, 60+2, 200-4 and 100-4. Position is on the screen
  // rather than inside the component.
  EXPECT_EQ((std::vector<std::int32_t>{context.x, context.y, context.item, context.width, context.height}),
            (std::vector<std::int32_t>{52, 62, -1, 196, 96}));
  EXPECT_EQ(context.renderer, &renderer);
}

TEST_F(SkinTest, SetSectionReachesEverySkinnedDescendant) {
  FakeTexture texture(64, 64);
  Skinned* top = AddSkinned(0, 0, 100, 100);
  Skinned* child = AddSkinned(0, 0, 50, 50, top);
  Skinned* grandchild = AddSkinned(0, 0, 20, 20, child);
  // Set after the tree is built, so the pieces found below can only have come down from this call.
  top->SetSection(3, SectionOf(&texture, 7, 7));
  EXPECT_EQ(child->SkinSection(3)->width, 7);
  EXPECT_EQ(grandchild->SkinSection(3)->texture, &texture);
}

TEST_F(SkinTest, SetCustomSectionStoresItAndTellsTheComponent) {
  FakeTexture texture(64, 64);
  Skinned component(0, 0, 10, 10);
  component.SetCustomSection(GUI::SectionButton, SectionOf(&texture, 9, 9));
  EXPECT_EQ(component.GetCustomSection(GUI::SectionButton).width, 9);
  // A slot that was not set reads as an empty section with a null texture.
  EXPECT_EQ(component.GetCustomSection(GUI::SectionArrowUp).texture, nullptr);
}

TEST_F(SkinTest, NewComponentsCopyTheRootsDefaults) {
  FakeTexture texture(64, 64);
  FakeFont font(8, 12);
  root->SetDefaultFont(&font);
  root->SetDefaultSection(7, SectionOf(&texture, 4, 4));
  root->GetColours()[GUI::ColourButtonFace] = 0xFF010203;
  root->DefaultCustomSections()[GUI::SectionSlider] = SectionOf(&texture, 2, 2);
  // Built after the defaults are in place, since a component takes them over when it is
  // constructed.
  Skinned component(0, 0, 10, 10);
  EXPECT_EQ(component.GetFont(), &font);
  EXPECT_EQ(component.SkinSection(7)->width, 4);
  // Only slot 7 was given a default, so its neighbours must stay empty.
  EXPECT_EQ(component.SkinSection(0)->texture, nullptr);
  EXPECT_EQ(component.GetColour(GUI::ColourButtonFace), 0xFF010203u);
  EXPECT_EQ(component.GetCustomSection(GUI::SectionSlider).width, 2);
}

TEST_F(SkinTest, DefaultColoursAreOpaqueWithWhiteNonClientAndBlackThinBorder) {
  const GUI::Component::Colours& colours = root->GetColours();
  for (std::uint32_t colour : colours) EXPECT_EQ(colour >> 24, 0xFFu);
  EXPECT_EQ(colours[GUI::ColourNonClient], 0xFFFFFFFFu);
  EXPECT_EQ(colours[GUI::ColourThinBorder], 0xFF000000u);
  // Entries 32 and 8 share one default; a change to either has to keep them equal.
  EXPECT_EQ(colours[32], colours[8]);
}

// Assets by type and name for the root's and the components' look-ups.
class AssetStub : public Korvo::Asset::KAsset {
 public:
  // Holds the pointer without owning it. GetData ignores the name it is asked for and returns that
  // same pointer.
  explicit AssetStub(void* data) : data_(data) {}
  bool Clear() override { return true; }
  void* GetData(const char*) override { return data_; }

 private:
  void* data_;
};

class AssetTest : public RootTest {
 protected:
  void SetUp() override {
    // The root comes first and the loader after it; TearDown takes them away in the opposite
    // order.
    RootTest::SetUp();
    loader = std::make_unique<FakeAssetLoader>();
    loader->Put(Korvo::Asset::AssetFont, "GUI.Default", &fontAsset);
    loader->Put(Korvo::Asset::AssetImageSection, "Frame", &sectionAsset);
  }
  void TearDown() override {
    loader.reset();
    RootTest::TearDown();
  }
  void Announce(const char* message) { loader->SendServiceMessage(Qor::ServiceName::GUI, message); }

  FakeFont font{8, 12};
  FakeTexture texture{64, 64};
  // Members are initialised in the order they are declared, so the texture has to stand above the
  // section, and both above the stubs that point at them.
  Korvo::SectionData section = SectionOf(&texture, 6, 6);
  AssetStub fontAsset{&font};
  AssetStub sectionAsset{&section};
  std::unique_ptr<FakeAssetLoader> loader;
};

TEST_F(AssetTest, AssetsLoadedGivesTheRootItsDefaultFont) {
  Announce("AssetsLoaded");
  EXPECT_EQ(root->GetDefaultFont(), &font);
  Skinned component(0, 0, 10, 10);
  EXPECT_EQ(component.GetFont(), &font);
}

TEST_F(AssetTest, AssetsUnloadedDropsEveryFontAndSectionOfTheRenderer) {
  Announce("AssetsLoaded");
  // Set before the two components are made, so that each starts with a copy and the unloading has
  // something to remove from them.
  root->SetDefaultSection(0, section);
  Skinned* top = AddSkinned(0, 0, 100, 100);
  Skinned* child = AddSkinned(0, 0, 50, 50, top);
  child->SetCustomSection(GUI::SectionButton, section);
  top->ModifyEdge(GUI::EdgeRaised, 0);
  Announce("AssetsUnloaded");
  EXPECT_EQ(root->GetDefaultFont(), nullptr);
  EXPECT_EQ(root->DefaultSections()[0].texture, nullptr);
  for (Skinned* component : {top, child}) {
    EXPECT_EQ(component->GetFont(), nullptr);
    EXPECT_EQ(component->SkinSection(0)->texture, nullptr);
    EXPECT_TRUE(component->GetCustomSections().empty());
  }
  // With the 6 by 6 corner piece the frame was wider. Once the piece is gone the rectangle has to
  // be worked out again, giving 100-2=98.
  EXPECT_EQ(top->ClientRect(), (Qor::Rect{2, 2, 98, 98})) << "the bevel takes the place of the skin";
}

TEST_F(AssetTest, DescriptionSetsSkinAndCustomSectionsAndAnUnknownNameClearsOne) {
  Skinned component(0, 0, 100, 100);
  // Filled beforehand, so that the misspelt name below has a section to clear.
  component.SetSection(GUI::kBackgroundSection, section);
  Qor::Strings::XMLElement element;
  element.SetAttribute("EdgeTopLeft", "Frame");
  element.SetAttribute("Background", "Misspelt");
  element.SetAttribute("CustomSection.ArrowDownPushed", "Frame");
  element.SetAttribute("Font", "GUI.Default");
  // No AssetsLoaded message is sent in this test: the names are looked up while the description is
  // read.
  component.ParseXML(&element, Qor::GetEnvironment());
  EXPECT_EQ(component.SkinSection(0)->width, 6);
  EXPECT_EQ(component.SkinSection(GUI::kBackgroundSection)->texture, nullptr);
  EXPECT_EQ(component.GetCustomSection(GUI::SectionArrowDownPushed).width, 6);
  EXPECT_EQ(component.GetFont(), &font);
}

}  // namespace
}  // namespace GUITest
