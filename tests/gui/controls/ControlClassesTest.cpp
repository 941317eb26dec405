// Building the buttons, check boxes, radio buttons, sliders, scroll bars, dialogs, hot
// tips and pull-ins by name and from descriptions, and copying them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/data/XMLElement.h"
#include "engine/states/CloneFactory.h"
#include "gui/controls/Button.h"
#include "gui/controls/CheckBox.h"
#include "gui/controls/Dialog.h"
#include "gui/controls/Hottip.h"
#include "gui/controls/PullIn.h"
#include "gui/controls/ScrollBar.h"
#include "gui/factory/GUIClasses.h"
#include "tests/gui/RootFixture.h"

namespace {

// Creates controls through the root's class names and checks their names, sizes, parsed attributes
// and copies. Registration has to come before any CreateComponent call, so SetUp does it for every
// test. One table of names and default sizes feeds both loops, and the remaining tests look at the
// style word and at values set after construction.
class ControlClassesTest : public GUITest::RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    GUI::RegisterClasses(*root, states);
  }
  Korvo::CCloneFactory states;
};

struct Expected {
  const char* name;
  const char* constructorName;
  std::int32_t width;
  std::int32_t height;
};

// The sizes are those of a control fresh from creation, before a description or SetSize; some
// controls start at 0 by 0.
const Expected kClasses[] = {
    {"Button", "Button", 20, 20},       {"Checkbox", "CheckBox", 0, 0}, {"RadioButton", "RadioButton", 20, 20},
    {"Slider", "Slider", 20, 20},       {"Scrollbar", "Scrollbar", 20, 20}, {"Dialog", "Dialog", 0, 0},
    {"Hottip", "Hottip", 0, 0},         {"PullIn", "PullIn", 0, 0},
};

TEST_F(ControlClassesTest, EachNameBuildsItsControl) {
  for (const Expected& e : kClasses) {
    // The made control is not added to the root, so the caller owns it and the smart pointer frees
    // it.
    std::unique_ptr<GUI::Component> made(GUI::CreateComponent(*root, e.name));
    ASSERT_NE(nullptr, made) << e.name;
    EXPECT_EQ(e.name, made->GetClassName());
    EXPECT_EQ(e.width, made->Width()) << e.name;
    EXPECT_EQ(e.height, made->Height()) << e.name;
    std::unique_ptr<Korvo::ICloneAble> copy(made->Clone());
    EXPECT_EQ(e.name, copy->GetClassName());
  }
  // The name depends on how the control was made: a plain constructor gives "CheckBox", creation
  // by name gives "Checkbox". Code that compares names must allow for both.
  EXPECT_EQ("CheckBox", GUI::GUICheckBox().GetClassName());
  EXPECT_EQ("Hottip", GUI::GUIHottip().GetClassName());
}

TEST_F(ControlClassesTest, EachBuildsFromADescription) {
  for (const Expected& e : kClasses) {
    std::unique_ptr<GUI::Component> made(GUI::CreateComponent(*root, e.name));
    Qor::Strings::XMLElement description;
    // Attributes are text and are converted on parsing, so "60" has to come back as the number 60.
    description.SetAttribute("X", "10");
    description.SetAttribute("Y", "20");
    description.SetAttribute("Width", "120");
    description.SetAttribute("Height", "60");
    description.SetAttribute("Caption", "Hello");
    description.SetAttribute("ID", "4");
    ASSERT_TRUE(made->ParseXML(&description, Qor::GetEnvironment())) << e.name;
    EXPECT_EQ(10, made->X()) << e.name;
    EXPECT_EQ(60, made->Height()) << e.name;
    EXPECT_EQ("Hello", made->GetCaption()) << e.name;
    EXPECT_EQ(4, made->ID()) << e.name;
  }
}

TEST_F(ControlClassesTest, StateTravelsInTheStyleWord) {
  std::unique_ptr<GUI::Component> made(GUI::CreateComponent(*root, "Checkbox"));
  Qor::Strings::XMLElement description;
  // The decimal text of a signed 32-bit word with only the top bit set, 0x80000000. That single
  // bit is enough to make the box checked.
  description.SetAttribute("Style", "-2147483648");
  made->ParseXML(&description, nullptr);
  EXPECT_TRUE(static_cast<GUI::GUICheckBox*>(made.get())->IsChecked());
  Qor::Strings::XMLElement saved;
  made->SaveXML(&saved);
  // Saving writes the word as signed again; 2147483648 would be a different text for the same
  // bits.
  EXPECT_EQ("-2147483648", saved.GetAttribute("Style"));
}

TEST_F(ControlClassesTest, ClonesKeepTheirValues) {
  GUI::GUIButton button(1, 2, 30, 40, 5);
  // Set after construction, so a clone that only repeated the constructor's arguments would lose
  // these values.
  button.SetUserValue(9);
  button.SetPushOffset(3, 4);
  std::unique_ptr<Korvo::ICloneAble> copy(button.Clone());
  // The cast checks that the clone is a button and not just a base component.
  auto* b = dynamic_cast<GUI::GUIButton*>(copy.get());
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(9, b->UserValue());
  EXPECT_EQ(4, b->PushOffsetY());
  EXPECT_EQ(30, b->Width());
  GUI::GUIHottip tip("x");
  tip.SetAttachTo(12);
  std::unique_ptr<Korvo::ICloneAble> tipCopy(tip.Clone());
  EXPECT_EQ(12, static_cast<GUI::GUIHottip*>(tipCopy.get())->AttachTo());
}

}  // namespace
