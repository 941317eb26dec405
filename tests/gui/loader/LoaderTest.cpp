// The GUI loader: theme keys, custom section names, captions from values and from the
// text table, language changes, and components or loaders that go first.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/data/SimpleTable.h"
#include "base/data/XMLElement.h"
#include "engine/values/LocalRegistry.h"
#include "gui/controls/Edit.h"
#include "gui/core/GUIComponent.h"
#include "gui/core/GUIComponentDisplayer.h"
#include "gui/core/SystemColours.h"
#include "gui/loader/Loader.h"
#include "tests/gui/FakeRenderer.h"
#include "tests/support/LogCapture.h"

namespace {

// Drives the GUI loader with a real registry, text table and settings element, and watches the
// captions and colours of components under a root. A test fills the settings, calls Init, adds
// components and localises them; after that it changes a registry value and expects the captions
// to follow without another call to the loader. The language is such a value too, "GUI.Language".
// The later tests delete components or the loader early, to check that neither side calls into
// something already gone.
class LoaderTest : public ::testing::Test {
 protected:
  LoaderTest() {
    // Rows 0 to 12 in the language columns 0 and 1.
    table.AddColumn(0, 0);
    table.AddColumn(1, 0);
    for (int row = 0; row <= 12; ++row) {
      table.Set(row, "en " + std::to_string(row), 0);
      table.Set(row, "de " + std::to_string(row), 1);
    }
  }

  // A top-level component of the root.
  GUIComponent* Add(const std::string& caption, std::int32_t id = 0, std::uint32_t flags = 0) {
    // The test doesn't free it: the root takes the raw pointer, and Delete followed by
    // DestroyDeleted releases it.
    auto* component = new GUIComponent(0, 0, 10, 10, id);
    component->SetCaption(caption);
    component->ModifyFlags(flags, 0);
    root.Add(component);
    return component;
  }

  // Kept out of the constructor so that a test can set its attributes first. A failed ASSERT
  // leaves just this helper, and the test body runs on.
  void Init() { ASSERT_TRUE(loader->Init(&settings, &table, &registry)); }

  GUIComponentDisplayer root;
  Qor::Gamebase::LocalRegistry registry;
  Qor::Database::SimpleTable table;
  Qor::Strings::XMLElement settings{"GUI"};
  // Declared last, so it is destroyed first, while the root, registry and table it was given still
  // exist. The pointer lets a test end the loader earlier with reset.
  std::unique_ptr<GUI::Loader> loader = std::make_unique<GUI::Loader>(&root);
};

TEST_F(LoaderTest, ThemeKeysSetTheirEntriesAndTheRootsTable) {
  const char* keys[GUI::kColourCount] = {
      "Color.SCROLLBAR",     "Color.BACKGROUND",   "Color.ACTIVECAPTION",       "Color.INACTIVECAPTION",
      "Color.MENU",          "Color.WINDOW",       "Color.WINDOWFRAME",         "Color.MENUTEXT",
      "Color.WINDOWTEXT",    "Color.CAPTIONTEXT",  "Color.ACTIVEBORDER",        "Color.INACTIVEBORDER",
      "Color.APPWORKSPACE",  "Color.HIGHLIGHT",    "Color.HIGHLIGHTTEXT",       "Color.BTNFACE",
      "Color.BTNSHADOW",     "Color.GRAYTEXT",     "Color.BTNTEXT",             "Color.INACTIVECAPTIONTEXT",
      "Color.BTNHIGHLIGHT",  "Color.THREEDDKSHADOW", "Color.THREEDDLIGHT",      "Color.INFOTEXT",
      "Color.INFOBK",        "Color.HOTLIGHT",     "Color.GRADIENTACTIVECAPTION", "Color.GRADIENTINACTIVECAPTION",
      "Color.MENUHILIGHT",   "Color.MENUBAR",      "Color.NC_AREA",             "Color.THIN_BORDER",
      "Color.CURSOR",        "Color.HOTLIGHTTEXT",
  };
  // The decimal number 10 + i is written as the last two hex digits: i = 0 gives "AB000010" and i
  // = 33 gives "AB000043".
  for (int i = 0; i < GUI::kColourCount; ++i) settings.SetAttribute(keys[i], "AB0000" + std::to_string(10 + i));
  Init();
  for (int i = 0; i < GUI::kColourCount; ++i) {
    // Rebuilds those digits as hex, tens and units apart. For i = 33 that is 0x10 + 3 * 0x10 + 3 =
    // 0x43. Every entry differs, so two swapped keys would be noticed.
    const std::uint32_t expected = 0xAB000000u + 0x10u + static_cast<std::uint32_t>(i / 10) * 0x10 + i % 10;
    EXPECT_EQ(expected, loader->Colours()[static_cast<std::size_t>(i)]) << keys[i];
    EXPECT_EQ(expected, root.GetColours()[static_cast<std::size_t>(i)]) << keys[i];
  }
}

TEST_F(LoaderTest, AbsentKeysKeepTheSystemDefaultsWithHighlightTextAsHotLightText) {
  settings.SetAttribute("Color.MENU", "#00FF00");
  settings.SetAttribute("Color.Menu", "FF0000FF");  // the component spelling is not a theme key
  settings.SetAttribute("Color.INFOBK", "0x11223344");
  settings.SetAttribute("Color.GRAYTEXT", "nonsense");
  Init();
  GUI::Component::Colours expected = GUI::DefaultColours();
  // Index 33 is Color.HOTLIGHTTEXT, the last key in the list of the test above. When it is absent
  // it takes the system's highlight text colour.
  expected[33] = GUI::ArgbFromSystem(GUI::SystemColour(14));
  // Six digits leave the alpha byte at 0. Had "Color.Menu" counted as well, this entry could have
  // been 0xFF0000FF.
  expected[4] = 0x0000FF00;
  expected[24] = 0x11223344;
  // A value that can't be read gives 0 and does not fall back to the default.
  expected[17] = 0;
  EXPECT_EQ(expected, loader->Colours());
}

TEST_F(LoaderTest, OnlyComponentsBuiltAfterTheThemeTakeIt) {
  GUIComponent before;
  settings.SetAttribute("Color.BTNFACE", "FF808080");
  Init();
  GUIComponent after;
  EXPECT_EQ(0xFF808080u, after.GetColour(GUI::ColourButtonFace));
  // A component built before Init keeps the colours it started with; the new theme doesn't reach
  // back to it.
  EXPECT_NE(0xFF808080u, before.GetColour(GUI::ColourButtonFace));
}

TEST_F(LoaderTest, CustomSectionNamesAreKeptByID) {
  settings.SetAttribute("CustomSection.Button", "Skin.Button");
  settings.SetAttribute("CustomSection.ArrowLeftDisabled", "Skin.LeftOff");
  settings.SetAttribute("CustomSection.Slider.Right", "Skin.SliderRight");
  settings.SetAttribute("CustomSection.RadioChecked", "Skin.Radio");
  Init();
  const std::map<std::uint32_t, std::string> expected = {
      {GUI::SectionButton, "Skin.Button"},
      {GUI::SectionRadioChecked, "Skin.Radio"},
      {GUI::SectionArrowLeftDisabled, "Skin.LeftOff"},
      {GUI::SectionSliderRight, "Skin.SliderRight"},
  };
  // Whole maps are compared, so a section without a key must have no entry at all, not an empty
  // one.
  EXPECT_EQ(expected, loader->CustomSectionNames());
}

TEST_F(LoaderTest, ACaptionFollowsTheValueItNames) {
  Init();
  registry.SetValue("Lvl", "3");
  GUIComponent* label = Add("Level [Lvl]");
  loader->LocalizeAll();
  EXPECT_EQ("Level 3", label->GetCaption());
  registry.SetValue("Lvl", "4");
  // SetValue alone renews the caption; LocalizeAll is not called again.
  EXPECT_EQ("Level 4", label->GetCaption());
}

TEST_F(LoaderTest, ACaptionNamingTwoValuesIsRenewedFromItsTemplateWhicheverChanges) {
  Init();
  registry.SetValue("a", "1");
  registry.SetValue("b", "2");
  GUIComponent* label = Add("[a] and [b]");
  loader->LocalizeTree(label);
  EXPECT_EQ("1 and 2", label->GetCaption());
  registry.SetValue("a", "5");
  // The shown caption "1 and 2" has no names left in it, so this works only if the loader keeps
  // the template and expands that again.
  EXPECT_EQ("5 and 2", label->GetCaption());
  registry.SetValue("b", "7");
  EXPECT_EQ("5 and 7", label->GetCaption());
}

TEST_F(LoaderTest, AValueNamingAnotherIsFollowedToo) {
  Init();
  // The text goes from "[a][b]" to "[b][b]" and then to "yy". The name b is thus met inside a
  // value as well, and a change of b must renew both places.
  registry.SetValue("a", "[b]");
  registry.SetValue("b", "y");
  GUIComponent* label = Add("[a][b]");
  loader->LocalizeTree(label);
  EXPECT_EQ("yy", label->GetCaption());
  registry.SetValue("b", "z");
  EXPECT_EQ("zz", label->GetCaption());
}

TEST_F(LoaderTest, ANewTemplateReplacesTheOldOne) {
  Init();
  GUIComponent* label = Add("");
  loader->LocalizeCaption(label, "Old [a]", true);
  loader->LocalizeCaption(label, "New [b]", true);
  registry.SetValue("a", "1");
  // If the old template were still followed, setting a would give "Old 1". The value b is not set,
  // so it expands to nothing and leaves the trailing space.
  EXPECT_EQ("New ", label->GetCaption());
}

TEST_F(LoaderTest, AValueLeadingBackToItselfEndsAtTheBoundWithALogLine) {
  Init();
  LogCapture log;
  // Each replacement puts one more x in front and the name back, so the text grows slowly and
  // never runs out of names.
  registry.SetValue("loop", "x[loop]");
  GUIComponent* label = Add("[loop]");
  loader->LocalizeTree(label);
  EXPECT_LE(label->GetCaption().size(), 4096u);
  log.ExpectLogged("[loop]");
}

TEST_F(LoaderTest, TextTableCaptionsFollowTheLanguage) {
  Init();
  // With FlagCaptionFromTable the component's id is the row: 12 shows "en 12", and the child's 3
  // shows "en 3".
  GUIComponent* title = Add("", 12, GUI::FlagCaptionFromTable);
  GUIComponent* child = new GUIComponent(0, 0, 5, 5, 3);
  child->ModifyFlags(GUI::FlagCaptionFromTable, 0);
  title->Add(child);
  loader->LocalizeAll();
  EXPECT_EQ("en 12", title->GetCaption());
  EXPECT_EQ("en 3", child->GetCaption());
  // The value is the table column to show. The change also moves the table's current column,
  // checked below.
  registry.SetValue("GUI.Language", "1");
  EXPECT_EQ("de 12", title->GetCaption());
  EXPECT_EQ("de 3", child->GetCaption());
  EXPECT_EQ(1, table.GetCurrentColumn());
}

TEST_F(LoaderTest, ALanguageChangeRenewsTableAndTemplateCaptionsAndLeavesTypedTextAlone) {
  Init();
  registry.SetValue("v", "value");
  GUIComponent* title = Add("", 12, GUI::FlagCaptionFromTable);
  GUIComponent* level = Add("Level [v]");
  GUITest::FakeFont font(8, 16);
  auto* field = new GUI::GUIEdit(0, 0, 100, 0, GUI::EditFollowCaret, 0);
  root.Add(field);
  field->SetSize(100, 24);
  field->SetFont(&font);
  loader->LocalizeAll();
  ASSERT_EQ("Level value", level->GetCaption());
  // Typed through the root to the focus: 17 letters of 8 scroll the 100 wide field.
  GUI::Component::Focus(field);
  const std::string typed = "name [v] and more";
  for (char c : typed) {
    GUI::ComponentEvent key;
    key.type = GUI::EventKeyChar;
    key.key = static_cast<std::uint8_t>(c);
    root.HandleEvent(&key);
  }
  ASSERT_EQ(typed, field->Text());
  // Setting the same text again would leave Text() equal but could move the caret or the scroll
  // position. Both are noted here so that such a rewrite shows up.
  const GUI::TextPoint caret = field->Caret();
  const std::int32_t firstColumn = field->FirstVisibleColumn();
  ASSERT_GT(firstColumn, 0);

  registry.SetValue("GUI.Language", "1");
  EXPECT_EQ("de 12", title->GetCaption());
  // The template is expanded again, but v is the same in both languages.
  EXPECT_EQ("Level value", level->GetCaption());
  EXPECT_EQ(typed, field->Text());
  EXPECT_EQ(typed, field->GetCaption());
  EXPECT_EQ(caret.column, field->Caret().column);
  EXPECT_EQ(firstColumn, field->FirstVisibleColumn());
  // The typed "[v]" names nothing: a change of the value leaves the field alone too.
  registry.SetValue("v", "changed");
  EXPECT_EQ(typed, field->Text());
  // The label shows that the change of v did arrive, so the field was left alone on purpose and
  // not for lack of a notice.
  EXPECT_EQ("Level changed", level->GetCaption());
}

TEST_F(LoaderTest, ATextTableRowNamingAValueFollowsIt) {
  // The row's text serves as a template: row 5 is fetched first, then [S] inside it is expanded.
  table.Set(5, "Score: [S]", 0);
  Init();
  registry.SetValue("S", "10");
  GUIComponent* score = Add("", 5, GUI::FlagCaptionFromTable);
  loader->LocalizeAll();
  EXPECT_EQ("Score: 10", score->GetCaption());
  registry.SetValue("S", "20");
  EXPECT_EQ("Score: 20", score->GetCaption());
}

TEST_F(LoaderTest, WithoutATextTableNothingIsLocalised) {
  // Init succeeds without a table, but localising then does nothing, so even a caption that needs
  // no table keeps its brackets.
  ASSERT_TRUE(loader->Init(&settings, nullptr, &registry));
  registry.SetValue("v", "1");
  GUIComponent* label = Add("[v]", 2, 0);
  loader->LocalizeAll();
  registry.SetValue("GUI.Language", "1");
  EXPECT_EQ("[v]", label->GetCaption());
}

TEST_F(LoaderTest, ADeletedComponentIsNotTouchedAgain) {
  Init();
  GUIComponent* label = Add("[v]");
  loader->LocalizeTree(label);
  root.Delete(label);
  registry.SetValue("v", "changed");
  // Delete only marks the component and DestroyDeleted frees it, so label can still be read here.
  // It is empty because v had no value when it was localised; "changed" would mean it is still
  // followed.
  EXPECT_EQ("", label->GetCaption());
  root.DestroyDeleted();
  registry.SetValue("v", "again");  // ASan: nothing reaches the freed component
}

TEST_F(LoaderTest, ComponentsAndTheRegistryOutliveTheLoaderSafely) {
  Init();
  GUIComponent* label = Add("[v]");
  loader->LocalizeTree(label);
  loader.reset();
  registry.SetValue("v", "after");  // ASan: the registry no longer calls the loader
  // The caption keeps its last expansion, made while v was not set.
  EXPECT_EQ("", label->GetCaption());
  root.Delete(label);  // ASan: the deletion handler left with the loader
  root.DestroyDeleted();
}

}  // namespace
