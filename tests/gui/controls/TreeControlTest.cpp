// Tree control: items and counts, key navigation, clicks, boxes and double clicks,
// scrolling, clearing and collapsing around the selection and the top row, item heights
// from descriptions, drawing, arrow skins, deep copies and what it reports.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/data/XMLElement.h"
#include "gui/controls/Button.h"
#include "gui/controls/ScrollBar.h"
#include "gui/controls/TreeControl.h"
#include "gui/factory/GUIClasses.h"
#include "tests/gui/TestClickClock.h"
#include "tests/gui/controls/ControlTestSupport.h"

namespace {

using GUI::GUITreeCtrl;
using GUI::TreeItem;

// Fixture that puts trees at the root's origin and drives them with mouse points, direct key
// events and a clock set by the test. Two kinds of index run through the tests: SelectIndex,
// ItemByIndex and ScrollPos count visible rows, so they shift when an item is expanded or
// collapsed, while SetItemTextAt and SetItemDataAt count the items in pre-order, hidden ones
// included.
class TreeControlTest : public GUITest::ControlTest {
 protected:
  // Moved by hand in the mouse test, so whether two presses make a double click does not depend on
  // how fast the test runs.
  GUITest::TestClickClock clock;


  // At the root's (0, 0); the sunken edge leaves a client area of 100 by height.
  GUITreeCtrl* MakeTree(std::int32_t height = 120) {
    auto* tree = new GUITreeCtrl();
    root->Add(tree);
    // The sunken edge takes 2 pixels on each side, hence the 4 added. With rows of 12 the default
    // height shows 120 / 12 = 10 rows.
    tree->SetSize(104, height + 4);
    return tree;
  }
  // A (A1, A2), B, C (C1); data 1 to 6 in that order.
  GUITreeCtrl* MakeSmallTree() {
    GUITreeCtrl* tree = MakeTree();
    TreeItem* a = tree->AddItem("A", 1);
    tree->InsertItem(a, "A1", 2);
    tree->InsertItem(a, "A2", 3);
    tree->AddItem("B", 4);
    TreeItem* c = tree->AddItem("C", 5);
    tree->InsertItem(c, "C1", 6);
    return tree;
  }
  GUITreeCtrl* MakeFlatTree(int count) {
    GUITreeCtrl* tree = MakeTree();
    for (int i = 0; i < count; ++i) tree->AddItem("item" + std::to_string(i), static_cast<std::uint32_t>(100 + i));
    return tree;
  }
  // Hands the key straight to the component, without the root or the focus, so that the return
  // value tells whether the tree itself used the key.
  static bool SendKey(GUI::Component* c, std::uint16_t key) {
    GUI::ComponentEvent event;
    event.type = GUI::EventKeyDown;
    event.key = key;
    return c->HandleEvent(&event);
  }
  // The mouse at a client point of a tree made by MakeTree.
  void MouseAtClient(std::int32_t x, std::int32_t y, std::int32_t buttons = 0) { MouseAt(x + 2, y + 2, buttons); }
  // Keeps the tree's own events between selection and enter, in order. The values compared below
  // are 0x8000 selection, 0x8001 double click, 0x8002 expanded, 0x8003 collapsed and 0x8004 enter.
  std::vector<std::int32_t> TreeOutputs(const GUI::Component* tree) const {
    return Outputs(tree, GUI::OutputTreeSelection, GUI::OutputTreeEnter);
  }
  // Gives "-" for no item, so a missing selection or hover can be written in the step tables.
  static std::string Text(const TreeItem* item) { return item ? item->text : std::string("-"); }
  // Looks for a whole draw call, so position, size and colour must match to the character.
  static bool Drawn(const GUITest::FakeRenderer& renderer, const std::string& call) {
    const std::vector<std::string> draws = renderer.Draws();
    return std::find(draws.begin(), draws.end(), call) != draws.end();
  }
};

// The scroll bar part exists from the start but has width 0 and no range, so callers may use
// GetScrollBar before there are items.
TEST_F(TreeControlTest, ANewTreeHasNoScrollBarAndNoSelection) {
  GUITreeCtrl plain;
  EXPECT_EQ(plain.GetClassName(), std::string("TreeCtrl"));
  EXPECT_EQ(plain.Style(), GUI::kDefaultTreeStyle);
  EXPECT_TRUE(plain.HasFlag(GUI::FlagTabStop));
  EXPECT_EQ(plain.Edge(), static_cast<std::uint32_t>(GUI::EdgeSunken));
  EXPECT_EQ(plain.Width(), 20);
  EXPECT_EQ(plain.SelectedIndex(), -1);
  EXPECT_EQ(plain.ItemCount(), 0);
  ASSERT_NE(plain.GetScrollBar(), nullptr);
  EXPECT_EQ(plain.GetScrollBar()->Width(), 0);
  EXPECT_TRUE(plain.GetScrollBar()->HasFlag(GUI::FlagCompositePart));
  EXPECT_EQ(plain.GetScrollBar()->Max(), 0);
}

TEST_F(TreeControlTest, ItemsCountAndExpandingShowsChildren) {
  GUITreeCtrl* tree = MakeTree();
  TreeItem* first = tree->AddItem("first", 7);
  TreeItem* second = tree->AddItem("second", 8);
  TreeItem* child = tree->InsertItem(first, "child", 9);
  EXPECT_EQ(tree->ItemCount(), 3);
  // The child is counted by ItemCount but not here, since its parent is still collapsed.
  EXPECT_EQ(tree->VisibleCount(), 2);
  EXPECT_TRUE(tree->IsCollapsed(first));
  EXPECT_FALSE(tree->IsVisible(child));
  EXPECT_EQ(tree->FirstVisible(), first);
  tree->Expand(first);
  EXPECT_EQ(tree->VisibleCount(), 3);
  const GUI::OutputEvent* expanded = outputs.Find(GUI::OutputTreeExpanded, tree);
  ASSERT_NE(expanded, nullptr);
  EXPECT_EQ(expanded->p1, reinterpret_cast<std::intptr_t>(first));
  EXPECT_EQ(expanded->p2, 7);
  tree->Collapse(first);
  const GUI::OutputEvent* collapsed = outputs.Find(GUI::OutputTreeCollapsed, tree);
  ASSERT_NE(collapsed, nullptr);
  EXPECT_EQ(collapsed->p2, 7);
  // Items without children neither expand nor report.
  tree->Expand(second);
  EXPECT_EQ(outputs.Count(GUI::OutputTreeExpanded, tree), 1);

  // Walks: full pre-order ignores collapsing, visible order does not.
  EXPECT_EQ(tree->NextItem(first), child);
  EXPECT_EQ(tree->NextVisible(first), second);
  EXPECT_EQ(tree->PrevVisible(second), first);
  // From a hidden item the walk goes back to the nearest item that is on show, here its collapsed
  // parent.
  EXPECT_EQ(tree->PrevVisible(child), first);
  EXPECT_EQ(tree->PrevVisible(first), nullptr);
  // Counts visible rows: with the first item collapsed, row 1 is the second item and not the
  // child.
  EXPECT_EQ(tree->ItemByIndex(1), second);
  EXPECT_EQ(tree->ItemByIndex(3), nullptr);
  EXPECT_EQ(tree->FindItemByText("child"), child);
  EXPECT_EQ(tree->FindItemByText("none"), nullptr);
  EXPECT_EQ(tree->ChildCount(first), 1);
  EXPECT_EQ(tree->LastAtSameDepth(second), second);
  tree->SetItemTextAt(1, "renamed");  // pre-order: the child
  // Index 2 in pre-order is the second item, after the first and its hidden child, although its
  // visible row is 1.
  tree->SetItemDataAt(2, 42);
  EXPECT_EQ(tree->GetItemText(child), "renamed");
  EXPECT_EQ(tree->GetItemData(second), 42u);

  // Null items give the neutral answers.
  EXPECT_EQ(tree->ChildCount(nullptr), 0);
  EXPECT_EQ(tree->GetItemText(nullptr), "");
  EXPECT_EQ(tree->GetItemData(nullptr), 0u);
  EXPECT_TRUE(tree->IsVisible(nullptr));
  EXPECT_FALSE(tree->IsCollapsed(nullptr));
  EXPECT_EQ(tree->LastAtSameDepth(nullptr), nullptr);
  tree->SetItemData(nullptr, 1);
  tree->SelectItem(nullptr);
  tree->Toggle(nullptr);
  EXPECT_EQ(tree->SelectedIndex(), -1);
}

// An item pointer does not say which tree it belongs to, so the tree has to check. Inserting under
// a foreign item gives null, selecting or expanding it does nothing, and both counts stay as they
// were.
TEST_F(TreeControlTest, ItemsOfAnotherTreeAreRefused) {
  GUITreeCtrl* tree = MakeSmallTree();
  GUITreeCtrl* other = MakeTree();
  TreeItem* foreign = other->AddItem("foreign", 1);
  EXPECT_EQ(tree->InsertItem(foreign, "x", 2), nullptr);
  tree->SelectItem(foreign);
  tree->Expand(foreign);
  EXPECT_EQ(tree->GetSelected(), nullptr);
  EXPECT_EQ(tree->ItemCount(), 6);
  EXPECT_EQ(other->ItemCount(), 1);
}

// The steps run in order on one tree, and each starts from the selection and the expanded items
// left by the one before; adding or moving a step changes what the later ones must expect.
TEST_F(TreeControlTest, KeysNavigate) {
  struct Step {
    std::uint16_t key;
    bool handled;
    const char* selected;
    std::vector<std::int32_t> outputs;
  };
  // A key that cannot move the selection is reported as not handled, such as Up at the top, while
  // Right on a leaf is handled without any output. At Page Down, A is collapsed and C expanded, so
  // the rows are A, B, C, C1 and the target is held at index 3, C1.
  const std::vector<Step> steps = {
      {208, true, "A", {0x8000}},   // Down from no selection
      {205, true, "A", {0x8002}},   // Right expands a collapsed item
      {77, true, "A1", {0x8000}},   // Right again selects the first child
      {203, true, "A", {0x8000}},   // Left on a child selects the parent
      {75, true, "A", {0x8003}},    // Left on an expanded item collapses it
      {200, false, "A", {}},        // Up at the top
      {207, true, "C", {0x8000}},   // End
      {79, false, "C", {}},         // End at the end
      {208, false, "C", {}},        // Down on the last visible item
      {205, true, "C", {0x8002}},
      {80, true, "C1", {0x8000}},
      {203, true, "C", {0x8000}},   // Left on a leaf selects the parent
      {199, true, "A", {0x8000}},   // Home
      {71, false, "A", {}},         // Home at the top
      {209, true, "C1", {0x8000}},  // Page Down: min(0 + 4, 3)
      {201, true, "A", {0x8000}},   // Page Up
      {28, true, "A", {0x8004}},    // Enter
      {208, true, "B", {0x8000}},
      {205, true, "B", {}},         // Right on a leaf
      {72, true, "A", {0x8000}},    // Up
      {30, false, "A", {}},         // another key
  };
  GUITreeCtrl* tree = MakeSmallTree();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE(testing::Message() << "step " << i << " key " << s.key);
    // Leaves only the outputs of this step to compare.
    outputs.events.clear();
    EXPECT_EQ(SendKey(tree, s.key), s.handled);
    EXPECT_EQ(Text(tree->GetSelected()), s.selected);
    EXPECT_EQ(TreeOutputs(tree), s.outputs);
  }
}

// With nothing to select, Down must be passed on as not handled and must not report a selection.
TEST_F(TreeControlTest, KeysNeedItems) {
  GUITreeCtrl* tree = MakeTree();
  EXPECT_FALSE(SendKey(tree, 208));
  EXPECT_TRUE(TreeOutputs(tree).empty());
}

// For a selection p1 is the visible row and p2 the item's data, here 2 and 5 for C. Clearing sends
// -1 and 0, so a listener can tell it from selecting row 0.
TEST_F(TreeControlTest, WhatTheOutputsCarry) {
  GUITreeCtrl* tree = MakeSmallTree();
  tree->SelectIndex(2);  // C
  const GUI::OutputEvent* selection = outputs.Find(GUI::OutputTreeSelection, tree);
  ASSERT_NE(selection, nullptr);
  EXPECT_EQ(selection->p1, 2);
  EXPECT_EQ(selection->p2, 5);
  SendKey(tree, 156);  // keypad Enter
  const GUI::OutputEvent* enter = outputs.Find(GUI::OutputTreeEnter, tree);
  ASSERT_NE(enter, nullptr);
  EXPECT_EQ(enter->p1, 2);
  // Selecting the selected item again reports nothing; -1 clears and reports.
  outputs.events.clear();
  tree->SelectIndex(2);
  // Only rows 0 to 2 exist, so this index is ignored, unlike -1, which is a request to clear.
  tree->SelectIndex(9);
  EXPECT_TRUE(TreeOutputs(tree).empty());
  tree->SelectIndex(-1);
  ASSERT_EQ(TreeOutputs(tree), (std::vector<std::int32_t>{0x8000}));
  EXPECT_EQ(outputs.events.back().p1, -1);
  EXPECT_EQ(outputs.events.back().p2, 0);
  EXPECT_EQ(tree->GetSelected(), nullptr);
}

// Selecting happens on the press, not on the release. The second press comes 50 + 100 = 150 after
// the first and counts as a double click, which expands A before it reports; the one 1000 later
// does not. Moving with the button held is no new press.
TEST_F(TreeControlTest, MouseSelectsTogglesAndDoubleClicks) {
  struct Step {
    const char* what;
    std::int32_t x, y, buttons;
    std::uint64_t advance;
    const char* hovered;
    const char* selected;
    std::vector<std::int32_t> outputs;
  };
  // Rows of 12; depth 0 text from x 12, the box column before it.
  const std::vector<Step> steps = {
      {"hover A", 22, 4, 0, 0, "A", "-", {}},
      {"press on A", 22, 4, 1, 0, "A", "A", {0x8000}},
      {"held: not armed", 22, 5, 1, 50, "A", "A", {}},
      {"release", 22, 5, 0, 0, "A", "A", {}},
      {"second press in time", 22, 5, 1, 100, "A", "A", {0x8002, 0x8001}},
      {"release", 22, 5, 0, 0, "A", "A", {}},
      {"press too late", 22, 5, 1, 1000, "A", "A", {}},
      {"release", 22, 5, 0, 0, "A", "A", {}},
      {"box of C (row 4)", 5, 53, 1, 0, "A", "A", {0x8002}},
      {"release below the items", 30, 110, 0, 0, "-", "A", {}},
      {"press on A1", 30, 17, 1, 0, "A1", "A1", {0x8000}},
  };
  // Expanding A by the double click brings A1 and A2 on show, which puts C at row 4, y 48 to 59.
  // The press at x 5 lies in the box column: it expands C and leaves hover and selection alone.
  GUITreeCtrl* tree = MakeSmallTree();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    outputs.events.clear();
    // Time moves on before the mouse event, so advance is the gap since the previous step.
    clock.Advance(s.advance);
    MouseAtClient(s.x, s.y, s.buttons);
    EXPECT_EQ(Text(tree->Hovered()), s.hovered);
    EXPECT_EQ(Text(tree->GetSelected()), s.selected);
    EXPECT_EQ(TreeOutputs(tree), s.outputs);
  }
  EXPECT_FALSE(tree->IsCollapsed(tree->FindItemByText("C")));
  const GUI::ComponentEvent leave = GUITest::Mouse(GUI::EventMouseLeft, 0, 0);
  EXPECT_TRUE(tree->HandleEvent(&leave));
  EXPECT_EQ(tree->Hovered(), nullptr);
}

// Removing the style bit takes selecting away from the mouse but keeps the hover, which is set by
// moving alone.
TEST_F(TreeControlTest, WithoutTheMouseStyleClicksOnlyHover) {
  GUITreeCtrl* tree = MakeSmallTree();
  tree->ModifyStyle(0, GUI::TreeMouseSelects);
  MouseAtClient(22, 4);
  MouseAtClient(22, 4, 1);
  EXPECT_EQ(Text(tree->Hovered()), "A");
  EXPECT_EQ(tree->GetSelected(), nullptr);
}

TEST_F(TreeControlTest, TheLeftButtonGoingUpFreesTheMouse) {
  GUITreeCtrl* tree = MakeSmallTree();
  // The capture is set by the test itself, so the release has to free it whichever way the tree
  // came to hold the mouse.
  root->SetCapture(tree);
  MouseAt(20, 20, 1);
  MouseAt(20, 20, 0);
  EXPECT_EQ(root->GetCapture(), nullptr);
}

// The range is the count of rows that do not fit, 30 - 10 = 20, and the bar takes 20 of the 100
// pixels, leaving a view of 80.
TEST_F(TreeControlTest, ScrollingFollowsTheSelectionAndTheScrollBar) {
  GUITreeCtrl* tree = MakeFlatTree(30);
  EXPECT_EQ(tree->PageSize(), 10);
  EXPECT_EQ(tree->GetScrollBar()->Max(), 20);
  EXPECT_EQ(tree->GetScrollBar()->Width(), 20);
  Qor::Rect view;
  tree->GetViewRect(&view);
  EXPECT_EQ(view, (Qor::Rect{0, 0, 80, 120}));
  // The view moves just far enough to show the row: going down it becomes the last one, 15 - 10 +
  // 1 = 6 at the top, and its rectangle starts at (15 - 6) * 12 = 108. Going back up to row 2
  // makes that the top row.
  tree->SelectIndex(15);
  EXPECT_EQ(tree->ScrollPos(), 6);
  EXPECT_EQ(Text(tree->FirstVisible()), "item6");
  Qor::Rect rect;
  ASSERT_TRUE(tree->GetItemRect(tree->GetSelected(), &rect));
  EXPECT_EQ(rect, (Qor::Rect{12, 108, 80, 120}));
  EXPECT_FALSE(tree->GetItemRect(tree->ItemByIndex(5), &rect));   // above the top row
  EXPECT_FALSE(tree->GetItemRect(tree->ItemByIndex(16), &rect));  // below the view
  tree->SelectIndex(2);
  EXPECT_EQ(tree->ScrollPos(), 2);
  // The scroll bar moves the top row.
  tree->GetScrollBar()->SetPosition(12);
  EXPECT_EQ(tree->ScrollPos(), 12);
  EXPECT_EQ(Text(tree->FirstVisible()), "item12");
  // A notch down over the items scrolls the bar on by its step.
  MouseAtClient(30, 30);
  Wheel(32, 32, -1);
  EXPECT_EQ(tree->ScrollPos(), 12 + tree->GetScrollBar()->GetWheelStep());
  EXPECT_EQ(tree->FirstVisible(), tree->ItemByIndex(tree->ScrollPos()));
}

// A page is 10 - 1 = 9 rows, so one row is carried over: item9, the last one shown before the
// first click, is the top one after it. Paging with the bar selects nothing.
TEST_F(TreeControlTest, AClickOnTheBarsTrackPagesByOneRowLessThanShown) {
  GUITreeCtrl* tree = MakeFlatTree(40);  // 10 rows shown; the bar at client x 80, 120 high
  ASSERT_EQ(tree->PageSize(), 10);
  GUI::GUISlider* slider = tree->GetScrollBar()->GetSlider();
  // The mouse comes over the bar, then presses and lets go.
  auto clickBar = [&](std::int32_t y) {
    MouseAtClient(90, y);
    MouseAtClient(90, y, GUI::kLeftButton);
    MouseAtClient(90, y);
  };
  EXPECT_EQ(slider->PageStep(), 9);
  // Below the thumb, above the lower arrow: a page down.
  const std::int32_t below = slider->Y() + slider->Height() - 4;
  clickBar(below);
  EXPECT_EQ(tree->GetScrollBar()->GetPosition(), 9);
  EXPECT_EQ(tree->ScrollPos(), 9);
  EXPECT_EQ(Text(tree->FirstVisible()), "item9");
  clickBar(below);
  EXPECT_EQ(tree->ScrollPos(), 18);
  // Above the thumb, below the upper arrow: a page up.
  clickBar(slider->Y() + 4);
  EXPECT_EQ(tree->ScrollPos(), 9);
  EXPECT_EQ(tree->GetSelected(), nullptr);
  // The step follows the rows shown, and is never below one.
  tree->SetSize(104, 4 * 12 + 4);
  EXPECT_EQ(slider->PageStep(), 3);
  // One row shown would give a step of 1 - 1 = 0, and clicks on the track would do nothing; it is
  // held at 1.
  tree->SetSize(104, 12 + 4);
  EXPECT_EQ(slider->PageStep(), 1);
}

// Clear must drop the selection, the hover and the top row along with the items, since they refer
// to items that are gone. Selecting row 25 and hovering first makes sure there is something of
// each kind to drop.
TEST_F(TreeControlTest, ClearStartsSelectionAndScrollingAfresh) {
  GUITreeCtrl* tree = MakeFlatTree(30);
  tree->SelectIndex(25);
  MouseAtClient(30, 30);
  ASSERT_NE(tree->Hovered(), nullptr);
  ASSERT_GT(tree->ScrollPos(), 0);
  tree->Clear();
  EXPECT_EQ(tree->ItemCount(), 0);
  EXPECT_EQ(tree->GetSelected(), nullptr);
  EXPECT_EQ(tree->Hovered(), nullptr);
  EXPECT_EQ(tree->FirstVisible(), nullptr);
  EXPECT_EQ(tree->SelectedIndex(), -1);
  EXPECT_EQ(tree->ScrollPos(), 0);
  EXPECT_EQ(tree->GetScrollBar()->GetPosition(), 0);
  // Down selects the first new item, not one at the old index.
  tree->AddItem("new", 1);
  EXPECT_EQ(Text(tree->FirstVisible()), "new");
  outputs.events.clear();
  EXPECT_TRUE(SendKey(tree, 208));
  EXPECT_EQ(Text(tree->GetSelected()), "new");
  EXPECT_EQ(outputs.Find(GUI::OutputTreeSelection, tree)->p1, 0);
}

// Neither A2, which is selected, nor A1, under the mouse, is on show after the collapse. The
// selection goes up to A and is reported after the collapse itself, while the hover is just
// dropped.
TEST_F(TreeControlTest, CollapsingAnAncestorMovesTheSelectionToIt) {
  GUITreeCtrl* tree = MakeSmallTree();
  TreeItem* a = tree->FindItemByText("A");
  tree->Expand(a);
  tree->SelectItem(tree->FindItemByText("A2"));
  MouseAtClient(30, 17);  // hover A1
  ASSERT_EQ(tree->SelectedIndex(), 2);
  outputs.events.clear();
  tree->Collapse(a);
  EXPECT_EQ(tree->GetSelected(), a);
  EXPECT_EQ(tree->SelectedIndex(), 0);
  EXPECT_EQ(tree->Hovered(), nullptr);
  EXPECT_EQ(TreeOutputs(tree), (std::vector<std::int32_t>{0x8003, 0x8000}));
  // The keys go on from there.
  SendKey(tree, 208);
  EXPECT_EQ(Text(tree->GetSelected()), "B");
}

// Expanded, the tree has 1 + 20 + 20 = 41 rows: row 25 is after4 and row 5 is child4. Collapsing
// hides the top row itself and lowers the scroll range from 31 to 11.
TEST_F(TreeControlTest, CollapsingAnAncestorOfTheTopRowKeepsTheViewConsistent) {
  GUITreeCtrl* tree = MakeTree();
  TreeItem* parent = tree->AddItem("parent", 0);
  for (int i = 0; i < 20; ++i) tree->InsertItem(parent, "child" + std::to_string(i), 0);
  for (int i = 0; i < 20; ++i) tree->AddItem("after" + std::to_string(i), 0);
  tree->Expand(parent);
  tree->GetScrollBar()->SetPosition(25);
  ASSERT_EQ(Text(tree->FirstVisible()), "after4");
  tree->GetScrollBar()->SetPosition(5);
  ASSERT_EQ(Text(tree->FirstVisible()), "child4");
  tree->Collapse(parent);
  EXPECT_EQ(tree->VisibleCount(), 21);
  // These checks do not fix which row ends up on top, only that top item, scroll position and bar
  // agree: the top item is visible, is the row at the scroll position and is drawn at y 0.
  EXPECT_TRUE(tree->IsVisible(tree->FirstVisible()));
  EXPECT_EQ(tree->FirstVisible(), tree->ItemByIndex(tree->ScrollPos()));
  EXPECT_LE(tree->ScrollPos(), tree->GetScrollBar()->Max());
  Qor::Rect rect;
  ASSERT_TRUE(tree->GetItemRect(tree->FirstVisible(), &rect));
  EXPECT_EQ(rect.top, 0);
}

TEST_F(TreeControlTest, ItemHeightsAndFontsNeverDivideByZero) {
  Korvo::CCloneFactory states;
  // Registration comes first, because CreateComponent finds the class by its name. A tree made
  // this way is named "TreeControl", one made with its constructor "TreeCtrl".
  GUI::RegisterClasses(*root, states);
  GUI::Component* made = GUI::CreateComponent(*root, "TreeControl");
  auto* tree = dynamic_cast<GUITreeCtrl*>(made);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->GetClassName(), std::string("TreeControl"));
  root->Add(tree);
  Qor::Strings::XMLElement element("TreeControl");
  element.SetAttribute("Width", "60");
  element.SetAttribute("Height", "60");
  element.SetAttribute("Style", "15");
  // Rows shown are the height divided by the item height, so 0 from a description and a negative
  // value from a caller are both raised to 4.
  element.SetAttribute("ItemHeight", "0");
  ASSERT_TRUE(tree->ParseXML(&element, nullptr));
  EXPECT_EQ(tree->ItemHeight(), 4);
  EXPECT_EQ(tree->Style(), 15u);
  tree->SetItemHeight(-7);
  EXPECT_EQ(tree->ItemHeight(), 4);
  tree->SetItemHeight(20);
  Qor::Strings::XMLElement saved;
  tree->SaveXML(&saved);
  EXPECT_EQ(saved.GetAttribute("ItemHeight"), "20");
  // A font of height 0 is the other possible zero divisor; the tree is given items and displayed
  // with it to run the layout and drawing code.
  GUITest::FakeFont flat(8, 0);
  tree->SetFont(&flat);
  for (int i = 0; i < 5; ++i) tree->AddItem("x", 0);
  root->Display();
  // No room at all.
  tree->SetSize(0, 0);
  // Page Down with a page size of 0, on a tree that still holds items.
  SendKey(tree, 209);
  root->Display();
  EXPECT_EQ(tree->PageSize(), 0);
}

// Rows are 12 high from the client corner (2, 2). With A expanded the rows are A, A1, A2, B, C, so
// B is drawn at y 2 + 3 * 12 = 38 and C at 50. They fit, so no scroll bar narrows the highlights,
// which run to x 102.
TEST_F(TreeControlTest, DrawsBoxesTextsAndHighlights) {
  GUITest::FakeFont font(8, 10);
  GUITreeCtrl* tree = MakeSmallTree();
  tree->SetFont(&font);
  tree->Expand(tree->FindItemByText("A"));
  tree->SelectIndex(3);  // B
  MouseAtClient(30, 17);  // hover A1
  renderer.Clear();
  root->Display();
  // The palette colour is forced to full alpha before it is compared, as the recorded calls print
  // it opaque.
  const std::uint32_t ink = root->GetColours()[8] | 0xFF000000u;
  char expected[64];
  // A, expanded, at row 0: a box and one line; the draw origin is the client corner (2, 2).
  std::snprintf(expected, sizeof expected, "Rect 4,4,8,8 %08X", ink);
  EXPECT_TRUE(Drawn(renderer, expected));
  std::snprintf(expected, sizeof expected, "Line 6,8-10,8 %08X", ink);
  EXPECT_TRUE(Drawn(renderer, expected));
  // C, collapsed, at row 4: the cross.
  std::snprintf(expected, sizeof expected, "Line 8,54-8,58 %08X", ink);
  EXPECT_TRUE(Drawn(renderer, expected));
  // This would be the upright stroke of a cross in A's box, the one of C moved up by 48. It must
  // be missing, because A is expanded and shows only the level line.
  std::snprintf(expected, sizeof expected, "Line 8,6-8,10 %08X", ink);
  EXPECT_FALSE(Drawn(renderer, expected));
  // The five visible rows; C1 lies inside the collapsed C.
  for (const char* name : {"'A'", "'A1'", "'A2'", "'B'", "'C'", "'C1'"}) {
    int texts = 0;
    for (const std::string& d : renderer.Draws())
      if (d.rfind("Text", 0) == 0 && d.find(name) != std::string::npos) ++texts;
    EXPECT_EQ(texts, std::string(name) == "'C1'" ? 0 : 1) << name;
  }
  // The highlight starts where the text does, 12 pixels further in per level: x 14 for B at depth
  // 0 and x 26 for A1 at depth 1, hence the widths 88 and 76.
  EXPECT_TRUE(Drawn(renderer, "Quad 14,38,88,12 80FFFFFF"));  // B selected
  EXPECT_TRUE(Drawn(renderer, "Quad 26,14,76,12 803030A0"));  // A1 hovered

  // Skinned boxes and icons.
  GUITest::FakeTexture texture(64, 64);
  tree->SetCustomSection(GUI::SectionToggleMinus, GUITest::SectionOf(&texture, 9, 9));
  tree->SetCustomSection(GUI::SectionTogglePlus, GUITest::SectionOf(&texture, 7, 7));
  tree->ModifyStyle(GUI::TreeIcons, 0);
  const std::int32_t icon = tree->AddImage(GUITest::SectionOf(&texture, 5, 5));
  tree->SetItemImage(tree->FindItemByText("B"), icon);
  // An index without a picture draws no icon instead of falling back to icon 0, which leaves 5 - 1
  // = 4 icons.
  tree->SetItemImage(tree->FindItemByText("A2"), 3);  // no such icon
  renderer.Clear();
  root->Display();
  int boxes = 0;
  int icons = 0;
  for (const std::string& d : renderer.Draws()) {
    // Different sizes tell the pictures apart: the minus of 9 must be at A's row and the plus of 7
    // at C's, 48 lower.
    if (d.rfind("Section 2,2 9x9", 0) == 0 || d.rfind("Section 2,50 7x7", 0) == 0) ++boxes;
    if (d.rfind("Section", 0) == 0 && d.find(" 5x5 ") != std::string::npos) ++icons;
  }
  EXPECT_EQ(boxes, 2);
  EXPECT_EQ(icons, 4);  // every visible item but A2 shows icon 0
  EXPECT_TRUE(Drawn(renderer, "Section 14,38 5x5 draw -1,-1,-1 FFFFFFFF"));
}

// The tree does not draw the arrows itself; it passes their sections on to the buttons of its bar.
// The skinned button also loses its sunken or raised edge.
TEST_F(TreeControlTest, ArrowSkinsGoToTheScrollBarButtons) {
  GUITreeCtrl* tree = MakeFlatTree(30);
  GUITest::FakeTexture texture(64, 64);
  tree->SetCustomSection(GUI::SectionArrowDownPushed, GUITest::SectionOf(&texture, 16, 16));
  GUI::GUIButton* down = tree->GetScrollBar()->SecondButton();
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->GetCustomSection(GUI::SectionButtonPushed).width, 16);
  EXPECT_NE(down->Style() & 0x80000000u, 0u);
  EXPECT_EQ(down->Edge() & (GUI::EdgeSunken | GUI::EdgeRaised), 0u);
  // An empty section takes the skin off again, and the first button, which was not named, has none
  // either.
  tree->SetCustomSection(GUI::SectionArrowDownPushed, Korvo::SectionData{});
  EXPECT_EQ(down->GetCustomSection(GUI::SectionButtonPushed).texture, nullptr);
  EXPECT_EQ(tree->GetScrollBar()->FirstButton()->GetCustomSection(GUI::SectionButtonPushed).texture, nullptr);
}

TEST_F(TreeControlTest, CopiesAreDeepAndIndependent) {
  GUITreeCtrl* tree = MakeFlatTree(3);
  TreeItem* first = tree->FirstItem();
  tree->InsertItem(first, "child", 11);
  tree->Expand(first);
  GUITest::FakeTexture texture(64, 64);
  tree->SetItemImage(first, tree->AddImage(GUITest::SectionOf(&texture, 5, 5)));
  // The rows are item0, child, item1, item2, so this selects item1. Together with the hover on the
  // next line it gives the source state that the copy must not take over.
  tree->SelectIndex(2);
  MouseAtClient(30, 4);
  std::unique_ptr<GUITreeCtrl> copy(static_cast<GUITreeCtrl*>(tree->Clone()));
  // The copy is named "TreeControl" although its source was made with the constructor.
  EXPECT_EQ(copy->GetClassName(), std::string("TreeControl"));
  int topLevel = 0;
  for (TreeItem* i = copy->FirstItem(); i; i = copy->NextSibling(i)) ++topLevel;
  EXPECT_EQ(topLevel, 3);
  EXPECT_EQ(copy->ItemCount(), 4);
  EXPECT_EQ(copy->ImageCount(), 1);
  TreeItem* copied = copy->FirstItem();
  EXPECT_NE(copied, first);
  EXPECT_FALSE(copy->IsCollapsed(copied));
  // The item keeps its image index, which holds in the copy because the image list was copied too.
  EXPECT_EQ(copied->image, first->image);
  EXPECT_EQ(copy->GetItemData(copy->FirstChild(copied)), 11u);
  // Selection and hover point at items of the source, so the copy starts without them; its top row
  // is its own first item.
  EXPECT_EQ(copy->GetSelected(), nullptr);
  EXPECT_EQ(copy->Hovered(), nullptr);
  EXPECT_EQ(copy->SelectedIndex(), -1);
  EXPECT_EQ(copy->FirstVisible(), copied);
  ASSERT_NE(copy->GetScrollBar(), nullptr);
  EXPECT_NE(copy->GetScrollBar(), tree->GetScrollBar());
  EXPECT_EQ(copy->GetScrollBar()->ParentComponent(), copy.get());
  EXPECT_EQ(copy->ItemHeight(), tree->ItemHeight());
  // Changing either leaves the other alone.
  tree->SetItemTextAt(0, "changed");
  // Removes the source's items. The text read next comes from the copy, and would be neither
  // "item0" nor readable if the two shared items.
  tree->Clear();
  EXPECT_EQ(copy->GetItemText(copied), "item0");
  copy->Collapse(copied);
  EXPECT_EQ(copy->VisibleCount(), 3);
}

}  // namespace
