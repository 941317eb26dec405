// List control: column layout and horizontal scrolling, key navigation, clicks and
// double clicks, header sorting through the display order, removal keeping selection,
// hover and display order right, shared cells of repeated titles, descriptions with
// sizes of 0, owner-drawn rows, and cells clipped by the viewport.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/data/XMLElement.h"
#include "engine/states/CloneFactory.h"
#include "gui/controls/Button.h"
#include "gui/controls/ListControl.h"
#include "gui/controls/ScrollBar.h"
#include "gui/factory/GUIClasses.h"
#include "tests/gui/TestClickClock.h"
#include "tests/gui/controls/ControlTestSupport.h"

namespace {

using GUI::GUIListControl;

// The list sits at (10, 10); its client area (inside the sunken edge) starts at (12, 12).
constexpr std::int32_t kClient = 12;

// MouseAt, Key, Wheel and the outputs log come from the base fixture. MouseAt and Wheel take root
// coordinates, while events handed directly to the list use its client coordinates. Row numbers
// passed to the list are display rows, which differ from table rows once it is sorted.
class ListControlTest : public GUITest::ControlTest {
 protected:
  // Moved by hand to place a second click inside or outside the double click time.
  GUITest::TestClickClock clock;


  // A list of client size 400 by clientHeight with two columns of 100 and count rows
  // "r<i>" / "s<i>". Without a font rows and header are 12 high.
  GUIListControl* MakeList(int count, std::int32_t clientHeight = 200) {
    auto* list = new GUIListControl();
    root->Add(list);
    list->SetPosition(10, 10);
    // The sunken edge takes 2 on each side, so 404 leaves a client width of 400. The columns cover
    // only 0 to 200 of it, which leaves bare space for clicks beside them.
    list->SetSize(404, clientHeight + 4);
    list->AddColumn("Name", 100, 0);
    list->AddColumn("Size", 100, 0);
    for (int i = 0; i < count; ++i) {
      // AddRow fills the first column and returns the row's index, needed here to fill the second.
      const std::int32_t row = list->AddRow("r" + std::to_string(i), i);
      list->SetCellText(row, 1, "s" + std::to_string(i));
    }
    return list;
  }
  GUIListControl* MakeList(const std::vector<std::string>& names) {
    // Starts with the two usual columns and no rows; the names go into the first column and the
    // second stays empty.
    GUIListControl* list = MakeList(0);
    for (const std::string& name : names) list->AddRow(name, 0);
    return list;
  }
  // A press and release at a client point of the list.
  void Click(std::int32_t x, std::int32_t y) {
    // Adding kClient turns client coordinates into root coordinates. The closing move with the
    // button up also readies the list for the next press.
    MouseAt(kClient + x, kClient + y, GUI::kLeftButton);
    MouseAt(kClient + x, kClient + y, 0);
  }
  // Client y of the middle of a visible row (header and rows 12 high).
  static std::int32_t RowY(std::int32_t visibleRow) { return 12 + 12 * visibleRow + 6; }
  static std::vector<std::string> Shown(const GUIListControl* list, std::int32_t column = 0) {
    std::vector<std::string> texts;
    // GetCellText takes display rows, so this yields the texts in their sorted order.
    for (std::int32_t row = 0; row < list->RowCount(); ++row) texts.push_back(list->GetCellText(row, column));
    return texts;
  }
  int Count(std::int32_t type) const { return outputs.Count(type); }
  const GUI::OutputEvent* Last(std::int32_t type) const {
    // Searches from the newest event backwards. The result points into the log, so use it before
    // the log is cleared or grows.
    for (auto it = outputs.events.rbegin(); it != outputs.events.rend(); ++it)
      if (it->type == type) return &*it;
    return nullptr;
  }
};

TEST_F(ListControlTest, ColumnsShareTheWidthAndScrollSideways) {
  GUIListControl* list = MakeList(0);
  list->RemoveAllColumns();
  // The first argument of ModifyStyle sets style bits and the second clears them. Clearing this
  // one keeps the vertical bar even without rows, which fixes the room at 380.
  list->ModifyStyle(0, GUI::ListCtrlHideBar);  // the vertical bar stays, 20 wide
  list->AddColumn("A", 100, 0);
  list->AddColumn("B", -1, 0);
  list->AddColumn("C", 50, 0);
  ASSERT_EQ(20, list->VerticalBar()->Width());
  // The column of width -1 takes what the others leave: 400 - 20 - 100 - 50 = 230. The sum is then
  // exactly the room, so no horizontal bar is needed.
  const std::int32_t widths[] = {100, 230, 50};
  const std::int32_t xs[] = {0, 100, 330};
  for (std::int32_t c = 0; c < 3; ++c) {
    EXPECT_EQ(widths[c], list->Column(c)->width) << c;
    EXPECT_EQ(xs[c], list->Column(c)->x) << c;
  }
  EXPECT_EQ(0, list->HorizontalBar()->Height());
  EXPECT_EQ(0, list->HorizontalBar()->Max());

  list->RemoveAllColumns();
  list->AddColumn("A", 300, 0);
  list->AddColumn("B", 300, 0);
  EXPECT_EQ(20, list->HorizontalBar()->Height());
  // The range is measured against the whole client width: 600 - 400 = 200.
  EXPECT_EQ(200, list->HorizontalBar()->Max());
  // Position 250 lies past the end of the range and is cut to 200.
  list->HorizontalBar()->SetPosition(250);
  EXPECT_EQ(200, list->HorizontalOffset());
  Qor::Rect header;
  list->GetHeaderCellRect(1, &header);
  // Header rectangles already include the scroll offset: column 1 starts at 300 - 200 = 100.
  EXPECT_EQ((Qor::Rect{100, 0, 400, 12}), header);
  list->SetSize(504, 204);  // 100 left to scroll: the offset follows
  EXPECT_EQ(100, list->HorizontalOffset());
  EXPECT_EQ(100, list->HorizontalBar()->Max());
}

TEST_F(ListControlTest, ColumnLayoutByRequestedAndFillingWidths) {
  // Client 400 wide with the vertical bar (20) shown: 380 of room.
  struct Case {
    const char* name;
    std::vector<std::int32_t> requested;
    std::vector<std::int32_t> widths;
    std::vector<std::int32_t> xs;
    std::int32_t overflow;
  };
  // Only the first column of width -1 fills; a second one gets 0, as in 380 - 80 = 300 for the
  // first and nothing for the last. Overflow is the sum of the widths less 400, so 450 gives 50
  // and 500 columns of 10 give 4600.
  const Case cases[] = {
      {"FillingFirst", {-1, 100, 50}, {230, 100, 50}, {0, 230, 330}, 0},
      {"OnlyTheFirstFillingColumnFills", {-1, 80, -1}, {300, 80, 0}, {0, 300, 380}, 0},
      {"RequestedOnly", {150, 150, 150}, {150, 150, 150}, {0, 150, 300}, 50},
      {"ManyColumns", std::vector<std::int32_t>(500, 10), std::vector<std::int32_t>(500, 10), {}, 4600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GUIListControl* list = MakeList(0);
    list->RemoveAllColumns();
    list->ModifyStyle(0, GUI::ListCtrlHideBar);
    for (std::int32_t width : c.requested) list->AddColumn("", width, 0);
    ASSERT_EQ(static_cast<std::int32_t>(c.requested.size()), list->ColumnCount());
    // Sums up the widths to check positions in the case that lists no xs of its own.
    std::int32_t x = 0;
    for (std::int32_t i = 0; i < list->ColumnCount(); ++i) {
      const std::size_t at = static_cast<std::size_t>(i);
      EXPECT_EQ(c.widths[at], list->Column(i)->width) << i;
      EXPECT_EQ(at < c.xs.size() ? c.xs[at] : x, list->Column(i)->x) << i;
      x += c.widths[at];
    }
    EXPECT_EQ(c.overflow, list->HorizontalBar()->Max());
    EXPECT_EQ(c.overflow > 0 ? 20 : 0, list->HorizontalBar()->Height());
    // Starts at -2, a value that is neither a column nor the -1 for none, so a result that was not
    // written would show.
    std::int32_t column = -2;
    // The point lies just inside column 1. With columns 10 wide, x 15 does the same, as column 1
    // runs from 10 to 20.
    ASSERT_TRUE(list->HeaderColumnAt(Qor::Point{c.xs.empty() ? 15 : c.xs[1] + 1, 5}, &column));
    EXPECT_EQ(1, column);
    root->Delete(list);
    root->FlushDeleted();
  }
  // A resize gives the filling column the new room.
  GUIListControl* list = MakeList(0);
  list->RemoveAllColumns();
  list->ModifyStyle(0, GUI::ListCtrlHideBar);
  list->AddColumn("A", 100, 0);
  list->AddColumn("B", -1, 0);
  list->AddColumn("C", 50, 0);
  list->SetSize(504, 204);
  // 500 - 20 - 100 - 50 = 330, and the last column moves along to 430.
  EXPECT_EQ(330, list->Column(1)->width);
  EXPECT_EQ(430, list->Column(2)->x);
}

TEST_F(ListControlTest, KeysMoveTheSelection) {
  // The key numbers mean the same as in the list box, with a page of 15 rows: 16 goes up to 1 and
  // 2 down to 17. From no selection the keys differ: page down picks 14, the last row in view,
  // while one down and one up leave the selection at -1. Up is still taken then and down is not,
  // so handled can be true without a change.
  struct Case {
    std::int32_t from;
    std::uint16_t key;
    std::int32_t to;
    bool handled;
  };
  // 20 rows, 15 visible.
  const Case cases[] = {
      {-1, 199, 0, true},  {-1, 207, 19, true}, {-1, 201, 0, true},  {-1, 209, 14, true}, {-1, 208, -1, false},
      {-1, 200, -1, true}, {0, 200, 0, false},  {19, 208, 19, false}, {5, 80, 6, true},    {5, 72, 4, true},
      {0, 71, 0, false},   {19, 79, 19, false}, {10, 73, 0, true},    {16, 201, 1, true},  {2, 81, 17, true},
      {10, 209, 19, true}, {3, 30, 3, false},
  };
  GUIListControl* list = MakeList(20);
  // The header leaves 188 of 200, which holds 15 whole rows of 12; the page cases rest on this
  // number.
  ASSERT_EQ(15, list->VisibleRows());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
    list->SetSelection(c.from);
    // Drops the report that setting the start row may have made.
    outputs.events.clear();
    GUI::ComponentEvent key;
    key.type = GUI::EventKeyDown;
    key.key = c.key;
    EXPECT_EQ(c.handled, list->HandleEvent(&key));
    EXPECT_EQ(c.to, list->GetSelection());
    EXPECT_EQ(c.to != c.from ? 1 : 0, Count(GUI::OutputListSelection));
  }
}

TEST_F(ListControlTest, EnterReportsTheSelection) {
  GUIListControl* list = MakeList(5);
  // Two key numbers act as enter, and both must report the selected row.
  for (std::uint16_t enter : {28, 156}) {
    // Selecting -1 is allowed and clears the selection; enter then has nothing to report.
    list->SetSelection(-1);
    Key(list, enter);
    EXPECT_EQ(0, Count(GUI::OutputListEnter));
    list->SetSelection(3);
    Key(list, enter);
    ASSERT_EQ(1, Count(GUI::OutputListEnter));
    EXPECT_EQ(3, Last(GUI::OutputListEnter)->p1);
    outputs.events.clear();
  }
  // Without rows the keys are not the list's.
  list->RemoveAllRows();
  GUI::ComponentEvent home;
  home.type = GUI::EventKeyDown;
  home.key = 199;
  EXPECT_FALSE(list->HandleEvent(&home));
}

TEST_F(ListControlTest, SelectionScrollsIntoView) {
  GUIListControl* list = MakeList(20);
  // 20 rows less the 15 shown.
  EXPECT_EQ(5, list->VerticalBar()->Max());
  list->SetSelection(16);
  // Row 16 becomes the last of the 15 in view: 16 - 15 + 1 = 2.
  EXPECT_EQ(2, list->FirstVisible());
  list->SetSelection(1);
  // Row 1 lay above the view, so it becomes the first one shown.
  EXPECT_EQ(1, list->FirstVisible());
  list->SetSelection(20);  // refused
  EXPECT_EQ(1, list->GetSelection());
  Qor::Rect row;
  // Row 0 is scrolled out, so it has no rectangle; row 1 now lies directly under the header.
  EXPECT_FALSE(list->GetRowRect(0, &row));
  ASSERT_TRUE(list->GetRowRect(1, &row));
  EXPECT_EQ((Qor::Rect{0, 12, 380, 24}), row);  // beside the vertical bar
}

TEST_F(ListControlTest, ClicksSelectAndASecondQuickClickIsADoubleClick) {
  GUIListControl* list = MakeList({"b", "a", "c"});
  Click(150, RowY(1));
  EXPECT_EQ(1, list->GetSelection());
  ASSERT_NE(nullptr, Last(GUI::OutputListCell));
  EXPECT_EQ(1, Last(GUI::OutputListCell)->p1);
  EXPECT_EQ(1, Last(GUI::OutputListCell)->p2);  // the column
  EXPECT_EQ(1, Count(GUI::OutputListSelection));

  clock.Advance(400);
  outputs.events.clear();
  // The second click lands in the other column. Only the row has to be the same for a double
  // click.
  Click(20, RowY(1));
  std::vector<std::int32_t> list7000;
  // The log can hold events of other components, so the sender is checked as well as the range of
  // types.
  for (const GUI::OutputEvent& e : outputs.events)
    if (e.sender == list && e.type >= GUI::OutputListSelection && e.type <= GUI::OutputListCell)
      list7000.push_back(e.type);
  // The cell report comes before the double click. No selection report appears, since row 1 was
  // already selected; here the list control differs from the list box.
  EXPECT_EQ((std::vector<std::int32_t>{GUI::OutputListCell, GUI::OutputListDoubleClick}), list7000);
  EXPECT_EQ(1, Last(GUI::OutputListDoubleClick)->p1);

  clock.Advance(600);  // too slow
  outputs.events.clear();
  Click(20, RowY(1));
  EXPECT_EQ(0, Count(GUI::OutputListDoubleClick));
  EXPECT_EQ(1, Count(GUI::OutputListCell));

  // Below the rows: the selection goes, no cell is reported.
  outputs.events.clear();
  // RowY(5) is 78, while three rows end at 12 + 3 * 12 = 48.
  Click(20, RowY(5));
  EXPECT_EQ(-1, list->GetSelection());
  EXPECT_EQ(0, Count(GUI::OutputListCell));
  ASSERT_EQ(1, Count(GUI::OutputListSelection));
  EXPECT_EQ(-1, Last(GUI::OutputListSelection)->p1);

  // Beside the columns nothing happens.
  list->SetSelection(0);
  outputs.events.clear();
  // The columns end at x 200. The height is that of row 2, so a click taken for that row would
  // change the selection.
  Click(300, RowY(2));
  EXPECT_EQ(0, list->GetSelection());
  EXPECT_EQ(0, Count(GUI::OutputListCell));
}

TEST_F(ListControlTest, APressNeedsTheButtonSeenUpFirst) {
  GUIListControl* list = MakeList(3);
  MouseAt(kClient + 20, kClient + RowY(0), GUI::kLeftButton);
  EXPECT_EQ(0, list->GetSelection());
  // A second press without a move with the button up in between is no click.
  GUI::ComponentEvent press = GUITest::Mouse(GUI::EventLeftDown, 20, RowY(2), GUI::kLeftButton);
  list->HandleEvent(&press);
  EXPECT_EQ(0, list->GetSelection());
  // The move with the button up readies the list again, so the very same event now selects row 2.
  MouseAt(kClient + 20, kClient + RowY(2), 0);
  list->HandleEvent(&press);
  EXPECT_EQ(2, list->GetSelection());
}

TEST_F(ListControlTest, WithoutClickSelectionOnlyCellsAreReported) {
  GUIListControl* list = MakeList(3);
  // Clearing the style stops clicks from selecting, but the cell report must still come.
  list->ModifyStyle(0, GUI::ListCtrlClickSelects);
  Click(20, RowY(2));
  EXPECT_EQ(-1, list->GetSelection());
  ASSERT_EQ(1, Count(GUI::OutputListCell));
  EXPECT_EQ(2, Last(GUI::OutputListCell)->p1);
}

TEST_F(ListControlTest, TitlesSortTheDisplayOrder) {
  GUIListControl* list = MakeList({"b", "a", "c"});
  list->ModifyStyle(GUI::ListCtrlSortByTitle, 0);
  // y 5 lies in the 12 high header, x 20 in the first column.
  Click(20, 5);
  ASSERT_EQ(1, Count(GUI::OutputListHeaderClicked));
  // A header press reports -1 in p1 and the column in p2.
  EXPECT_EQ(-1, Last(GUI::OutputListHeaderClicked)->p1);
  EXPECT_EQ(0, Last(GUI::OutputListHeaderClicked)->p2);
  // The first click on a title sorts descending; the next one on the same title turns the order
  // round.
  EXPECT_EQ((std::vector<std::string>{"c", "b", "a"}), Shown(list));
  EXPECT_TRUE(list->IsSortDescending());

  // Display row 0 now shows table row 2.
  Click(20, RowY(0));
  // Cell reports carry the table row, not the display row: "c" was added third and keeps index 2.
  EXPECT_EQ(2, Last(GUI::OutputListCell)->p1);

  Click(20, 5);
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), Shown(list));
  EXPECT_FALSE(list->IsSortDescending());

  // SetCellText goes by display row, and the order is now a, b, c. The cells get "x" for a and "y"
  // for c, while b stays empty.
  list->SetCellText(0, 1, "x");  // "a"
  list->SetCellText(2, 1, "y");  // "c"
  Click(150, 5);
  EXPECT_EQ(1, list->SortColumn());
  EXPECT_TRUE(list->IsSortDescending());
  // A newly chosen column starts descending again: "y", "x", then the empty cell.
  EXPECT_EQ((std::vector<std::string>{"c", "a", "b"}), Shown(list));

  // Between the columns and without the sorting style only the press is reported.
  Click(300, 5);
  // Right of the last column there is no title, so p2 is -1.
  EXPECT_EQ(-1, Last(GUI::OutputListHeaderClicked)->p2);
  list->ModifyStyle(0, GUI::ListCtrlSortByTitle);
  Click(20, 5);
  EXPECT_EQ(1, list->SortColumn());
}

TEST_F(ListControlTest, SortingKeepsSelectionAndHoverOnTheirRows) {
  struct Case {
    std::int32_t selected;  // display rows of b, a, c before the sort
    std::int32_t hovered;
  };
  // Between them the cases select and hover every one of the three rows. hovered is used only
  // after the first sort, so it counts in the order c, b, a.
  const Case cases[] = {{0, 1}, {1, 2}, {2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    GUIListControl* list = MakeList({"b", "a", "c"});
    list->ModifyStyle(GUI::ListCtrlSortByTitle, 0);
    Click(20, RowY(c.selected));
    // The index moves with the sort, so the row is remembered by its text: "b" selected at 0 is
    // found at 1 after the descending sort.
    const std::string selectedText = list->GetCellText(c.selected, 0);
    outputs.events.clear();
    Click(20, 5);  // the title: descending
    ASSERT_EQ((std::vector<std::string>{"c", "b", "a"}), Shown(list));
    EXPECT_EQ(selectedText, list->GetCellText(list->GetSelection(), 0));
    EXPECT_EQ(0, Count(GUI::OutputListSelection)) << "the same row stays selected";

    MouseAt(kClient + 20, kClient + RowY(c.hovered));
    const std::string hoveredText = list->GetCellText(c.hovered, 0);
    // Sorting again by the same column reverses the direction, as a second click on the title
    // would.
    list->SortByColumn(0);  // ascending
    ASSERT_EQ((std::vector<std::string>{"a", "b", "c"}), Shown(list));
    // Row "a", hovered at display row 2, must be found at 0 afterwards without any mouse move.
    EXPECT_EQ(hoveredText, list->GetCellText(list->GetHovered(), 0));
    EXPECT_EQ(selectedText, list->GetCellText(list->GetSelection(), 0));
    root->Delete(list);
    root->FlushDeleted();
  }
}

TEST_F(ListControlTest, SortingComparesBytes) {
  // The bytes 0xC3 0xA4 come last only if bytes compare as unsigned; as signed ones they would
  // come before "A". "z" goes before "za" because it is a prefix of it.
  GUIListControl* list = MakeList({"\xC3\xA4", "z", "za", "A"});
  // The first sort of a column is descending, so a second call is needed for ascending order.
  list->SortByColumn(0);
  list->SortByColumn(0);  // ascending
  EXPECT_EQ((std::vector<std::string>{"A", "z", "za", "\xC3\xA4"}), Shown(list));
}

TEST_F(ListControlTest, RemovingARowKeepsOrderSelectionAndHoverRight) {
  GUIListControl* list = MakeList({"A", "B", "C"});
  list->RemoveRow(0);
  EXPECT_EQ((std::vector<std::string>{"B", "C"}), Shown(list));
  // TableIndex maps a display row to its table row. After a removal the indices must again run
  // without a gap, or later lookups would reach past the table.
  EXPECT_EQ(0, list->TableIndex(0));
  EXPECT_EQ(1, list->TableIndex(1));

  // Sorted C, B, A; removing B renumbers the table indices after it.
  list->AddRow("A", 0);
  list->SortByColumn(0);
  ASSERT_EQ((std::vector<std::string>{"C", "B", "A"}), Shown(list));
  // The table holds B, C, A, shown in the order 1, 0, 2. Display row 1 is B, table row 0, so C
  // drops to 0 and A to 1.
  list->RemoveRow(1);
  EXPECT_EQ((std::vector<std::string>{"C", "A"}), Shown(list));
  EXPECT_EQ(0, list->TableIndex(0));
  EXPECT_EQ(1, list->TableIndex(1));
  list->AddRow("D", 0);
  // A row added after sorting goes to the end; the list does not sort itself again.
  EXPECT_EQ((std::vector<std::string>{"C", "A", "D"}), Shown(list));
  EXPECT_EQ(2, list->TableIndex(2));
  root->Delete(list);
  root->FlushDeleted();

  struct Case {
    std::int32_t selected, hovered, removed;
    std::int32_t selectedAfter, hoveredAfter;
  };
  const Case cases[] = {
      {2, 2, 0, 1, 1},    // after the removed row: both shift
      {1, 1, 1, -1, -1},  // the removed row: both cleared
      {0, 0, 1, 0, 0},    // before it: both stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    GUIListControl* l = MakeList(3);
    l->SetSelection(c.selected);
    MouseAt(kClient + 20, kClient + RowY(c.hovered));
    ASSERT_EQ(c.hovered, l->GetHovered());
    // Selecting and hovering have already reported, so only reports made by the removal are
    // counted.
    outputs.events.clear();
    l->RemoveRow(c.removed);
    EXPECT_EQ(c.selectedAfter, l->GetSelection());
    EXPECT_EQ(c.hoveredAfter, l->GetHovered());
    EXPECT_EQ(0, Count(GUI::OutputListSelection));
    root->Delete(l);
    root->FlushDeleted();
  }
}

TEST_F(ListControlTest, RemovingScrolledRowsPullsTheViewBack) {
  GUIListControl* list = MakeList(20);
  list->SetSelection(19);
  // Row 19 as the last in view gives 19 - 15 + 1 = 5.
  ASSERT_EQ(5, list->FirstVisible());
  for (int i = 0; i < 4; ++i) list->RemoveRow(0);
  // 16 rows remain with 15 shown, so the first row can be 1 at most and the old 5 is pulled back.
  // The selection follows its row from 19 to 15.
  EXPECT_EQ(1, list->FirstVisible());
  EXPECT_EQ(15, list->GetSelection());
  list->RemoveAllRows();
  EXPECT_EQ(0, list->FirstVisible());
  EXPECT_EQ(-1, list->GetSelection());
}

TEST_F(ListControlTest, RepeatedTitlesShareTheirCells) {
  GUIListControl* list = MakeList(2);
  const std::int32_t again = list->AddColumn("Name", 50, 0);
  EXPECT_EQ(2, again);
  // A second column titled "Name" shows the cells of the first, already filled for existing rows.
  // Text and value written through either column are seen in both.
  EXPECT_EQ("r1", list->GetCellText(1, again));
  list->SetCellText(1, again, "shared");
  list->SetCellValue(1, again, 7);
  EXPECT_EQ("shared", list->GetCellText(1, 0));
  EXPECT_EQ(7, list->GetCellValue(1, 0));
  // Empty titles are never shared; a column added later gives every row a cell.
  const std::int32_t first = list->AddColumn("", 50, 0);
  const std::int32_t second = list->AddColumn("", 50, 0);
  list->SetCellText(0, first, "one");
  list->SetCellText(0, second, "two");
  EXPECT_EQ("one", list->GetCellText(0, first));
  EXPECT_EQ("two", list->GetCellText(0, second));
  list->SortByColumn(again);
  // Descending by the shared cells, which puts "shared" before "r0".
  EXPECT_EQ((std::vector<std::string>{"shared", "r0"}), Shown(list));
  // FindRow answers with the display row: "r0" is table row 0 but now shown second.
  EXPECT_EQ(1, list->FindRow(again, "r0"));
  // Unknown columns and rows are tolerated: a search gives -1, a text is empty and a value is 0.
  EXPECT_EQ(-1, list->FindRow(9, "r0"));
  EXPECT_EQ("", list->GetCellText(0, 9));
  EXPECT_EQ(0, list->GetCellValue(5, 0));
}

TEST_F(ListControlTest, RowsNeedAColumn) {
  GUIListControl* list = MakeList(0);
  list->RemoveAllColumns();
  // A row's text needs a column to go into, so without one the row is refused with -1.
  EXPECT_EQ(-1, list->AddRow("x", 0));
  EXPECT_EQ(0, list->RowCount());
}

TEST_F(ListControlTest, BuiltByNameAndFromADescription) {
  Korvo::CCloneFactory states;
  GUI::RegisterClasses(*root, states);
  // The component is not added to the root, so the unique_ptr owns it and list only borrows it.
  std::unique_ptr<GUI::Component> made(GUI::CreateComponent(*root, "ListControl"));
  auto* list = dynamic_cast<GUIListControl*>(made.get());
  ASSERT_NE(nullptr, list);
  EXPECT_EQ("ListControl", list->GetClassName());
  // The underlying template reports a different class name, which the list control must override.
  EXPECT_EQ("ListCtrl", (GUI::AbstractListCtrl<GUIComponent, GUI::GUIScrollBar>().GetClassName()));
  EXPECT_EQ(7u, list->Style());
  EXPECT_TRUE(list->HasFlag(GUI::FlagTabStop));

  Qor::Strings::XMLElement description;
  description.SetAttribute("Width", "204");
  description.SetAttribute("Height", "104");
  description.SetAttribute("ItemHeight", "0");  // clamped: rows are counted by dividing
  description.SetAttribute("HeaderHeight", "-5");
  auto column = std::make_unique<Qor::Strings::XMLElement>("Column");
  column->SetAttribute("Name", "Title");
  column->SetAttribute("Width", "120");
  column->SetAttribute("TextAlignment", "1");
  description.AddChild(std::move(column));
  auto unnamed = std::make_unique<Qor::Strings::XMLElement>("Column");
  // With an ID given, the Name is not used as the title, which is expected to be empty here.
  unnamed->SetAttribute("ID", "3");
  unnamed->SetAttribute("Name", "ignored");
  unnamed->SetAttribute("Width", "-1");
  description.AddChild(std::move(unnamed));
  ASSERT_TRUE(list->ParseXML(&description, Qor::GetEnvironment()));
  EXPECT_EQ(1, list->ItemHeight());
  EXPECT_EQ(0, list->HeaderHeight());
  ASSERT_EQ(2, list->ColumnCount());
  EXPECT_EQ("Title", list->Column(0)->title);
  EXPECT_EQ(0xD, list->Column(0)->alignment);
  EXPECT_EQ("", list->Column(1)->title);
  // No bar is shown without rows, so the filling column gets 204 - 120.
  EXPECT_EQ(84, list->Column(1)->width);  // the description took the edge away: client 204
  for (int i = 0; i < 150; ++i) list->AddRow("x", i);
  // 150 rows of height 1 exceed the 104 in view, so the bar takes 20: 204 - 20 - 120 = 64.
  EXPECT_EQ(64, list->Column(1)->width);  // the vertical bar came
  EXPECT_EQ(104, list->VisibleRows());
  std::int32_t row = 0, col = 0;
  EXPECT_TRUE(list->CellAt(Qor::Point{10, 37}, &row, &col));
  // With no header and rows 1 high, the row equals the y coordinate.
  EXPECT_EQ(37, row);

  list->SetSelection(120);
  std::unique_ptr<Korvo::ICloneAble> copy(list->Clone());
  auto* twin = dynamic_cast<GUIListControl*>(copy.get());
  ASSERT_NE(nullptr, twin);
  EXPECT_EQ("ListControl", twin->GetClassName());
  EXPECT_EQ(150, twin->RowCount());
  EXPECT_EQ(120, twin->GetSelection());
  // The copy needs a bar of its own with the copy as parent; a shared one would scroll the
  // original.
  EXPECT_NE(list->VerticalBar(), twin->VerticalBar());
  EXPECT_EQ(twin, twin->VerticalBar()->ParentComponent());
  // The scroll position is copied too: 120 - 104 + 1 = 17.
  EXPECT_EQ(17, twin->FirstVisible());
}

TEST_F(ListControlTest, FontSetsRowAndHeaderHeight) {
  GUIListControl* list = MakeList(3);
  GUITest::FakeFont tall(6, 14);
  list->SetFont(&tall);
  EXPECT_EQ(14, list->ItemHeight());
  // The header is the font height plus 2.
  EXPECT_EQ(16, list->HeaderHeight());
  GUITest::FakeFont flat(6, 0);
  list->SetFont(&flat);
  // A font of height 0 must not give rows of height 0, since rows are counted by dividing; 4 is
  // the least.
  EXPECT_EQ(4, list->ItemHeight());
}

TEST_F(ListControlTest, WheelScrollsTheRows) {
  GUIListControl* list = MakeList(30);
  MouseAt(kClient + 20, kClient + RowY(2));
  Wheel(kClient + 20, kClient + RowY(2), -1);  // a notch down
  // One notch moves three rows.
  EXPECT_EQ(3, list->FirstVisible());
  Qor::Rect row;
  ASSERT_TRUE(list->GetCellRect(3, 1, &row));
  // Row 3 is now the first in view, so its cell starts right under the header at y 12.
  EXPECT_EQ((Qor::Rect{100, 12, 200, 24}), row);
}

TEST_F(ListControlTest, AClickOnTheBarsTrackPagesByOneRowLessThanShown) {
  GUIListControl* list = MakeList(60);  // 15 rows shown; the bar at client x 380, 200 high
  GUI::GUISlider* slider = list->VerticalBar()->GetSlider();
  // The mouse comes over the bar, then presses and lets go.
  auto clickBar = [&](std::int32_t y) {
    // x 390 is the middle of the 20 wide bar. The move with the button up comes first, so the bar
    // sees the mouse arrive before the press.
    MouseAt(kClient + 390, kClient + y);
    Click(390, y);
  };
  // 15 rows shown less one, so one row stays in sight across a page.
  EXPECT_EQ(14, slider->PageStep());
  // Below the thumb, above the lower arrow: a page down.
  const std::int32_t below = slider->Y() + slider->Height() - 4;
  clickBar(below);
  EXPECT_EQ(14, list->VerticalBar()->GetPosition());
  EXPECT_EQ(14, list->FirstVisible());
  clickBar(below);
  EXPECT_EQ(28, list->FirstVisible());
  // Above the thumb, below the upper arrow: a page up.
  clickBar(slider->Y() + 4);
  EXPECT_EQ(14, list->FirstVisible());
  // Clicks on the bar must not reach the rows beside it.
  EXPECT_EQ(-1, list->GetSelection());
  // The step follows the rows shown, and is never below one.
  list->SetSize(404, 12 + 5 * 12 + 4);
  EXPECT_EQ(4, slider->PageStep());
  list->SetSize(404, 12 + 12 + 4);
  // One row shown would make a step of 0, and no whole row would make it -1; both are raised to 1
  // so that a click still moves the view.
  EXPECT_EQ(1, slider->PageStep());
  list->SetSize(404, 12 + 4);
  EXPECT_EQ(1, slider->PageStep());
}

TEST_F(ListControlTest, ArrowSkinsGoToTheVerticalBar) {
  GUIListControl* list = MakeList(30);
  GUITest::FakeTexture texture(16, 16);
  // The list names the section by arrow and the bar's button by state, so the pushed down arrow
  // must arrive as the pushed section of the second button. That button also becomes flat.
  list->SetCustomSection(GUI::SectionArrowDownPushed, GUITest::SectionOf(&texture, 8, 8));
  GUI::GUIButton* down = list->VerticalBar()->SecondButton();
  EXPECT_EQ(&texture, down->GetCustomSection(GUI::SectionButtonPushed).texture);
  EXPECT_TRUE(down->Style() & GUI::ButtonFlat);
  // The other arrow has been given no section and must stay without one.
  EXPECT_EQ(nullptr, list->VerticalBar()->FirstButton()->GetCustomSection(GUI::SectionButtonPushed).texture);
}

TEST_F(ListControlTest, LeftUpGivesTheCaptureBack) {
  GUIListControl* list = MakeList(3);
  root->SetCapture(list);
  ASSERT_EQ(list, root->GetCapture());
  GUI::ComponentEvent up = GUITest::Mouse(GUI::EventLeftUp, 5, 5);
  list->HandleEvent(&up);
  EXPECT_EQ(nullptr, root->GetCapture());
}

// Keeps a copy of each owner-draw record of a row.
struct RowPainter {
  std::vector<GUI::DrawContext> rows;
  // p1 holds the address of the record. Storing a copy keeps the test independent of how long the
  // list keeps that record.
  void Paint(const GUI::OutputEvent* event) { rows.push_back(*reinterpret_cast<GUI::DrawContext*>(event->p1)); }
};

TEST_F(ListControlTest, OwnerDrawnRowsAreHandedToTheOwner) {
  // 40 less the header leaves 28: two rows of 12 and 4 of the next.
  GUIListControl* list = MakeList(20, 40);  // header and two whole rows, and part of a third
  list->ModifyFlags(GUI::FlagOwnerDrawRows, 0);
  list->VerticalBar()->SetPosition(3);
  RowPainter painter;
  list->AddHandler(GUI::OutputOwnerDrawRow, GUI::Component::Handler(&painter, &RowPainter::Paint));
  root->Display();
  // The cut third row is handed over as well, although it does not count as a whole visible row.
  ASSERT_EQ(3u, painter.rows.size());
  for (std::size_t i = 0; i < painter.rows.size(); ++i) {
    const GUI::DrawContext& c = painter.rows[i];
    EXPECT_EQ(list, c.component);
    EXPECT_EQ(kClient, c.x);
    EXPECT_EQ(kClient, c.y);
    // item is the display row, starting at the scroll position 3.
    EXPECT_EQ(3 + static_cast<std::int32_t>(i), c.item);
    EXPECT_EQ(0, c.reserved[0]);
    // x and y give the client corner on the screen, while the reserved values give the row's place
    // inside the client area, below the 12 high header.
    EXPECT_EQ(12 + 12 * static_cast<std::int32_t>(i), c.reserved[1]);
    EXPECT_EQ(380, c.width);  // beside the vertical bar
    // The cut row is also described with its full height; cutting it is not the owner's task.
    EXPECT_EQ(12, c.height);
    EXPECT_EQ(&renderer, c.renderer);
  }
  const std::vector<std::string> draws = renderer.Draws();
  EXPECT_TRUE(std::none_of(draws.begin(), draws.end(), [](const std::string& d) { return d.rfind("Text", 0) == 0; }));
}

TEST_F(ListControlTest, CellsAreClippedToTheirColumn) {
  GUIListControl* list = MakeList(0, 100);
  list->RemoveAllColumns();
  GUITest::FakeFont font(6, 10);
  list->SetFont(&font);  // rows 10, header 12
  list->AddColumn("A", 100, 0);
  list->AddColumn("B", 100, 0);
  list->AddColumn("C", 300, 0);
  list->AddRow("a0", 0);
  list->SetCellText(0, 1, "b0");
  list->SetCellText(0, 2, "c0");
  list->SetSelection(0);
  // The columns are 500 wide in 400, so 100 is the end of the range. It places A at -100 to 0, B
  // at 0 to 100 and C at 100 to 400.
  list->HorizontalBar()->SetPosition(100);
  ASSERT_EQ(100, list->HorizontalOffset());
  // Forgets earlier calls, so the searches below see only this one drawing.
  renderer.Clear();
  root->Display();
  const std::vector<std::string>& calls = renderer.calls;
  const auto has = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) != calls.end(); };
  // Column A lies left of the client area: neither its title nor its cell is drawn.
  const auto text = [&](const std::string& t) {
    // The quotes are part of the recorded call, so a search for 'A' matches only that whole text
    // and not a longer one that contains it.
    return std::any_of(calls.begin(), calls.end(),
                       [&](const std::string& c) { return c.find("'" + t + "'") != std::string::npos; });
  };
  EXPECT_FALSE(text("A"));
  EXPECT_FALSE(text("a0"));
  EXPECT_TRUE(text("b0"));
  EXPECT_TRUE(text("c0"));
  // Titles inside their raised cells, less 2 on each side; cells in their own columns,
  // cut by the client area (12..412 across, 12..112 down).
  EXPECT_TRUE(has("Viewport 14,12,96,100"));    // title B: 2..98
  EXPECT_TRUE(has("Viewport 114,12,296,100"));  // title C: 102..398
  EXPECT_TRUE(has("Viewport 12,12,100,100"));   // cell B: 0..100
  EXPECT_TRUE(has("Viewport 112,12,300,100"));  // cell C: 100..400
  char selected[32];
  // The highlight spans the whole row of 500, scrolled along with the columns: x is 12 - 100 = -88
  // and y is 12 + 12 = 24. The viewport cuts off the part outside.
  std::snprintf(selected, sizeof(selected), "Quad -88,24,500,10 %08X", list->GetColour(GUI::ColourHighlight));
  EXPECT_TRUE(has(selected));
  // After the last cell the viewport is the client area again.
  const auto lastText = std::find_if(calls.rbegin(), calls.rend(),
                                     [](const std::string& c) { return c.find("'c0'") != std::string::npos; });
  ASSERT_NE(calls.rend(), lastText);
  // lastText is a reverse iterator, and its base() already points one past the call found, so the
  // forward search starts right after the last cell's text.
  const auto next = std::find_if(lastText.base(), calls.end(),
                                 [](const std::string& c) { return c.rfind("Viewport", 0) == 0; });
  ASSERT_NE(calls.end(), next);
  EXPECT_EQ("Viewport 12,12,400,100", *next);
}

}  // namespace
