// Numbers in descriptions beyond what the GUI's arithmetic holds: every class built by
// name from a description with extreme positions, sizes, ranges and counts gets its
// numbers brought into their bounds as they are read, and then takes input, lays out
// and draws without overflowing (the host build halts on any overflow).

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/data/XMLElement.h"
#include "engine/states/CloneFactory.h"
#include "gui/controls/ComboBox.h"
#include "gui/controls/ControlSupport.h"
#include "gui/controls/Edit.h"
#include "gui/controls/ListBox.h"
#include "gui/controls/ListControl.h"
#include "gui/controls/PullIn.h"
#include "gui/controls/ScrollBar.h"
#include "gui/controls/Slider.h"
#include "gui/controls/TreeControl.h"
#include "gui/core/DescribedNumbers.h"
#include "gui/factory/GUIClasses.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/RootFixture.h"

namespace {

using Attributes = std::vector<std::pair<const char*, const char*>>;

// Bounds positions on both sides of zero and sizes from zero upwards.
constexpr std::int32_t kExtent = GUI::kDescribedExtent;
// Bounds ranges, visible areas and character counts.
constexpr std::int32_t kLimit = GUI::kDescribedRangeLimit;
constexpr const char* kIntMin = "-2147483648";
constexpr const char* kIntMax = "2147483647";
// Too large even for 64 bits, so a reader that wraps or cuts off digits would end up with some
// other number instead of the bound.
constexpr const char* kHuge = "99999999999999999999";
constexpr const char* kHugeNegative = "-99999999999999999999";

// Every class the root's factory builds.
constexpr const char* kClasses[] = {
    "Button", "Checkbox", "Combobox", "Dialog", "GUI.Component", "Edit",        "Hottip",    "Image", "ImageList",
    "Label",  "Listbox",  "ListControl", "PullIn", "RadioButton", "Scrollbar", "Screen", "Slider", "TreeControl",
};

// A test passes a component through Describe, Attach, Exercise and Discard. Values read from the
// description are best checked before Exercise, since input and layout may change them.
class DescribedNumbersTest : public GUITest::RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    // The names have to be registered before CreateComponent can find them.
    GUI::RegisterClasses(*root, states);
    root->SetDefaultFont(&font);
  }

  // Built by name, given the font and described by the attributes; the caller owns it.
  GUI::Component* Describe(const char* name, const Attributes& attributes) {
    GUI::Component* component = GUI::CreateComponent(*root, name);
    // An unknown name gives null here, and Build passes it on, so the tests assert on the pointer
    // before they use it.
    if (!component) return nullptr;
    Qor::Strings::XMLElement description;
    for (const auto& attribute : attributes) description.SetAttribute(attribute.first, attribute.second);
    // Set before the description is read, so that text can be measured by then.
    component->SetFont(&font);
    component->ParseXML(&description, nullptr);
    return component;
  }
  // Given three items and added to the root, which owns it then.
  GUI::Component* Attach(GUI::Component* component) {
    // Items go in first, so the root receives a component that already has content to lay out.
    AddItems(component);
    root->Add(component);
    return component;
  }
  GUI::Component* Build(const char* name, const Attributes& attributes) {
    GUI::Component* component = Describe(name, attributes);
    return component ? Attach(component) : nullptr;
  }

  // Moves, clicks, drags, wheels and keys over the component, then an update and a frame.
  void Exercise(GUI::Component* component) {
    // With a size of 0 the far corner becomes -1,-1, so an empty component also gets points
    // outside itself.
    const std::int32_t w = component->Width();
    const std::int32_t h = component->Height();
    // A press in the middle is dragged to the far corner with the button held and released there,
    // then a click follows near the origin and the wheel turns both ways.
    const GUI::ComponentEvent events[] = {
        GUITest::Mouse(GUI::EventMouseMove, w / 2, h / 2),
        GUITest::Mouse(GUI::EventLeftDown, w / 2, h / 2, GUI::kLeftButton),
        GUITest::Mouse(GUI::EventMouseMove, w - 1, h - 1, GUI::kLeftButton),
        GUITest::Mouse(GUI::EventLeftUp, w - 1, h - 1),
        GUITest::Mouse(GUI::EventLeftDown, 1, 1, GUI::kLeftButton),
        GUITest::Mouse(GUI::EventLeftUp, 1, 1),
        GUITest::Mouse(GUI::EventWheel, w / 2, h / 2, 0, -1),
        GUITest::Mouse(GUI::EventWheel, w / 2, h / 2, 0, 1),
    };
    for (const GUI::ComponentEvent& event : events) component->HandleEvent(&event);
    // End comes before the steps down and Home before the steps up, so these keys push against a
    // position that is already at its limit.
    for (std::uint16_t key : {GUI::KeyEnd, GUI::KeyPageDown, GUI::KeyDown, GUI::KeyHome, GUI::KeyPageUp, GUI::KeyUp}) {
      GUI::ComponentEvent event;
      event.type = GUI::EventKeyDown;
      event.key = key;
      component->HandleEvent(&event);
    }
    root->Update(0.016f);
    root->Display();
  }

  // Deletes the component and what it put in the root.
  void Discard(GUI::Component* component) {
    root->Delete(component);
    // Finishes the deletion now, so that nothing of this component is left in the root for the
    // next case.
    root->FlushDeleted();
  }

  Korvo::CCloneFactory states;
  GUITest::FakeFont font{8, 16};

 private:
  // The casts pick out the classes that hold items; for the others they give null and the
  // component stays as it is.
  static void AddItems(GUI::Component* component) {
    for (const char* text : {"first", "second", "third"}) {
      if (auto* list = dynamic_cast<GUI::GUIListBox*>(component)) list->AddItem(text, 0);
      if (auto* combo = dynamic_cast<GUI::GUIComboBox*>(component)) combo->AddItem(text, 0);
      if (auto* tree = dynamic_cast<GUI::GUITreeCtrl*>(component)) tree->AddItem(text, 0);
      if (auto* table = dynamic_cast<GUI::GUIListControl*>(component)) table->AddRow(text, 0);
    }
  }
};

TEST_F(DescribedNumbersTest, PositionsAndSizesOfEveryClassStayInTheirBounds) {
  struct Case {
    const char* x;
    const char* y;
    const char* width;
    const char* height;
    bool shortKeys;  // "W" and "H" rather than "Width" and "Height"
    std::int32_t expectedX, expectedY, expectedWidth, expectedHeight;
  };
  // Positions keep their sign when they are brought in, whereas negative sizes become 0.
  // Hexadecimal is read as a plain large number: 0xFFFFFFFF lands on the upper bound and is not
  // taken for -1.
  const Case cases[] = {
      {kIntMin, kIntMax, kIntMax, kIntMin, true, -kExtent, kExtent, kExtent, 0},
      {kIntMax, kIntMin, kIntMin, kIntMax, false, kExtent, -kExtent, 0, kExtent},
      {kHuge, kHugeNegative, "-5", "40", false, kExtent, -kExtent, 0, 40},
      {"0xFFFFFFFF", "10", "0x7FFFFFFF", "-1", true, kExtent, 10, kExtent, 0},
      {"12", "-40", "100", "50", true, 12, -40, 100, 50},
  };
  for (const Case& c : cases) {
    for (const char* name : kClasses) {
      SCOPED_TRACE(std::string(name) + " at " + c.x + "," + c.y + " sized " + c.width + "," + c.height);
      const Attributes attributes = {
          {"X", c.x}, {"Y", c.y}, {c.shortKeys ? "W" : "Width", c.width}, {c.shortKeys ? "H" : "Height", c.height}};
      GUI::Component* component = Describe(name, attributes);
      ASSERT_NE(nullptr, component);
      // Checked before the component joins the root, so these are the numbers as read.
      EXPECT_EQ(c.expectedX, component->X());
      EXPECT_EQ(c.expectedY, component->Y());
      // A hot tip takes the size of its text.
      if (std::string(name) != "Hottip") {
        EXPECT_EQ(c.expectedWidth, component->Width());
        EXPECT_EQ(c.expectedHeight, component->Height());
      }
      Exercise(Attach(component));
      // Wherever the class moved or sized itself meanwhile, it stays in the bounds.
      EXPECT_LE(std::abs(component->X()), kExtent);
      EXPECT_LE(std::abs(component->Y()), kExtent);
      EXPECT_GE(component->Width(), 0);
      EXPECT_LE(component->Width(), kExtent);
      EXPECT_GE(component->Height(), 0);
      EXPECT_LE(component->Height(), kExtent);
      Discard(component);
    }
  }
}

TEST_F(DescribedNumbersTest, ScrollBarRangesSpanWhatAnIntHolds) {
  struct Case {
    const char* min;
    const char* max;
    const char* visible;  // null: not given
    std::int32_t expectedMin, expectedMax, expectedVisible;
  };
  // Two limits apply to the maximum: it stays within kLimit of zero and within kLimit of the
  // minimum. From -kLimit, the largest integer therefore comes down to -kLimit+kLimit=0. The
  // visible area goes from 0 to kLimit, even if that exceeds the range.
  const Case cases[] = {
      // The minimum stays; a maximum too far from it is brought in, on its side.
      {kIntMin, kIntMax, nullptr, -kLimit, 0, 20},
      {kIntMax, kIntMin, nullptr, kLimit, 0, 20},
      {"0", "3000000000", kIntMax, 0, kLimit, kLimit},
      {kHugeNegative, kHugeNegative, kIntMin, -kLimit, -kLimit, 0},
      {"1", "0xFFFFFFFF", "-20", 1, kLimit, 0},
      {"0", "10", kHuge, 0, 10, kLimit},  // far more visible than there is
      // Ordinary and reversed ranges are kept as they are.
      {"5", "105", "20", 5, 105, 20},
      {"100", "-7", "30", 100, -7, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.min) + " to " + c.max);
    Attributes attributes = {{"W", "20"}, {"H", "200"}, {"Min", c.min}, {"Max", c.max}};
    // Left out for null, so that the default of 20 is seen.
    if (c.visible) attributes.emplace_back("VisibleArea", c.visible);
    auto* bar = dynamic_cast<GUI::GUIScrollBar*>(Build("Scrollbar", attributes));
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(c.expectedMin, bar->Min());
    EXPECT_EQ(c.expectedMax, bar->Max());
    EXPECT_EQ(c.expectedVisible, bar->GetVisibleArea());
    Exercise(bar);
    // A reversed range such as 100 to -7 is legal, so the ends are sorted before the position is
    // compared with them.
    const std::int32_t low = std::min(bar->Min(), bar->Max());
    const std::int32_t high = std::max(bar->Min(), bar->Max());
    for (std::uint16_t key : {GUI::KeyEnd, GUI::KeyDown, GUI::KeyPageDown, GUI::KeyHome, GUI::KeyUp}) {
      GUI::ComponentEvent event;
      event.type = GUI::EventKeyDown;
      event.key = key;
      bar->HandleEvent(&event);
      // Tested after every key and not just once at the end, because a later key could bring a
      // stray position back into the range.
      EXPECT_GE(bar->GetPosition(), low);
      EXPECT_LE(bar->GetPosition(), high);
    }
    const GUI::GUISlider* slider = bar->GetSlider();
    ASSERT_NE(nullptr, slider);
    Qor::Rect thumb;
    slider->GetThumbRect(&thumb);
    // The thumb may shrink to nothing when the range is extreme, but it must not turn upside down.
    EXPECT_LE(thumb.top, thumb.bottom);
    Discard(bar);
  }
}

TEST_F(DescribedNumbersTest, SliderLengthsStayInTheirBounds) {
  struct Case {
    const char* full;
    const char* thumb;
    std::int32_t expectedRange, expectedThumb;
  };
  // The full length may be negative and keeps its sign; a thumb below zero falls back to 20. Cut
  // to 32 bits, 0x100000000 would be 0, so expecting kExtent shows that it is bounded at full
  // width.
  const Case cases[] = {
      {kIntMin, kIntMax, -kLimit, kExtent},
      {kIntMax, "-5", kLimit, 20},  // no thumb length: the default one
      {kHuge, kHugeNegative, kLimit, 20},
      {"0x80000000", "0x100000000", kLimit, kExtent},
      {"40", "10", 40, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.full) + " with a thumb of " + c.thumb);
    auto* slider = dynamic_cast<GUI::GUISlider*>(
        Build("Slider", {{"W", "20"}, {"H", "100"}, {"FullLength", c.full}, {"SliderLength", c.thumb}}));
    ASSERT_NE(nullptr, slider);
    EXPECT_EQ(c.expectedRange, slider->GetRange());
    EXPECT_EQ(c.expectedThumb, slider->GetThumbLength());
    Exercise(slider);
    // With a negative range the position runs from the range up to 0, hence the minimum and
    // maximum with zero.
    EXPECT_GE(slider->GetPosition(), std::min(0, slider->GetRange()));
    EXPECT_LE(slider->GetPosition(), std::max(0, slider->GetRange()));
    Discard(slider);
  }
}

TEST_F(DescribedNumbersTest, SizesOfPartsStayInTheirBounds) {
  using Getter = std::function<std::int32_t(GUI::Component*)>;
  // The getters use the result of the cast unchecked, so a row in the table must pair each one
  // with the class it casts to.
  const Getter caption = [](GUI::Component* c) { return dynamic_cast<GUI::GUIPullIn*>(c)->CaptionSize(); };
  const Getter listRow = [](GUI::Component* c) { return dynamic_cast<GUI::GUIListBox*>(c)->ItemHeight(); };
  const Getter listColumn = [](GUI::Component* c) { return dynamic_cast<GUI::GUIListBox*>(c)->ItemWidth(); };
  const Getter tableRow = [](GUI::Component* c) { return dynamic_cast<GUI::GUIListControl*>(c)->ItemHeight(); };
  const Getter header = [](GUI::Component* c) { return dynamic_cast<GUI::GUIListControl*>(c)->HeaderHeight(); };
  const Getter treeRow = [](GUI::Component* c) { return dynamic_cast<GUI::GUITreeCtrl*>(c)->ItemHeight(); };
  struct Case {
    const char* name;
    const char* style;
    const char* key;
    const char* value;
    Getter get;
    std::int32_t expected;
  };
  const char* const columns = "2";  // the list box's style of several columns
  // The lower bounds differ by part: a caption or header may vanish at 0, a list box row keeps at
  // least 1, and a list box column or tree row at least 4. The upper bound is kExtent throughout.
  const Case cases[] = {
      {"PullIn", "0", "CaptionSize", kIntMin, caption, 0},
      {"PullIn", "2", "CaptionSize", kIntMax, caption, kExtent},
      {"PullIn", "3", "CaptionSize", kHuge, caption, kExtent},
      {"Listbox", "0", "ItemHeight", kIntMax, listRow, kExtent},
      {"Listbox", "0", "ItemHeight", kIntMin, listRow, 1},
      {"Listbox", columns, "ItemWidth", kIntMax, listColumn, kExtent},
      {"Listbox", columns, "ItemWidth", kHugeNegative, listColumn, 4},
      {"ListControl", "0", "ItemHeight", kIntMax, tableRow, kExtent},
      {"ListControl", "0", "HeaderHeight", kHuge, header, kExtent},
      {"ListControl", "0", "HeaderHeight", kIntMin, header, 0},
      {"TreeControl", "0", "ItemHeight", kIntMax, treeRow, kExtent},
      {"TreeControl", "0", "ItemHeight", kHugeNegative, treeRow, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.key + "=" + c.value);
    GUI::Component* component =
        Build(c.name, {{"W", "150"}, {"H", "120"}, {"Style", c.style}, {c.key, c.value}});
    ASSERT_NE(nullptr, component);
    // Read before the input, so it is the bounded number itself and nothing a later layout made of
    // it.
    EXPECT_EQ(c.expected, c.get(component));
    Exercise(component);
    Discard(component);
  }
}

TEST_F(DescribedNumbersTest, ColumnWidthsAreSizesOrFillTheRoom) {
  struct Case {
    const char* width;
    std::int32_t expected;  // -1: the room the other columns leave
  };
  // Every negative width is stored as the same -1, whatever its size, and large ones stop at
  // kExtent.
  const Case cases[] = {{kIntMin, -1}, {"-1", -1}, {kIntMax, kExtent}, {kHuge, kExtent}, {"60", 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // Made by hand because Describe takes attributes only, while columns are child elements. The
    // font comes from the root's default.
    GUI::Component* made = GUI::CreateComponent(*root, "ListControl");
    ASSERT_NE(nullptr, made);
    auto* table = dynamic_cast<GUI::GUIListControl*>(made);
    Qor::Strings::XMLElement description;
    description.SetAttribute("W", "200");
    description.SetAttribute("H", "100");
    // Two columns get the width under test, so that two at kExtent are added up and two at -1 have
    // to share what the third leaves of the 200.
    for (const char* width : {c.width, c.width, "40"}) {
      // The parent takes over the new element and returns a plain pointer to it, used only to fill
      // in the attributes.
      Qor::Strings::XMLElement* column = description.AddChild(std::make_unique<Qor::Strings::XMLElement>("Column"));
      column->SetAttribute("Name", "title");
      column->SetAttribute("Width", width);
    }
    table->ParseXML(&description, nullptr);
    root->Add(table);
    ASSERT_NE(nullptr, table->Column(0));
    // The width as requested, before layout turns it into units on the screen.
    EXPECT_EQ(c.expected, table->Column(0)->requestedWidth);
    table->AddRow("row", 0);
    table->SetCellText(0, 1, "cell");
    Exercise(table);
    Discard(table);
  }
}

TEST_F(DescribedNumbersTest, MaxCharactersIsACountOrNoLimit) {
  struct Case {
    const char* value;
    std::int32_t expected;
  };
  // A negative count of whatever size becomes -1, which means no limit. 4294967296 is 2 to the
  // power of 32 and would be 0 if only its low 32 bits were kept.
  const Case cases[] = {
      {"5", 5}, {"-1", -1}, {kIntMin, -1}, {kHugeNegative, -1},
      // A count beyond 32 bits is large, never none.
      {"4294967296", kLimit}, {kHuge, kLimit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    auto* edit = dynamic_cast<GUI::GUIEdit*>(Build("Edit", {{"W", "100"}, {"H", "20"}, {"MaxCharacters", c.value}}));
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ(c.expected, edit->MaxCharacters());
    Discard(edit);
  }
}

}  // namespace
