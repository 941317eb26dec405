// The scrolling controls driven through the root: a range set again (by the owner on
// every change, by a resize or a style change) keeps the view where the user left it
// and the bar in step with it; a notch of the wheel down shows later content; a visible
// but disabled scroll bar does not move for keys or the wheel.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "gui/controls/ComboBox.h"
#include "gui/controls/Edit.h"
#include "gui/controls/ListBox.h"
#include "gui/controls/ListControl.h"
#include "gui/controls/ScrollBar.h"
#include "gui/controls/Slider.h"
#include "gui/controls/TreeControl.h"
#include "tests/gui/controls/ControlTestSupport.h"

namespace {

constexpr std::int32_t kNotchDown = -1;
constexpr std::int32_t kNotchUp = 1;

// A control scrolled away from its start, as seen through the root.
struct Scrolled {
  GUI::Component* control;
  std::function<std::int32_t()> view;  // the first row, column or position shown
  Qor::Point wheelAt;                   // a root point over the control
  // For a view that the wheel does not scroll: the arrow button that moves it on.
  GUI::Component* arrow = nullptr;
};

class ScrollingControlsTest : public GUITest::ControlTest {
 protected:
  // Vertical, 20 by 240 at (100, 100): the slider part 200 long.
  Scrolled ScrollBar(std::int32_t min, std::int32_t max, std::int32_t position) {
    auto* bar = new GUI::GUIScrollBar(100, 100, 20, 240, 0, 0);
    root->Add(bar);
    bar->SetRange(min, max, 20);
    bar->SetPosition(position);
    return Scrolled{bar, [bar] { return bar->GetPosition(); }, Qor::Point{110, 150}};
  }
  Scrolled Slider(std::int32_t range, std::int32_t position) {
    auto* slider = new GUI::GUISlider(100, 100, 20, 200, 0, 0);
    root->Add(slider);
    slider->SetRange(range, 20);
    slider->SetPosition(position);
    return Scrolled{slider, [slider] { return slider->GetPosition(); }, Qor::Point{110, 150}};
  }
  // A multi-line field at (100, 100) of count lines of width characters, its caret on
  // the last line at column 0, focused.
  GUI::GUIEdit* Edit(int count, int width, std::uint32_t style = 0) {
    auto* edit = new GUI::GUIEdit(0, 0, 300, 0, GUI::EditMultiLine | style, 0);
    root->Add(edit);
    edit->SetPosition(100, 100);
    edit->SetSize(300, 200);
    edit->SetFont(&font);
    edit->SetEnabled(true);
    std::string text;
    for (int i = 0; i < count; ++i) text += (i > 0 ? "\n" : "") + std::string(static_cast<std::size_t>(width), 'x');
    edit->SetCaption(text);
    GUI::Component::Focus(edit);
    return edit;
  }
  Scrolled EditLines(int count, std::int32_t line) {
    GUI::GUIEdit* edit = Edit(count, 1);
    edit->VerticalBar()->SetPosition(line);
    return Scrolled{edit, [edit] { return edit->FirstVisibleLine(); }, Qor::Point{150, 150}};
  }
  Scrolled EditColumns(int width, std::int32_t column) {
    GUI::GUIEdit* edit = Edit(1, width);
    edit->HorizontalBar()->SetPosition(column);
    return Scrolled{edit, [edit] { return edit->FirstVisibleColumn(); }, Qor::Point{150, 150},
                    edit->HorizontalBar()->SecondButton()};
  }
  // 200 by 204 at (100, 100), rows 16 high.
  Scrolled ListBox(int count, std::int32_t top) {
    auto* list = new GUI::GUIListBox();
    root->Add(list);
    list->SetPosition(100, 100);
    list->SetSize(200, 204);
    for (int i = 0; i < count; ++i) list->AddItem("item" + std::to_string(i), i);
    list->GetScrollBar()->SetPosition(top);
    return Scrolled{list, [list] { return list->GetTop(); }, Qor::Point{150, 150}};
  }
  // 200 by 124 at (100, 100), rows 12 high; the last item has two collapsed children.
  Scrolled Tree(int count, std::int32_t top) {
    auto* tree = new GUI::GUITreeCtrl();
    root->Add(tree);
    tree->SetPosition(100, 100);
    tree->SetSize(200, 124);
    GUI::TreeItem* last = nullptr;
    for (int i = 0; i < count; ++i) last = tree->AddItem("item" + std::to_string(i), static_cast<std::uint32_t>(i));
    tree->InsertItem(last, "child0", 0);
    tree->InsertItem(last, "child1", 0);
    tree->Collapse(last);
    tree->GetScrollBar()->SetPosition(top);
    return Scrolled{tree, [tree] { return tree->ScrollPos(); }, Qor::Point{150, 150}};
  }
  // 300 by 204 at (100, 100), one column, header and rows 12 high.
  Scrolled ListControl(int count, std::int32_t top) {
    auto* list = new GUI::GUIListControl();
    root->Add(list);
    list->SetPosition(100, 100);
    list->SetSize(300, 204);
    list->AddColumn("Name", 100, 0);
    for (int i = 0; i < count; ++i) list->AddRow("r" + std::to_string(i), i);
    list->VerticalBar()->SetPosition(top);
    return Scrolled{list, [list] { return list->FirstVisible(); }, Qor::Point{150, 150}};
  }
  // 150 by 20 at (100, 100), five items, closed, the item selected.
  Scrolled ComboBox(std::int32_t selected) {
    auto* combo = new GUI::GUIComboBox();
    root->Add(combo);
    combo->SetPosition(100, 100);
    combo->SetSize(150, 20);
    combo->SetEnabled(true);
    for (int i = 0; i < 5; ++i) combo->AddItem("item" + std::to_string(i), i);
    combo->SelectItem(selected);
    return Scrolled{combo, [combo] { return combo->List()->GetSelection(); }, Qor::Point{110, 110}};
  }

  // A notch down over the control, or a click on its arrow.
  void MoveOn(const Scrolled& s) {
    if (s.arrow) {
      ClickOn(s.arrow);
    } else {
      Notch(s, kNotchDown);
    }
  }
  void Notch(const Scrolled& s, std::int32_t notch) {
    MouseAt(s.wheelAt.x, s.wheelAt.y);
    Wheel(s.wheelAt.x, s.wheelAt.y, notch);
  }
  void Press(std::uint16_t key) {
    GUI::ComponentEvent event;
    event.type = GUI::EventKeyDown;
    event.key = key;
    root->HandleEvent(&event);
  }
  void Type(const std::string& text) {
    for (char c : text) {
      GUI::ComponentEvent event;
      event.type = GUI::EventKeyChar;
      event.key = static_cast<std::uint8_t>(c);
      root->HandleEvent(&event);
    }
  }
  // A press and release of the left button over a component.
  void ClickOn(const GUI::Component* c) {
    Qor::Rect r;
    c->ScreenRect(&r);
    const std::int32_t x = (r.left + r.right) / 2;
    const std::int32_t y = (r.top + r.bottom) / 2;
    MouseAt(x, y);
    MouseAt(x, y, GUI::kLeftButton);
    MouseAt(x, y);
  }
  void Drop(GUI::Component* c) {
    root->Delete(c);
    root->FlushDeleted();
  }

  GUITest::FakeFont font{8, 16};
};

GUI::GUIScrollBar* BarOf(const Scrolled& s) { return dynamic_cast<GUI::GUIScrollBar*>(s.control); }

TEST_F(ScrollingControlsTest, SettingTheRangeAgainKeepsTheViewAndTheBarInStep) {
  struct Case {
    const char* name;
    std::function<Scrolled()> make;
    std::function<void(const Scrolled&)> again;
    std::int32_t start;
    std::int32_t kept;
    // After one notch down over the control (or a click on the arrow that moves the
    // view on): the view moves on from where it was kept.
    std::int32_t nudged;
  };
  const auto times = [](int n, const std::function<void()>& f) {
    for (int i = 0; i < n; ++i) f();
  };
  const Case cases[] = {
      {"scroll bar 0..1000, the same range five times", [this] { return ScrollBar(0, 1000, 500); },
       [&](const Scrolled& s) { times(5, [&] { BarOf(s)->SetRange(0, 1000, 20); }); }, 500, 500,
       503},
      {"reversed scroll bar 1000..0, the same range five times",
       [this] { return ScrollBar(1000, 0, 500); },
       [&](const Scrolled& s) { times(5, [&] { BarOf(s)->SetRange(1000, 0, 20); }); }, 500, 500,
       497},
      {"scroll bar, the range shrunk below the position", [this] { return ScrollBar(0, 1000, 500); },
       [](const Scrolled& s) { BarOf(s)->SetRange(0, 300, 20); }, 500, 300, 300},
      {"scroll bar, the visible area set five times", [this] { return ScrollBar(0, 1000, 500); },
       [&](const Scrolled& s) { times(5, [&] { BarOf(s)->SetVisibleArea(20); }); }, 500, 500, 503},
      {"scroll bar, resized five times", [this] { return ScrollBar(0, 1000, 500); },
       [&](const Scrolled& s) { times(5, [&] { BarOf(s)->SetSize(20, 240); }); }, 500, 500, 503},
      {"scroll bar, its style changed five times", [this] { return ScrollBar(0, 1000, 500); },
       [&](const Scrolled& s) { times(5, [&] { BarOf(s)->ModifyStyle(0, 0); }); }, 500, 500, 503},
      {"edit at line 500 of 1000, two characters typed", [this] { return EditLines(1000, 500); },
       [this](const Scrolled&) { Type("ab"); }, 500, 500, 503},
      {"edit at column 50, three characters typed", [this] { return EditColumns(100, 50); },
       [this](const Scrolled&) { Type("abc"); }, 50, 50, 51},
      {"list box of 400 at row 200, five items added", [this] { return ListBox(400, 200); },
       [&](const Scrolled& s) {
         times(5, [&] { dynamic_cast<GUI::GUIListBox*>(s.control)->AddItem("more", 0); });
       },
       200, 200, 203},
      {"tree of 300 at row 150, two items added", [this] { return Tree(300, 150); },
       [&](const Scrolled& s) {
         times(2, [&] { dynamic_cast<GUI::GUITreeCtrl*>(s.control)->AddItem("more", 0); });
       },
       150, 150, 153},
      {"tree of 300 at row 150, the last item expanded and collapsed",
       [this] { return Tree(300, 150); },
       [](const Scrolled& s) {
         auto* tree = dynamic_cast<GUI::GUITreeCtrl*>(s.control);
         GUI::TreeItem* last = tree->ItemByIndex(299);
         tree->Expand(last);
         tree->Collapse(last);
         tree->Expand(last);
       },
       150, 150, 153},
      {"list control of 500 at row 250, a row added", [this] { return ListControl(500, 250); },
       [](const Scrolled& s) { dynamic_cast<GUI::GUIListControl*>(s.control)->AddRow("more", 0); },
       250, 250, 253},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Scrolled s = c.make();
    ASSERT_EQ(s.view(), c.start);
    c.again(s);
    EXPECT_EQ(s.view(), c.kept);
    MoveOn(s);
    EXPECT_EQ(s.view(), c.nudged);
    Drop(s.control);
  }
}

// The input plug-in reports a wheel turned towards the user as a notch down (-1).
TEST_F(ScrollingControlsTest, ANotchDownShowsLaterContentAndANotchUpEarlier) {
  struct Case {
    const char* name;
    std::function<Scrolled()> make;
    std::int32_t start, down, up;
  };
  const Case cases[] = {
      {"slider", [this] { return Slider(100, 50); }, 50, 53, 50},
      {"slider at its end", [this] { return Slider(100, 100); }, 100, 100, 97},
      {"slider of a negative range", [this] { return Slider(-100, -50); }, -50, -53, -50},
      {"scroll bar", [this] { return ScrollBar(0, 100, 50); }, 50, 53, 50},
      {"scroll bar at its start", [this] { return ScrollBar(0, 100, 0); }, 0, 3, 0},
      {"reversed scroll bar", [this] { return ScrollBar(100, 0, 50); }, 50, 47, 50},
      {"multi-line edit", [this] { return EditLines(100, 10); }, 10, 13, 10},
      {"list box", [this] { return ListBox(100, 10); }, 10, 13, 10},
      {"tree", [this] { return Tree(100, 10); }, 10, 13, 10},
      {"list control", [this] { return ListControl(100, 10); }, 10, 13, 10},
      {"closed combo box", [this] { return ComboBox(2); }, 2, 3, 2},
      {"closed combo box at its last item", [this] { return ComboBox(4); }, 4, 4, 3},
      {"closed combo box at its first item", [this] { return ComboBox(0); }, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Scrolled s = c.make();
    ASSERT_EQ(s.view(), c.start);
    Notch(s, kNotchDown);
    EXPECT_EQ(s.view(), c.down);
    Notch(s, kNotchUp);
    EXPECT_EQ(s.view(), c.up);
    Drop(s.control);
  }
}

TEST_F(ScrollingControlsTest, AVisibleButDisabledScrollBarIgnoresKeysAndTheWheel) {
  struct Case {
    const char* name;
    bool enabled;
    std::uint16_t key;  // 0: a notch of the wheel down
    std::int32_t position;
  };
  const Case cases[] = {
      {"enabled, Down", true, GUI::KeyDown, 51},
      {"enabled, Page Down", true, GUI::KeyPageDown, 60},
      {"enabled, End", true, GUI::KeyEnd, 100},
      {"enabled, the wheel", true, 0, 53},
      {"disabled, Down", false, GUI::KeyDown, 50},
      {"disabled, keypad Up", false, GUI::KeyPadUp, 50},
      {"disabled, Page Down", false, GUI::KeyPageDown, 50},
      {"disabled, Home", false, GUI::KeyHome, 50},
      {"disabled, End", false, GUI::KeyEnd, 50},
      {"disabled, the wheel", false, 0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Scrolled s = ScrollBar(0, 100, 50);
    GUI::Component::Focus(s.control);
    ASSERT_EQ(root->GetFocus(), s.control);
    s.control->SetEnabled(c.enabled);
    ASSERT_TRUE(s.control->IsVisible());
    if (c.key == 0) {
      Notch(s, kNotchDown);
    } else {
      Press(c.key);
    }
    EXPECT_EQ(s.view(), c.position);
    Drop(s.control);
  }
}

}  // namespace
