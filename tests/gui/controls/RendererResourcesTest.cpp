// What the controls hold of the renderer (fonts, skin and custom sections, images, the
// bar's section, the parts of a closed drop-down list) goes when the assets are
// unloaded, and the controls draw again once the new assets are given to them.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/KAsset.h"
#include "gui/components/Label.h"
#include "gui/components/ProgressBar.h"
#include "gui/controls/Button.h"
#include "gui/controls/ComboBox.h"
#include "gui/controls/Edit.h"
#include "gui/controls/ListBox.h"
#include "gui/controls/ListControl.h"
#include "gui/controls/TreeControl.h"
#include "tests/gui/FakeAssetLoader.h"
#include "tests/gui/RootFixture.h"

namespace GUITest {
namespace {

// Hands out a font it does not own. Reload swaps the pointer inside the same asset object, so
// whoever kept the earlier font instead of asking again is left with the old one.
class FontAsset : public Korvo::Asset::KAsset {
 public:
  explicit FontAsset(KFont* font) : font_(font) {}
  bool Clear() override { return true; }
  // The name is ignored. The pointer leaves as a KFont*, so a cast from void* back to KFont* gives
  // the right address.
  void* GetData(const char*) override { return font_; }
  // The asset loaded anew.
  void Reload(KFont* font) { font_ = font; }

 private:
  KFont* font_;
};

// The renderer's objects of one loading of the assets.
struct Assets {
  // The section is built from the address of this object's own texture, so Assets is handed around
  // by reference; a copy's section would still refer to the first object's texture. Members are
  // initialised in declaration order, which is why texture stands before section.
  Assets(int letter, std::int32_t sectionWidth, std::int32_t sectionHeight)
      : font(letter, letter), section(SectionOf(&texture, sectionWidth, sectionHeight)) {}
  FakeFont font;
  FakeTexture texture{64, 64};
  Korvo::SectionData section;
};

// The renderer objects held in the skin of top and of every component below it.
int SkinHeld(const GUI::Component* top) {
  // A font counts one and so does each section with a texture, summed over the tree. A control
  // with a font and two textured sections, and a child with just a font, gives 4. Children that
  // are not a GUIComponent still count their font and are still descended into.
  int held = top->GetFont() ? 1 : 0;
  if (const auto* skinned = dynamic_cast<const GUIComponent*>(top)) {
    for (int i = 0; i < GUI::kSkinSectionCount; ++i) held += skinned->SkinSection(i)->texture ? 1 : 0;
    for (const auto& entry : skinned->GetCustomSections()) held += entry.second.texture ? 1 : 0;
  }
  for (const GUI::Component* child : top->Children()) held += SkinHeld(child);
  return held;
}

struct ControlCase {
  const char* name;
  // Built while the first assets are loaded, its own renderer objects given.
  GUIComponent* (*make)(Assets& assets);
  // The renderer objects the class holds beyond the skins of its tree.
  int (*held)(GUIComponent* control);
  // The new assets given again, as the control's owner does after a load.
  void (*give)(GUIComponent* control, Assets& assets);
  // A drawing call that shows them.
  const char* drawn;
};

// GoogleTest finds this through the namespace of ControlCase, so it has to stay beside the struct;
// otherwise failures would print the raw bytes of the case.
void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.name; }

// A named function and not a lambda, because the test compares held with its address to tell the
// cases that have nothing of their own.
int NothingMore(GUIComponent*) { return 0; }

// The lambdas capture nothing, which lets them convert to the plain function pointers of
// ControlCase. State a case needs has to come through the arguments.
const ControlCase kCases[] = {
    {"Label",
     [](Assets&) -> GUIComponent* {
       auto* label = new GUI::GUILabel("Hi");
       label->SetSize(100, 20);
       return label;
     },
     NothingMore,
     [](GUIComponent* c, Assets& a) { c->SetFont(&a.font); }, "'Hi'"},
    {"Image",
     [](Assets& a) -> GUIComponent* {
       auto* image = new GUI::GUIImage();
       // The drawn text asks for 7x5, the size of the second section; the first is 6x6, so drawing
       // with the old one cannot pass.
       image->SetImageSection(a.section);
       return image;
     },
     [](GUIComponent* c) { return static_cast<GUI::GUIImage*>(c)->ImageSection().texture ? 1 : 0; },
     [](GUIComponent* c, Assets& a) { static_cast<GUI::GUIImage*>(c)->SetImageSection(a.section); }, "7x5 draw"},
    {"ImageList",
     [](Assets& a) -> GUIComponent* {
       auto* list = new GUI::GUIImageList();
       list->SetSize(200, 200);
       list->AddImage(a.section, 1);
       list->AddImage(a.section, 2);
       return list;
     },
     [](GUIComponent* c) {
       auto* list = static_cast<GUI::GUIImageList*>(c);
       int held = 0;
       // The sum runs over the items present, so it is 0 whether the unload removes the items or
       // just empties their sections.
       for (std::int32_t i = 0; i < list->GetItemCount(); ++i) held += list->GetImage(i).texture ? 1 : 0;
       return held;
     },
     [](GUIComponent* c, Assets& a) {
       auto* list = static_cast<GUI::GUIImageList*>(c);
       // Clearing first leaves the new image as the sole item, whatever the unload left behind.
       list->RemoveAllItems();
       list->AddImage(a.section, 1);
     },
     "7x5 draw"},
    {"ProgressBar",
     [](Assets& a) -> GUIComponent* {
       auto* bar = new GUI::GUIProgressBar();
       bar->SetSize(100, 10);
       bar->SetPosition(50u);
       bar->SetBarSection(a.section);
       return bar;
     },
     [](GUIComponent* c) { return static_cast<GUI::GUIProgressBar*>(c)->BarSection().texture ? 1 : 0; },
     [](GUIComponent* c, Assets& a) { static_cast<GUI::GUIProgressBar*>(c)->SetBarSection(a.section); }, "7x5 draw"},
    {"ClosedComboBox",
     [](Assets&) -> GUIComponent* {
       auto* combo = new GUI::GUIComboBox();
       combo->SetSize(100, 20);
       // The item is added here and not again with the new assets, so drawing 'one' later also
       // shows that the unload keeps the items.
       combo->AddItem("one", 1);
       return combo;
     },
     // The closed list is no child of the combo box.
     [](GUIComponent* c) { return SkinHeld(static_cast<GUI::GUIComboBox*>(c)->List()); },
     [](GUIComponent* c, Assets& a) {
       auto* combo = static_cast<GUI::GUIComboBox*>(c);
       combo->ApplyFont(&a.font);
       // Opening the list brings its rows into what the root displays; closed, it is outside that
       // tree.
       combo->OpenList();
     },
     "'one'"},
    {"MultiLineEdit",
     [](Assets&) -> GUIComponent* {
       auto* edit = new GUI::GUIEdit(0, 0, 200, 0, GUI::EditMultiLine, 0);
       edit->SetSize(200, 100);
       return edit;
     },
     NothingMore,
     [](GUIComponent* c, Assets& a) {
       c->SetFont(&a.font);
       c->SetCaption("typed");
     },
     "'typed'"},
    {"ListBox",
     [](Assets&) -> GUIComponent* {
       auto* list = new GUI::GUIListBox();
       list->SetSize(200, 100);
       return list;
     },
     NothingMore,
     [](GUIComponent* c, Assets& a) {
       c->SetFont(&a.font);
       static_cast<GUI::GUIListBox*>(c)->AddItem("row", 0);
     },
     "'row'"},
    {"ListControl",
     [](Assets&) -> GUIComponent* {
       auto* list = new GUI::GUIListControl();
       list->SetSize(200, 100);
       // The column is made once, so the row added after the reload depends on it surviving the
       // unload.
       list->AddColumn("Name", 100, 0);
       return list;
     },
     NothingMore,
     [](GUIComponent* c, Assets& a) {
       c->SetFont(&a.font);
       static_cast<GUI::GUIListControl*>(c)->AddRow("cell", 0);
     },
     "'cell'"},
    {"TreeControl",
     [](Assets& a) -> GUIComponent* {
       auto* tree = new GUI::GUITreeCtrl();
       tree->SetSize(200, 100);
       tree->AddImage(a.section);
       return tree;
     },
     [](GUIComponent* c) { return static_cast<GUI::GUITreeCtrl*>(c)->ImageCount(); },
     [](GUIComponent* c, Assets& a) {
       c->SetFont(&a.font);
       static_cast<GUI::GUITreeCtrl*>(c)->AddItem("leaf", 0);
     },
     "'leaf'"},
    {"Button", [](Assets&) -> GUIComponent* { return new GUI::GUIButton(0, 0, 80, 20, 0); }, NothingMore,
     [](GUIComponent* c, Assets& a) {
       c->SetFont(&a.font);
       c->SetCaption("Go");
     },
     "'Go'"},
};

// WithParamInterface adds just the parameter, since RootTest already brings the test base class;
// TestWithParam would bring a second one.
class RendererResourcesTest : public RootTest, public ::testing::WithParamInterface<ControlCase> {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    loader = std::make_unique<FakeAssetLoader>();
    // The loader gets a pointer to a member of the fixture, so the asset must outlive it.
    loader->Put(Korvo::Asset::AssetFont, "GUI.Default", &fontAsset);
  }
  void TearDown() override {
    // The loader goes before the base fixture is torn down, the reverse of the order in SetUp.
    loader.reset();
    RootTest::TearDown();
  }
  void Announce(const char* message) { loader->SendServiceMessage(Qor::ServiceName::GUI, message); }

  // The two sets differ in letter size and section size, so a drawing call can be traced to its
  // set. Both stand before fontAsset, which takes the address of first.font.
  Assets first{8, 6, 6};
  Assets second{9, 7, 5};
  FontAsset fontAsset{&first.font};
  std::unique_ptr<FakeAssetLoader> loader;
};

TEST_P(RendererResourcesTest, AssetsUnloadedLeavesNothingOfTheRendererAndNewAssetsDrawAgain) {
  const ControlCase& c = GetParam();
  Announce("AssetsLoaded");
  // Every part built now takes the skin and font of the theme.
  for (int i = 0; i < GUI::kSkinSectionCount; ++i) root->SetDefaultSection(i, first.section);
  root->DefaultCustomSections()[GUI::SectionArrowUp] = first.section;
  root->DefaultCustomSections()[GUI::SectionButton] = first.section;
  GUIComponent* control = c.make(first);
  root->Add(control);
  control->SetPosition(10, 10);
  // Without something held at the start, the zero counts after the unload would prove nothing.
  ASSERT_GT(SkinHeld(control), 0);
  ASSERT_TRUE(c.held == NothingMore || c.held(control) > 0) << "the case gives the class its own objects";

  Announce("AssetsUnloaded");
  EXPECT_EQ(SkinHeld(control), 0);
  EXPECT_EQ(c.held(control), 0);

  // The font is swapped before the second message, so the root has to fetch it again from the
  // asset; a kept pointer would still be first.font.
  fontAsset.Reload(&second.font);
  Announce("AssetsLoaded");
  EXPECT_EQ(root->GetDefaultFont(), &second.font);
  c.give(control, second);
  renderer.Clear();
  root->Display();
  // The cast gives null for the other controls; for a progress bar its section is drawn by this
  // direct call.
  if (auto* bar = dynamic_cast<GUI::GUIProgressBar*>(control)) bar->DrawBar(&renderer, 0, 0);
  const std::vector<std::string> draws = renderer.Draws();
  // A recorded call also carries positions and colours, so a part of the text is searched for, not
  // an exact match.
  const bool shown = std::any_of(draws.begin(), draws.end(),
                                 [&](const std::string& call) { return call.find(c.drawn) != std::string::npos; });
  EXPECT_TRUE(shown) << c.drawn << " among " << ::testing::PrintToString(draws);
}

INSTANTIATE_TEST_SUITE_P(Classes, RendererResourcesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ControlCase>& info) {
                           // GoogleTest needs unique names made of letters, digits or underscores
                           // here, which a new entry in kCases must respect.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace GUITest
