// Loading a component from its description and saving it back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/data/XMLElement.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using GUI::Component;
using Qor::Strings::XMLElement;

// Builds an element with the given attributes, set in list order. The caller owns it and must keep
// it while ParseXML reads the raw pointer. An empty list gives an element without attributes,
// which is not the same case as a null element.
std::unique_ptr<XMLElement> Describe(const std::vector<std::pair<std::string, std::string>>& attributes) {
  auto element = std::make_unique<XMLElement>("Component");
  for (const auto& [key, value] : attributes) element->SetAttribute(key, value);
  return element;
}

// Numbers may be decimal or, with 0x or # in front, hexadecimal: "0x10" is 16 and "#20" is 32. The
// ID is the exception, so "0x11" ends at the x and gives 0, not 17.
TEST(ComponentXMLTest, ReadsGeometryCaptionAndNumbers) {
  const auto e = Describe({{"X", "12"}, {"Y", "0x10"}, {"Width", "#20"}, {"Height", "40"}, {"Caption", "Go"},
                                 {"ID", "0x11"}, {"HottipID", "5"}, {"Edge", "4"}, {"Style", "3"},
                                 {"TextAlignment", "9"}, {"Flags", "0x80"}});
  Component c;

  EXPECT_TRUE(c.ParseXML(e.get(), nullptr));

  EXPECT_EQ(12, c.X());
  EXPECT_EQ(16, c.Y());
  EXPECT_EQ(32, c.Width());
  EXPECT_EQ(40, c.Height());
  EXPECT_EQ("Go", c.GetCaption());
  EXPECT_EQ(0, c.ID()) << "the ID is plain decimal";
  EXPECT_EQ(5, c.HottipID());
  EXPECT_EQ(4u, c.Edge());
  // The edge from the description also reaches the geometry: the client area now starts at 2, as
  // it does for a full edge.
  EXPECT_EQ(2, c.ClientRect().left);
  EXPECT_EQ(3u, c.Style());
  EXPECT_EQ(9, c.TextAlignment());
  EXPECT_EQ(GUI::FlagTabStop, c.Flags());
}

// The two pairs of keys are not mixed: once W is present, Height is ignored, so W with Height
// alone gives a height of 0.
TEST(ComponentXMLTest, SizeComesFromWAndHBeforeWidthAndHeight) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> attributes;
    std::int32_t width, height;
  };
  const Case cases[] = {
      {{{"W", "10"}, {"H", "20"}, {"Width", "99"}, {"Height", "98"}}, 10, 20},
      {{{"W", "10"}, {"Height", "98"}}, 10, 0},
      {{{"Width", "30"}}, 30, 0},
      {{}, 0, 0},
  };
  for (const Case& c : cases) {
    const auto e = Describe(c.attributes);
    // Starts at 50 by 50 to show that a missing size is set to 0 and does not keep the old value.
    Component component(0, 0, 50, 50, 0);
    component.ParseXML(e.get(), nullptr);
    EXPECT_EQ(c.width, component.Width());
    EXPECT_EQ(c.height, component.Height());
  }
}

// The whole value must match a no word, in upper or lower case. A trailing space spoils the match,
// and "0" or an empty value leaves the component enabled and visible.
TEST(ComponentXMLTest, EnabledAndVisibleAreSwitchedOffOnlyByNoWords) {
  struct Case {
    const char* value;
    bool off;
  };
  const Case cases[] = {{"no", true},  {"NO", true},     {"n", true},      {"False", true},
                        {"0", false},  {"false ", false}, {"yes", false},  {"", false}};
  for (const Case& c : cases) {
    const auto e = Describe({{"Enabled", c.value}, {"Visible", c.value}});
    Component component;
    component.ParseXML(e.get(), nullptr);
    EXPECT_EQ(c.off, component.HasFlag(GUI::FlagDisabled)) << "'" << c.value << "'";
    EXPECT_EQ(c.off, component.HasFlag(GUI::FlagHidden)) << "'" << c.value << "'";
  }
}

// Parsing an element without attributes is not a no-op: flags, caption and text alignment fall
// back to zero or empty, while the style keeps its 0x8. Code that parses into a component already
// set up loses those values.
TEST(ComponentXMLTest, AbsentKeysResetFlagsAndCaptionButKeepTheStyle) {
  Component component("old");
  component.ModifyFlags(GUI::FlagHidden | GUI::FlagTabStop, 0);
  component.ModifyStyle(0x8, 0);
  component.SetTextAlignment(3);
  const auto e = Describe({});

  component.ParseXML(e.get(), nullptr);

  EXPECT_EQ(0u, component.Flags());
  EXPECT_EQ("", component.GetCaption());
  EXPECT_EQ(0x8u, component.Style());
  EXPECT_EQ(0, component.TextAlignment());
}

// If a description could set FlagDeleted, the child would be passed over by searches such as
// FindChildByID without Delete ever having been called.
TEST(ComponentXMLTest, DescriptionsDoNotSetStateFlags) {
  GUITest::TestRoot root;
  auto* child = new Component(0, 0, 10, 10, 0);
  root.Add(child);
  const auto e = Describe({{"Flags", "0x40"}});

  child->ParseXML(e.get(), nullptr);

  EXPECT_FALSE(child->HasFlag(GUI::FlagDeleted)) << "only Delete marks a component deleted";
}

// Colours are hexadecimal with #, with 0x or with no prefix at all, unlike the geometry keys,
// where a bare number is decimal. "12" therefore gives 0x12, which is 18.
TEST(ComponentXMLTest, ColourKeysAreHexadecimal) {
  const auto e = Describe({{"Color.Scrollbar", "FF102030"}, {"Color.ButtonFace", "#FF808080"},
                                 {"Color.3dDarkShadow", "0xFF000001"}, {"Color.HotlightText", "12"}});
  Component component;
  // No key below names this colour, so it shows that parsing changes only the colours it finds.
  component.SetColour(GUI::Colour3dLight, 0xFFABCDEF);

  component.ParseXML(e.get(), nullptr);

  EXPECT_EQ(0xFF102030u, component.GetColour(0));
  EXPECT_EQ(0xFF808080u, component.GetColour(GUI::ColourButtonFace));
  EXPECT_EQ(0xFF000001u, component.GetColour(GUI::Colour3dDarkShadow));
  EXPECT_EQ(0x12u, component.GetColour(33));
  EXPECT_EQ(0xFFABCDEFu, component.GetColour(GUI::Colour3dLight)) << "absent keys keep the colour";
}

// A null element returns false before anything is reset, so the caption survives; an element
// without attributes would have cleared it.
TEST(ComponentXMLTest, NothingWithoutAnElement) {
  Component component("kept");
  EXPECT_FALSE(component.ParseXML(nullptr, nullptr));
  EXPECT_EQ("kept", component.GetCaption());
}

// The order of the keys is part of what is checked, so moving a write within SaveXML fails this
// test even if the values stay right.
TEST(ComponentXMLTest, SavesTheKeysInOrderAndTheClassOnlyWhenAbsent) {
  Component component(3, 4, 50, 60, 9);
  component.SetCaption("Hi");
  component.ModifyFlags(GUI::FlagTabStop, 0);
  XMLElement saved("Component");

  component.SaveXML(&saved);

  std::vector<std::string> keys;
  for (const auto& attribute : saved.Attributes()) keys.push_back(attribute.first);
  EXPECT_EQ((std::vector<std::string>{"ID", "HottipID", "Class", "X", "Y", "Width", "Height", "Caption", "Edge", "Style",
                                      "Flags", "TextAlignment"}),
            keys);
  EXPECT_EQ("Component", saved.GetAttribute("Class"));
  // No hottip ID was given to this component, and that state is written out as -1 instead of the
  // key being left out.
  EXPECT_EQ("-1", saved.GetAttribute("HottipID"));
  // Flags are written in decimal: 0x80 becomes "128", which the loader also reads as decimal
  // because it has no prefix.
  EXPECT_EQ("128", saved.GetAttribute("Flags"));

  // A Class already on the element is kept, so a caller can put its own class name there before
  // saving.
  XMLElement named("Component");
  named.SetAttribute("Class", "Button");
  component.SaveXML(&named);
  EXPECT_EQ("Button", named.GetAttribute("Class"));

  // Reads the saved element back. The size was written as Width and Height, which the loader uses
  // here because there is no W or H.
  Component loaded;
  loaded.ParseXML(&saved, nullptr);
  EXPECT_EQ(9, loaded.ID());
  EXPECT_EQ(50, loaded.Width());
  EXPECT_EQ("Hi", loaded.GetCaption());
}

}  // namespace
