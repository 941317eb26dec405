#pragma once
// The list control: a header row of column titles over rows of text cells, a vertical
// scroll bar on the right and a horizontal one at the bottom (owned children), selection
// by mouse and keys with a hover highlight, double clicks, sorting by a column when its
// title is clicked, and rows that the owner may paint itself. Rows stay in the table in
// the order they were added and are shown through a display order that sorting
// rearranges; most operations take a display index, some outputs report the table index.
// Outputs: 0x7000 selection, 0x7001 double click (table index), 0x7002 Enter, 0x7003
// cell clicked (table index, column), 0x7010 title pressed (-1, column), and the sent
// 0x1301 owner draw of a row (p1 a DrawContext whose item is the display index and whose
// reserved pair holds the row's left and top in client coordinates).

#include <cstdint>
#include <string>
#include <vector>

#include "gui/controls/ListRowTable.h"
#include "gui/core/GUIComponent.h"

namespace GUI {

class GUIScrollBar;

enum ListControlStyle : std::uint32_t {
  ListCtrlClickSelects = 0x1,  // clicks select rows and detect double clicks
  ListCtrlHeader = 0x2,        // the header row is shown
  ListCtrlHideBar = 0x4,       // no vertical bar while all rows fit
  ListCtrlSortByTitle = 0x8,   // clicking a title sorts by its column
};

// Flag word bit: the owner paints the rows.
constexpr std::uint32_t FlagOwnerDrawRows = 0x20000;

struct ListColumn {
  std::string title;
  std::int32_t requestedWidth = -1;  // -1: what the other columns leave
  std::int32_t width = 0;
  std::int32_t x = 0;          // the sum of the widths before it
  std::int32_t alignment = 0;  // text flags, always centred vertically
  std::size_t key = 0;         // the row table's key whose cells it shows
};

template <class Base, class ScrollBar>
class AbstractListCtrl : public Base {
 public:
  AbstractListCtrl();
  using Component::ProcessEvent;

  // Visible rows, the vertical bar and the column layout.
  virtual void Recalc();
  virtual std::int32_t AddColumn(const std::string& title, std::int32_t width, std::int32_t alignment);
  virtual void LayoutColumns();
  // The first display index whose cell in column has that text, or -1.
  virtual std::int32_t FindRow(std::int32_t column, const std::string& text) const;
  // A display index, or -1 to clear; anything else changes nothing.
  virtual void SetSelection(std::int32_t row);
  virtual std::int32_t GetSelection() const { return selected_; }
  virtual std::int32_t RowCount() const { return rows_.RowCount(); }
  // -1 without columns; else the new row's display index (shown last).
  virtual std::int32_t AddRow(const std::string& text, std::int32_t value);
  // Keeps selection and hover on the rows they were on.
  virtual void RemoveRow(std::int32_t row);
  virtual void RemoveAllColumns();
  virtual void RemoveAllRows();
  // Rows and columns.
  virtual void Clear();
  virtual std::string GetCellText(std::int32_t row, std::int32_t column) const;
  virtual void SetCellText(std::int32_t row, std::int32_t column, const std::string& text);
  virtual void SetCellValue(std::int32_t row, std::int32_t column, std::int32_t value);
  virtual std::int32_t GetCellValue(std::int32_t row, std::int32_t column) const;
  // Client coordinates; false when the row is not in view.
  virtual bool GetRowRect(std::int32_t row, Qor::Rect* out) const;
  // Column -1: the whole row.
  virtual bool GetCellRect(std::int32_t row, std::int32_t column, Qor::Rect* out) const;
  virtual void GetRowsArea(Qor::Rect* out) const;
  virtual void GetHeaderRect(Qor::Rect* out) const;
  virtual void GetHeaderCellRect(std::int32_t column, Qor::Rect* out) const;

  // The same column again flips the direction; another starts descending.
  void SortByColumn(std::int32_t column);
  // False outside the header; column -1 between or after the columns.
  bool HeaderColumnAt(Qor::Point point, std::int32_t* column) const;
  // False outside the rows area or beside the columns; row -1 past the last row.
  bool CellAt(Qor::Point point, std::int32_t* row, std::int32_t* column);

  void SetFont(KFont* font) override;
  // "ItemHeight", "HeaderHeight" and one "Column" child per column.
  bool ParseXML(const Qor::Strings::XMLElement* element, Qor::IEnvironment* environment) override;
  // The scroll bars' 0x6000 outputs.
  bool ProcessEvent(const OutputEvent& event) override;

  // At least 1.
  void SetItemHeight(std::int32_t height);
  // At least 0.
  void SetHeaderHeight(std::int32_t height);
  std::int32_t ItemHeight() const { return itemHeight_; }
  std::int32_t HeaderHeight() const { return headerHeight_; }
  std::int32_t ColumnCount() const { return static_cast<std::int32_t>(columns_.size()); }
  // Null out of range.
  const ListColumn* Column(std::int32_t column) const;
  // The table index shown at a display index, or -1.
  std::int32_t TableIndex(std::int32_t row) const;
  // The display index that shows a table index, or -1.
  std::int32_t DisplayIndex(std::int32_t tableIndex) const;
  std::int32_t VisibleRows() const { return visibleRows_; }
  std::int32_t GetHovered() const { return hovered_; }
  std::int32_t FirstVisible() const { return firstVisible_; }
  std::int32_t HorizontalOffset() const { return horizontalOffset_; }
  std::int32_t SortColumn() const { return sortColumn_; }
  bool IsSortDescending() const { return sortDescending_; }
  ScrollBar* VerticalBar() const { return verticalBar_; }
  ScrollBar* HorizontalBar() const { return horizontalBar_; }

 protected:
  bool OnEvent(const ComponentEvent& event) override;
  // Rows, display order, columns and settings of from; the scroll bars stay this one's.
  void CopyListFrom(const AbstractListCtrl& from);
  bool IsRow(std::int32_t row) const { return row >= 0 && row < RowCount(); }
  std::int32_t HeaderShownHeight() const;

 private:
  const ListCell* CellOf(std::int32_t row, std::int32_t column) const;
  ListCell* CellOf(std::int32_t row, std::int32_t column);
  std::int32_t ContentWidth() const;
  std::int32_t BarWidth() const;
  std::int32_t BarHeight() const;
  // The column whose span holds x (column coordinates), or -1.
  std::int32_t ColumnAtX(std::int32_t x) const;
  // Moves the vertical bar so that the row is in view.
  void ScrollIntoView(std::int32_t row);
  // Row a belongs before row b in the current sort.
  bool SortsBefore(std::int32_t a, std::int32_t b) const;
  void OnMouseMove(const ComponentEvent& event);
  void OnLeftDown(const ComponentEvent& event);
  void OnClick(std::int32_t row, std::int32_t column);
  bool OnKey(std::uint16_t key);
  void OnResize();
  // Gives the columns their widths and places when a change left them out of date.
  void PlaceColumns() const;
  // Adds the column to the requested total or the filling count.
  void CountColumn(const ListColumn& column);

  std::int32_t headerHeight_ = 12;
  ListRowTable rows_;
  std::vector<std::int32_t> order_;  // display index -> table index
  // Widths and places are laid out on first use after a change, so that adding a column
  // costs the same however many there are.
  mutable std::vector<ListColumn> columns_;
  mutable bool columnsPlaced_ = true;
  std::int32_t room_ = 0;            // the client width left of the vertical bar
  std::int32_t requestedTotal_ = 0;  // the sum of the requested widths
  std::int32_t fillingColumns_ = 0;  // columns that take what the others leave
  std::int32_t visibleRows_ = 0;
  std::int32_t selected_ = -1;
  std::int32_t hovered_ = -1;
  std::int32_t firstVisible_ = 0;
  std::int32_t headerPress_ = -1;
  std::int32_t sortColumn_ = -1;
  bool sortDescending_ = true;
  std::int32_t itemHeight_ = 12;
  std::int32_t horizontalOffset_ = 0;
  std::uint64_t lastClick_ = 0;
  ScrollBar* verticalBar_ = nullptr;
  ScrollBar* horizontalBar_ = nullptr;
  bool armed_ = true;
};

class GUIListControl : public AbstractListCtrl<GUIComponent, GUIScrollBar> {
 public:
  static constexpr const char* kFactoryName = "ListControl";

  GUIListControl();

  static Korvo::ICloneAble* Create();
  // A copy with the rows, columns and settings, and scroll bars of its own.
  Korvo::ICloneAble* Clone() override;
  void DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) override;
  void SetSection(int index, const Korvo::SectionData& section) override;

 protected:
  bool OnEvent(const ComponentEvent& event) override;

 private:
  void DisplayHeader(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y);
  void DisplayRows(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y);
  // False (and nothing drawn) when no part of the cell is in view.
  bool DrawCell(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y, std::int32_t row,
                std::int32_t column);
  // Sends 0x1301 for the row whose whole rectangle is rect.
  void DrawRowOwner(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y, std::int32_t row,
                    const Qor::Rect& rect);
};

}  // namespace GUI
