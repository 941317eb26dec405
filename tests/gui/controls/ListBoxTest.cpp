// List box and image list: layout and scroll range, key navigation, mouse selection and
// double click, hover, removal keeping selection and hover right, the image list's
// columns, own section copies, drags and descriptions.

#include <gtest/gtest.h>

#include <string>

#include "base/data/XMLElement.h"
#include "gui/components/Label.h"
#include "gui/controls/ListBox.h"
#include "gui/controls/ScrollBar.h"
#include "gui/factory/GUIClasses.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/RootFixture.h"
#include "tests/gui/TestClickClock.h"

namespace {

using GUI::GUIImageList;
using GUI::GUIListBox;

// Works through two input paths: Send calls the list's handler directly, while tests that need the
// root's own mouse handling pass events to root. Reports from the list end up in log.
class ListBoxTest : public GUITest::RootTest {
 protected:
  // Double clicks depend on the time between presses, so the tests move this clock by hand instead
  // of waiting.
  GUITest::TestClickClock clock;

  // A list 104 by 104 (client 100 by 100 inside the sunken edge) with count items.
  GUIListBox* MakeList(int count, std::int32_t height = 104) {
    // Item i carries the data 100 + i, which lets a test tell an item's position from its identity
    // after removals. The log is attached after the items are in, so it records only what the test
    // itself causes.
    auto* list = new GUIListBox();
    root->Add(list);
    list->SetSize(104, height);
    for (int i = 0; i < count; ++i) list->AddItem("item" + std::to_string(i), 100 + i);
    list->AddListener(&log);
    return list;
  }
  static bool Send(GUI::Component* c, std::int32_t type, std::int32_t x = 0, std::int32_t y = 0,
                   std::int32_t buttons = 0, std::uint16_t key = 0) {
    // The event goes straight to the component, so no other component can take it first and the
    // root does not see the buttons change.
    GUI::ComponentEvent event = GUITest::Mouse(type, x, y, buttons);
    event.key = key;
    return c->HandleEvent(&event);
  }
  GUITest::OutputLog log;
};

TEST_F(ListBoxTest, LayoutSetsRowsAndScrollRange) {
  // rows is the number of items really shown, not the room for them: 3 items in a client height of
  // 160 give 3, although 160 / 16 is 10. With 20 items in 100 the room is 6 whole rows, and the
  // largest scroll position is 15, one more than 20 - 6.
  struct Case {
    int items;
    std::int32_t height;
    std::int32_t rows, max, barWidth;
  };
  const Case cases[] = {
      {3, 164, 3, 0, 0},    // room for 10 rows: the bar hides, range (0, 0, 0)
      {20, 104, 6, 15, 20},  // 20 items of 16 in 100: rows 6, range (0, 15, 6)
      {0, 104, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    GUIListBox* list = MakeList(c.items, c.height);
    EXPECT_EQ(list->VisibleRows(), c.rows);
    EXPECT_EQ(list->GetScrollBar()->Max(), c.max);
    EXPECT_EQ(list->GetScrollBar()->Width(), c.barWidth);
    // The list goes before the next case, so only one list at a time sits in the root at this
    // place.
    root->Delete(list);
    root->FlushDeleted();
  }
}

// A click on the bar's track, below or above the thumb, pages by one row less than shown.
TEST_F(ListBoxTest, AClickOnTheBarsTrackPagesByOneRowLessThanShown) {
  // The page is rows - 1, so one row stays in sight as an anchor: 196 - 4 leaves 192, which is 12
  // rows of 16 and a page of 11. Two pages down reach 22, and one page up returns to 11.
  struct Case {
    int items;
    std::int32_t height;
    std::int32_t rows;
    std::int32_t below, twiceBelow, thenAbove;
  };
  const Case cases[] = {
      {60, 196, 12, 11, 22, 11},  // the bar's slider part 152 long, the thumb 29
      {20, 104, 6, 5, 10, 5},
  };
  // The bar takes the last 20 of the client width; its slider part starts 20 below the top.
  const auto click = [this](std::int32_t x, std::int32_t y) {
    // The event type stays a mouse move throughout; only the button state changes from up to down
    // to up. The root has to turn that change into a press and a release for the bar.
    for (std::int32_t buttons : {0, GUI::kLeftButton, 0}) {
      const GUI::ComponentEvent move = GUITest::Mouse(GUI::EventMouseMove, x, y, buttons);
      root->HandleEvent(&move);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    GUIListBox* list = MakeList(c.items, c.height);
    ASSERT_EQ(list->VisibleRows(), c.rows);
    // Edge 2 plus client width 100 less half of the bar's 20 gives x 92, the middle of the bar.
    const std::int32_t barX = 2 + 100 - 10;
    // This lies 25 above the client bottom, so 5 above the lower 20 high arrow. For height 104
    // that is y 77.
    const std::int32_t trackEnd = 2 + c.height - 4 - 25;
    click(barX, trackEnd);
    EXPECT_EQ(list->GetTop(), c.below);
    click(barX, trackEnd);
    EXPECT_EQ(list->GetTop(), c.twiceBelow);
    // 5 below the upper arrow, and above the thumb because two pages down have moved it away from
    // the top.
    click(barX, 2 + 25);
    EXPECT_EQ(list->GetTop(), c.thenAbove);
    root->Delete(list);
    root->FlushDeleted();
  }
}

// The cases fix the meaning of the key numbers: 208 and 80 go one down, 200 and 72 one up, 209 and
// 81 a page down, 201 and 73 a page up, 199 and 71 to the first item, 207 and 79 to the last. A
// page is the six rows shown, cut at the ends: 10 goes to 16, but 17 to 19. A key that leaves the
// selection unchanged returns false.
TEST_F(ListBoxTest, KeysMoveTheSelection) {
  struct Case {
    std::int32_t from;
    std::uint16_t key;
    std::int32_t to;
    bool handled;
  };
  const Case cases[] = {
      {-1, 208, 0, true},  {-1, 80, 0, true},    {19, 208, 19, false}, {5, 208, 6, true},  {0, 200, 0, false},
      {-1, 200, 0, true},  {5, 72, 4, true},     {10, 201, 4, true},   {2, 73, 0, true},   {10, 209, 16, true},
      {17, 81, 19, true},  {7, 199, 0, true},    {0, 71, 0, false},    {3, 207, 19, true}, {19, 79, 19, false},
      {4, 30, 4, false},
  };
  GUIListBox* list = MakeList(20);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
    list->SetSelection(c.from);
    // Setting the start selection can report too, so the log is emptied before the key is sent.
    log.events.clear();
    EXPECT_EQ(Send(list, GUI::EventKeyDown, 0, 0, 0, c.key), c.handled);
    EXPECT_EQ(list->GetSelection(), c.to);
    EXPECT_EQ(log.Count(GUI::OutputListSelection), c.to != c.from ? 1 : 0);
  }
}

TEST_F(ListBoxTest, SelectionReportsAndScrollsOneRow) {
  GUIListBox* list = MakeList(20);
  list->SetSelection(6);  // just below the six visible rows
  // Rows 0 to 5 were shown; the top moves just far enough for 1 to 6, not a whole page.
  EXPECT_EQ(list->GetTop(), 1);
  const GUITest::OutputLog& l = log;
  ASSERT_NE(l.Find(GUI::OutputListSelection), nullptr);
  // p1 is the item's index and p2 its data, 100 + 6.
  EXPECT_EQ(l.Find(GUI::OutputListSelection)->p1, 6);
  EXPECT_EQ(l.Find(GUI::OutputListSelection)->p2, 106);
  list->SetSelection(0);
  EXPECT_EQ(list->GetTop(), 0);
  list->SetSelection(20);  // refused
  EXPECT_EQ(list->GetSelection(), 0);
  list->RemoveAllItems();
  EXPECT_EQ(list->GetSelection(), -1);
  // The two reports come from selecting 6 and 0; the refused index 20 adds none either.
  EXPECT_EQ(log.Count(GUI::OutputListSelection), 2);  // none from the removal
}

TEST_F(ListBoxTest, PressesSelectAndDoubleClickNeedsAMoveBetween) {
  GUIListBox* list = MakeList(5);
  // A move with the button up has to come before a press for it to count. Rows are 16 high, so y
  // 20 falls in item 1.
  Send(list, GUI::EventMouseMove, 10, 20, 0);
  Send(list, GUI::EventLeftDown, 10, 20, GUI::kLeftButton);
  EXPECT_EQ(list->GetSelection(), 1);
  clock.Advance(100);
  // Without a move between, the second press is ignored.
  Send(list, GUI::EventLeftDown, 10, 20, GUI::kLeftButton);
  EXPECT_EQ(log.Count(GUI::OutputListDoubleClick), 0);
  Send(list, GUI::EventMouseMove, 10, 20, 0);
  Send(list, GUI::EventLeftDown, 10, 20, GUI::kLeftButton);
  // The first and third presses report, the ignored second one does not. Pressing the item that is
  // already selected therefore reports the selection again, along with the double click.
  EXPECT_EQ(log.Count(GUI::OutputListSelection), 2);
  EXPECT_EQ(log.Count(GUI::OutputListDoubleClick), 1);
  // Too late for a double click.
  clock.Advance(1000);
  Send(list, GUI::EventMouseMove, 10, 20, 0);
  Send(list, GUI::EventLeftDown, 10, 20, GUI::kLeftButton);
  EXPECT_EQ(log.Count(GUI::OutputListDoubleClick), 1);
}

TEST_F(ListBoxTest, HoverReportsChangesOnly) {
  GUIListBox* list = MakeList(3);
  Send(list, GUI::EventMouseMove, 10, 20);
  EXPECT_EQ(list->GetHover(), 1);
  Send(list, GUI::EventMouseMove, 10, 80);  // below the last item
  Send(list, GUI::EventMouseMove, 10, 90);
  EXPECT_EQ(list->GetHover(), -1);
  // One report for entering item 1 and one for leaving it. The move from y 80 to 90 stays at -1
  // and adds none.
  EXPECT_EQ(log.Count(GUI::OutputListItemHovered), 2);
  const GUI::OutputEvent* last = nullptr;
  // Each match overwrites the one before, so the pointer ends on the newest hover report.
  for (const GUI::OutputEvent& e : log.events)
    if (e.type == GUI::OutputListItemHovered) last = &e;
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->p1, -1);
}

TEST_F(ListBoxTest, RemovingAnItemKeepsSelectionAndHoverRight) {
  struct Case {
    std::int32_t removed, selection, hover;
    std::int32_t selectionAfter, hoverAfter;
  };
  const Case cases[] = {
      {2, 2, 2, -1, -1},  // the removed item was selected and hovered
      {1, 3, 4, 2, 3},    // both lay after: shifted
      {4, 3, 0, 3, 0},    // both lay before: kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    GUIListBox* list = MakeList(5);
    list->SetSelection(c.selection);
    // Two pixels into the wanted row: hover 4 gives y 66, inside 64 to 80. Five rows fit without
    // scrolling, so row and item index agree.
    Send(list, GUI::EventMouseMove, 10, c.hover * 16 + 2);
    ASSERT_EQ(list->GetHover(), c.hover);
    list->RemoveItem(c.removed);
    EXPECT_EQ(list->GetItemCount(), 4);
    EXPECT_EQ(list->GetSelection(), c.selectionAfter);
    EXPECT_EQ(list->GetHover(), c.hoverAfter);
    if (c.selectionAfter != -1) {
      // The data proves that the same item is still selected: after removing item 1, selection 3
      // becomes 2 but must still yield 103.
      EXPECT_EQ(list->GetSelectionData(), 100 + c.selection);
    }
    root->Delete(list);
    root->FlushDeleted();
  }
}

TEST_F(ListBoxTest, DrawsItemsWithTheSelectionLit) {
  GUITest::FakeFont font(8, 16);
  GUIListBox* list = MakeList(2);
  list->SetFont(&font);
  list->SetSelection(1);
  renderer.Clear();
  root->Display();
  int texts = 0;
  // rfind with position 0 tests for a prefix. One text call is expected for each of the two items.
  for (const std::string& d : renderer.Draws())
    if (d.rfind("Text", 0) == 0) ++texts;
  EXPECT_EQ(texts, 2);
}

TEST_F(ListBoxTest, ImageListLaysOutColumns) {
  auto* images = new GUIImageList();
  root->Add(images);
  images->SetSize(104, 104);  // client 100, item area 80
  // The height comes first: cells are 12 high and 20 wide, so the 80 wide area holds 4 columns.
  images->SetItemSize(12, 20);
  EXPECT_EQ(images->Columns(), 4);
  GUITest::FakeTexture texture(64, 64);
  for (int i = 0; i < 6; ++i) images->AddImage(GUITest::SectionOf(&texture, 8, 8), i);
  Qor::Rect rect;
  // Items fill row by row: 5 is row 1, column 1 of 4, which puts its corner at (20, 12). The point
  // (25, 14) leads back the same way, 1 * 4 + 1.
  ASSERT_TRUE(images->GetItemRect(5, &rect));
  EXPECT_EQ(rect.left, 20);
  EXPECT_EQ(rect.top, 12);
  EXPECT_EQ(images->HitTest(Qor::Point{25, 14}), 5);
}

TEST_F(ListBoxTest, ImageListKeepsItsOwnSectionCopies) {
  auto* images = new GUIImageList();
  root->Add(images);
  images->SetSize(104, 104);
  GUITest::FakeTexture texture(64, 64);
  Korvo::SectionData section = GUITest::SectionOf(&texture, 8, 8);
  images->AddImage(section, 7);
  // Changing the caller's section after adding it must not reach the list, which keeps width 8.
  section.width = 99;
  EXPECT_EQ(images->GetImage(0).width, 8);
  EXPECT_EQ(images->GetItemText(0), "");  // the text carries nothing
  auto* copy = static_cast<GUIImageList*>(images->Clone());
  EXPECT_EQ(copy->GetImage(0).width, 8);
  EXPECT_EQ(copy->GetItemData(0), 7);
  // The clone was never added to the root, so the test has to delete it.
  delete copy;
}

TEST_F(ListBoxTest, ImageListDragsOnlyASelection) {
  auto* images = new GUIImageList();
  root->Add(images);
  images->SetSize(104, 104);
  GUITest::FakeTexture texture(64, 64);
  images->AddImage(GUITest::SectionOf(&texture, 8, 8), 7);
  GUI::DragRecord record;
  GUI::ComponentEvent query;
  query.type = GUI::EventDragQuery;
  // The query carries the address of the record, which the list fills in only if it agrees to the
  // drag.
  query.param = reinterpret_cast<std::intptr_t>(&record);
  EXPECT_FALSE(images->HandleEvent(&query));
  EXPECT_EQ(record.object, nullptr);
  images->SetSelection(0);
  EXPECT_TRUE(images->HandleEvent(&query));
  auto* image = dynamic_cast<GUI::GUIImage*>(record.object);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->ImageSection().width, 8);
  // The drag data expected is 0, not the item's own data 7.
  EXPECT_EQ(image->DragData(), 0);
  // The image made for the drag belongs to whoever asked, here the test.
  delete image;
}

TEST_F(ListBoxTest, SizesOfZeroFromADescriptionOrByNameAreClamped) {
  Korvo::CCloneFactory states;
  GUI::RegisterClasses(*root, states);
  for (const char* name : {"ImageList", "Listbox"}) {
    SCOPED_TRACE(name);
    GUI::Component* component = GUI::CreateComponent(*root, name);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetClassName(), std::string(name));
    root->Add(component);
    Qor::Strings::XMLElement element(name);
    // Columns come from dividing the area by the item width, so a size of 0 must not survive
    // parsing.
    element.SetAttribute("ItemWidth", "0");
    element.SetAttribute("ItemHeight", "0");
    component->ParseXML(&element, nullptr);
    component->SetSize(60, 60);
    auto* images = dynamic_cast<GUIImageList*>(component);
    if (images) {
      images->AddImage(Korvo::SectionData{}, 1);
      EXPECT_GE(images->ItemWidth(), 4);
      EXPECT_GE(images->ItemHeight(), 1);
      // The point (1, 0) lies in the first cell even at the smallest sizes allowed, 4 wide and 1
      // high.
      EXPECT_EQ(images->HitTest(Qor::Point{1, 0}), 0);
    }
    // Display runs for both classes, so the plain list box is also drawn with its described height
    // of 0.
    root->Display();
  }
}

}  // namespace
