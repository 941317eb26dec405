// Building GUI components by class name: every registered name gives its class carrying
// that name; unknown names and the progress bar in the root's factory give null.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/states/CloneFactory.h"
#include "gui/components/Label.h"
#include "gui/components/ProgressBar.h"
#include "gui/core/GUIComponent.h"
#include "gui/core/GUIComponentDisplayer.h"
#include "gui/factory/GUIClasses.h"
#include "tests/support/LogCapture.h"

namespace {

// Builds GUI components through two factories, the displayer root and the clone factory of the
// game states, and checks what comes out. The fixture registers the classes with both before each
// test, and a test then asks one of them by name or clones an object it built itself. Class and
// name are checked separately, by dynamic_cast and by GetClassName, because a constructor can
// leave another name than the registered one. Whatever a factory or a clone hands out is owned by
// a unique_ptr in the test.
class GUIClassesTest : public ::testing::Test {
 protected:
  GUIClassesTest() { GUI::RegisterClasses(root, states); }

  GUIComponentDisplayer root;
  Korvo::CCloneFactory states;
};

// Null gives false, since dynamic_cast of null is null. A derived class passes too, so this proves
// a kind, not the exact class.
template <class T>
bool Is(const GUI::Component* component) {
  return dynamic_cast<const T*>(component) != nullptr;
}

TEST_F(GUIClassesTest, EachNameBuildsItsClassCarryingTheName) {
  struct Case {
    const char* name;
    std::function<bool(const GUI::Component*)> isClass;
  };
  const Case cases[] = {
      {"GUI.Component", &Is<GUIComponent>},
      {"Image", &Is<GUI::GUIImage>},
      {"Label", &Is<GUI::GUILabel>},
  };
  for (const Case& c : cases) {
    std::unique_ptr<GUI::Component> component(GUI::CreateComponent(root, c.name));
    ASSERT_NE(nullptr, component) << c.name;
    EXPECT_TRUE(c.isClass(component.get())) << c.name;
    EXPECT_EQ(c.name, component->GetClassName());
  }
}

TEST_F(GUIClassesTest, ConstructorsLeaveTheirOwnClassNames) {
  EXPECT_EQ("Component", GUIComponent().GetClassName());
  EXPECT_EQ("Label", GUI::GUILabel().GetClassName());
  // A default-built image calls itself "Label", so the name alone can't tell it from a label.
  EXPECT_EQ("Label", GUI::GUIImage().GetClassName());
  EXPECT_EQ("ProgressBar", GUI::GUIProgressBar().GetClassName());
}

TEST_F(GUIClassesTest, ClonesCarryTheFactoryName) {
  GUI::GUIImage image;
  std::unique_ptr<Korvo::ICloneAble> imageCopy(image.Clone());
  EXPECT_TRUE(dynamic_cast<GUI::GUIImage*>(imageCopy.get()));
  EXPECT_EQ("Image", imageCopy->GetClassName());
  GUI::GUIProgressBar bar;
  bar.SetMaximum(10);
  bar.SetPosition(4);
  std::unique_ptr<Korvo::ICloneAble> barCopy(bar.Clone());
  auto* copiedBar = dynamic_cast<GUI::GUIProgressBar*>(barCopy.get());
  ASSERT_NE(nullptr, copiedBar);
  // The bar built directly above is named "ProgressBar"; its clone has the registered name
  // instead.
  EXPECT_EQ("GUI.ProgressBar", copiedBar->GetClassName());
  EXPECT_EQ(10u, copiedBar->Maximum());
  EXPECT_EQ(4u, copiedBar->Position());
}

TEST_F(GUIClassesTest, TheProgressBarIsBuiltOnlyByTheGameStateFactory) {
  LogCapture log;
  EXPECT_EQ(nullptr, GUI::CreateComponent(root, "GUI.ProgressBar"));
  // The capture has to exist before the failing call, or the line would be missed.
  log.ExpectLogged("GUI.ProgressBar");
  std::unique_ptr<GUI::Component> bar(GUI::CreateComponent(states, "GUI.ProgressBar"));
  ASSERT_TRUE(Is<GUI::GUIProgressBar>(bar.get()));
  EXPECT_EQ("GUI.ProgressBar", bar->GetClassName());
}

TEST_F(GUIClassesTest, AnUnknownNameGivesNullWithALogLine) {
  LogCapture log;
  EXPECT_EQ(nullptr, GUI::CreateComponent(root, "Labell"));
  log.ExpectLogged("Labell");
  // "Label" is known to root but not to states: the two hold separate sets of names.
  EXPECT_EQ(nullptr, states.Create("Label"));
}

TEST_F(GUIClassesTest, BuildingTwiceGivesIndependentComponents) {
  std::unique_ptr<GUI::Component> first(GUI::CreateComponent(root, "Label"));
  std::unique_ptr<GUI::Component> second(GUI::CreateComponent(root, "Label"));
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.get(), second.get());
  // Different addresses could still share a caption, so one is changed and the other read.
  first->SetCaption("one");
  EXPECT_EQ("", second->GetCaption());
}

}  // namespace
