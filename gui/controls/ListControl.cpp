/*
 * Lays out, sorts, scrolls and draws a multi-column list with an optional header and two scroll
 * bars. The template keeps the cells in a table that sorting leaves alone, while order_ maps each
 * displayed row to its table row. Adding or removing rows and columns, or changing sizes, ends in
 * Recalc, which sizes the bars and sets their ranges. The bars report back through scroll events,
 * from which ProcessEvent takes the first visible row and the sideways offset. Input arrives
 * through OnEvent and becomes selection changes and output events; the drawn control at the end
 * reads this state to paint.
 */
#include "gui/controls/ListControl.h"

#include <algorithm>

#include "base/data/XMLElement.h"
#include "base/plugin_border/IFont.h"
#include "base/text/NumberText.h"
#include "gui/components/ClickClock.h"
#include "gui/components/ComponentCopy.h"
#include "gui/controls/ArrowSkins.h"
#include "gui/controls/ControlSupport.h"
#include "gui/controls/ScrollBar.h"
#include "gui/core/DescribedNumbers.h"
#include "gui/core/GUIComponentDisplayer.h"
#include "gui/drawing/TextLayout.h"

namespace GUI {

namespace {

// Thickness of either bar while it is shown; a hidden bar gets 0 instead, so that BarWidth and
// BarHeight can be subtracted without asking whether it shows.
constexpr std::int32_t kBarSize = 20;
// Lower limit for the row height that SetFont derives; SetItemHeight has its own limit of 1.
constexpr std::int32_t kMinItemHeight = 4;
// Letters with accents above, descenders below and a digit: the tallest a row must hold.
constexpr const char* kHeightSample = "\xC4\xD6\xDC\xDFylgA0";
// These two are indices for GetColour: the fill and the text of the hovered row.
constexpr int kColourHotlight = 25;
constexpr int kColourHotlightText = 33;
constexpr std::int32_t kTitleInset = 2;

std::int64_t Number(const Qor::Strings::XMLElement& element, const char* key) {
  return Qor::StringToNumber(element.GetAttribute(key));
}

// A column's width: a size, or -1 (any negative width) for the room the other columns leave.
std::int32_t DescribedColumnWidth(std::int64_t width) { return width < 0 ? -1 : DescribedSize(width); }

// Narrows the renderer's viewport horizontally to [left, right) inside the current clip;
// false when nothing of it is left.
bool NarrowViewport(GUIComponentDisplayer* displayer, std::int32_t left, std::int32_t right) {
  // With a clip from 10 to 200, a column from 150 to 260 leaves 150 to 200, a viewport 50 wide.
  const Qor::Rect& clip = displayer->CurrentClip();
  const std::int32_t from = std::max(clip.left, left);
  const std::int32_t to = std::min(clip.right, right);
  // Tested before the viewport is touched: the sizes below are unsigned, so a negative one would
  // wrap to a huge value.
  if (to <= from || clip.bottom <= clip.top) return false;
  Viewport viewport;
  // Starting from the current viewport keeps whatever it holds besides the four members set here.
  displayer->GetRenderer()->GetViewport(&viewport);
  viewport.x = static_cast<std::uint32_t>(from);
  viewport.y = static_cast<std::uint32_t>(clip.top);
  viewport.width = static_cast<std::uint32_t>(to - from);
  viewport.height = static_cast<std::uint32_t>(clip.bottom - clip.top);
  displayer->SetViewportRect(viewport);
  return true;
}

}  // namespace

template <class Base, class ScrollBar>
AbstractListCtrl<Base, ScrollBar>::AbstractListCtrl() : Base(0, 0, 20, 20, 0) {
  this->SetClassName("ListCtrl");
  this->ModifyFlags(FlagTabStop, 0);
  this->ModifyStyle(ListCtrlClickSelects | ListCtrlHeader | ListCtrlHideBar, ~0u);
  // The bars below are placed by the client height, so the client rectangle must be up to date
  // first.
  this->RecalcClientRect();
  verticalBar_ = new ScrollBar(this->Width() - kBarSize, 0, kBarSize, this->Height(), 0, 0);
  horizontalBar_ = new ScrollBar(0, this->ClientHeight() - kBarSize, this->Width() - kBarSize, kBarSize,
                                 SliderHorizontal, 0);
  // As a listener the list learns of the bars' positions and also of their deletion, see
  // ProcessEvent.
  for (ScrollBar* bar : {verticalBar_, horizontalBar_}) {
    bar->ModifyFlags(FlagCompositePart, FlagTabStop);
    this->Add(bar);
    bar->SetRange(0, 0, 0);
    bar->AddListener(this);
  }
  Recalc();
}

// Zero without the header style, so row arithmetic can add it unconditionally.
template <class Base, class ScrollBar>
std::int32_t AbstractListCtrl<Base, ScrollBar>::HeaderShownHeight() const {
  return (this->Style() & ListCtrlHeader) ? headerHeight_ : 0;
}

template <class Base, class ScrollBar>
std::int32_t AbstractListCtrl<Base, ScrollBar>::BarWidth() const {
  return verticalBar_ ? verticalBar_->Width() : 0;
}

template <class Base, class ScrollBar>
std::int32_t AbstractListCtrl<Base, ScrollBar>::BarHeight() const {
  return horizontalBar_ ? horizontalBar_->Height() : 0;
}

// The horizontal bar's maximum is the overflow set by LayoutColumns. At full sideways scroll a
// row's right edge therefore lies at the left edge of the vertical bar.
template <class Base, class ScrollBar>
std::int32_t AbstractListCtrl<Base, ScrollBar>::ContentWidth() const {
  return (horizontalBar_ ? horizontalBar_->Max() : 0) + this->ClientWidth() - BarWidth();
}

// Fits bars, ranges and visible row count to the current contents and size. Call it after changing
// anything these depend on.
template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::Recalc() {
  // A bar that is being deleted has its pointer set to null by ProcessEvent, and there is nothing
  // left to fit then.
  if (!verticalBar_ || !horizontalBar_) return;
  // The horizontal bar's height follows the columns, and the rows' room follows it.
  LayoutColumns();
  // Kept from before the vertical bar is resized, to notice below whether it appeared or went.
  const std::int32_t barWidth = BarWidth();
  const std::int32_t h = this->ClientHeight() - BarHeight();
  // Only whole rows count: a height of 200 with a header of 18 and rows of 16 gives 182 / 16 = 11.
  // The result is never more than the row count, and 0 in a control lower than its header.
  visibleRows_ = std::min(std::max(0, h - HeaderShownHeight()) / itemHeight_, RowCount());
  // A page keeps one row of the previous one in view, but moves by at least one row.
  verticalBar_->GetSlider()->SetPageStep(std::max(1, visibleRows_ - 1));
  const bool allFit = visibleRows_ >= RowCount();
  // Without ListCtrlHideBar the bar keeps its place even when every row fits, just with an empty
  // range.
  if ((this->Style() & ListCtrlHideBar) && allFit) {
    verticalBar_->SetSize(0, h);
  } else {
    verticalBar_->SetSize(kBarSize, h);
    verticalBar_->Component::SetPosition(this->ClientWidth() - kBarSize, 0);
  }
  // A bar that appeared or went changes the room of the filling column.
  if (BarWidth() != barWidth) LayoutColumns();
  if (allFit) {
    verticalBar_->SetRange(0, 0, 0);
    return;
  }
  // The maximum is the first row of the last page: 50 rows with 11 visible give 39.
  verticalBar_->SetRange(0, RowCount() - visibleRows_, 0);
  if (IsRow(selected_)) ScrollIntoView(selected_);
}

// Sets the room for the columns and the horizontal bar's range, and marks the column positions as
// stale. The positions themselves are worked out by PlaceColumns when next asked for.
template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::LayoutColumns() {
  if (!horizontalBar_) return;
  const std::int32_t clientWidth = this->ClientWidth();
  room_ = clientWidth - BarWidth();
  columnsPlaced_ = false;
  // A column that fills makes the widths add up to the room; otherwise they are the requested ones.
  const std::int32_t total = fillingColumns_ > 0 ? room_ : requestedTotal_;
  // Requested widths of 400 in a client width of 300 give a range of 100 and show the bar. With a
  // filling column the total is the room itself, which is no wider than the client area, so the
  // bar stays hidden.
  const std::int32_t overflow = std::max(0, total - clientWidth);
  const std::int32_t barHeight = overflow > 0 ? kBarSize : 0;
  horizontalBar_->Component::SetPosition(0, this->ClientHeight() - barHeight);
  horizontalBar_->SetSize(horizontalBar_->Width(), barHeight);
  horizontalBar_->SetRange(0, overflow, 0);
  // Narrower columns or a wider control may leave the old offset beyond the new range.
  horizontalOffset_ = std::clamp(horizontalOffset_, 0, overflow);
}

// Computes x and width of each column, once after each LayoutColumns. It is const because lookups
// and hit tests call it, so it writes to cached members. With a room of 280 and requested widths
// 100, -1 and 60, the space is 120 and the columns start at 0, 100 and 220.
template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::PlaceColumns() const {
  if (columnsPlaced_) return;
  columnsPlaced_ = true;
  // The first filling column takes what the requested widths leave of the room; the others none.
  const std::int32_t space = room_ - requestedTotal_;
  bool filled = false;
  std::int32_t total = 0;
  for (ListColumn& column : columns_) {
    if (column.requestedWidth == -1) {
      column.width = filled ? 0 : space;
      filled = true;
    } else {
      column.width = column.requestedWidth;
    }
    column.x = total;
    total += column.width;
  }
}

// Keeps the two totals in step with columns_, so it must run once for each column stored there.
// Only -1 marks a filling column; other widths are summed as they are.
template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::CountColumn(const ListColumn& column) {
  if (column.requestedWidth == -1) {
    ++fillingColumns_;
  } else {
    requestedTotal_ += column.requestedWidth;
  }
}

// Returns the index of the new column, which is placed last.
template <class Base, class ScrollBar>
std::int32_t AbstractListCtrl<Base, ScrollBar>::AddColumn(const std::string& title, std::int32_t width,
                                                          std::int32_t alignment) {
  ListColumn column;
  column.title = title;
  column.requestedWidth = width;
  column.alignment = alignment | TextMiddle;
  // Cells are looked up by this key and not by the column's index.
  column.key = rows_.KeyFor(title);
  columns_.push_back(column);
  CountColumn(column);
  Recalc();
  return ColumnCount() - 1;
}

// The pointer has up-to-date x and width, and is null for an unknown column. It points into
// columns_, so adding or clearing columns invalidates it.
template <class Base, class ScrollBar>
const ListColumn* AbstractListCtrl<Base, ScrollBar>::Column(std::int32_t column) const {
  PlaceColumns();
  return column >= 0 && column < ColumnCount() ? &columns_[static_cast<std::size_t>(column)] : nullptr;
}

// Turns a displayed row into its table row, or -1 if there is none. With order_ holding 2, 0, 1,
// the top row on screen is table row 2.
template <class Base, class ScrollBar>
std::int32_t AbstractListCtrl<Base, ScrollBar>::TableIndex(std::int32_t row) const {
  return IsRow(row) ? order_[static_cast<std::size_t>(row)] : -1;
}

// Takes a displayed row and is null when the row or the column is out of range; the accessors for
// text and value rely on that.
template <class Base, class ScrollBar>
const ListCell* AbstractListCtrl<Base, ScrollBar>::CellOf(std::int32_t row, std::int32_t column) const {
  const ListColumn* c = Column(column);
  return c && IsRow(row) ? rows_.Cell(TableIndex(row), c->key) : nullptr;
}

template <class Base, class ScrollBar>
ListCell* AbstractListCtrl<Base, ScrollBar>::CellOf(std::int32_t row, std::int32_t column) {
  const ListColumn* c = Column(column);
  return c && IsRow(row) ? rows_.Cell(TableIndex(row), c->key) : nullptr;
}

// Returns the displayed index of the first row, from the top, whose text matches exactly, or -1.
template <class Base, class ScrollBar>
std::int32_t AbstractListCtrl<Base, ScrollBar>::FindRow(std::int32_t column, const std::string& text) const {
  // CellOf gives null for an unknown column, and the loop uses its result directly.
  if (!Column(column)) return -1;
  for (std::int32_t row = 0; row < RowCount(); ++row)
    if (CellOf(row, column)->text == text) return row;
  return -1;
}

// Scrolls no further than needed, by moving the bar; firstVisible_ follows from the bar's event.
// With rows 0 to 10 visible, asking for row 15 sets position 15 - 11 + 1 = 5, which makes it the
// bottom row.
template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::ScrollIntoView(std::int32_t row) {
  if (!verticalBar_) return;
  if (row < firstVisible_) {
    verticalBar_->SetPosition(row);
  } else if (row >= firstVisible_ + visibleRows_) {
    verticalBar_->SetPosition(std::max(0, row - visibleRows_ + 1));
  }
}

template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::SetSelection(std::int32_t row) {
  // Clearing posts the event even if nothing was selected, whereas an unknown row or the row
  // already selected is ignored without one.
  if (row == -1) {
    selected_ = -1;
    this->PostOutputEvent(OutputListSelection, -1, 0);
    return;
  }
  if (!IsRow(row) || row == selected_) return;
  selected_ = row;
  ScrollIntoView(row);
  this->PostOutputEvent(OutputListSelection, row, 0);
}

// Returns the displayed index of the new row, or -1 while there are no columns.
template <class Base, class ScrollBar>
std::int32_t AbstractListCtrl<Base, ScrollBar>::AddRow(const std::string& text, std::int32_t value) {
  if (columns_.empty()) return -1;
  rows_.AddRow(ListCell{text, value});
  // The new row goes to the end of the display as well; it is not moved to its sorted place.
  order_.push_back(RowCount() - 1);
  Recalc();
  return RowCount() - 1;
}

template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::RemoveRow(std::int32_t row) {
  if (!IsRow(row)) return;
  // Read before order_ changes, since the same displayed index names another row afterwards.
  const std::int32_t removed = TableIndex(row);
  rows_.RemoveRow(removed);
  order_.erase(order_.begin() + row);
  // The rows after the removed one moved up in the table.
  for (std::int32_t& entry : order_)
    if (entry > removed) --entry;
  // Both marks are displayed indices: one on the removed row is dropped and one below it moves up,
  // so that it stays on its row. No selection event is posted for this.
  for (std::int32_t* mark : {&selected_, &hovered_}) {
    if (*mark == row) {
      *mark = -1;
    } else if (*mark > row) {
      --*mark;
    }
  }
  Recalc();
}

// The rows go too, since Clear empties the table and resets the width totals.
template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::RemoveAllColumns() {
  columns_.clear();
  Clear();
}

// Keeps the columns and the sort column, and posts no selection event.
template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::RemoveAllRows() {
  selected_ = -1;
  hovered_ = -1;
  rows_.RemoveRows();
  order_.clear();
  Recalc();
}

template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::Clear() {
  selected_ = -1;
  hovered_ = -1;
  // The columns that these named are gone.
  headerPress_ = -1;
  sortColumn_ = -1;
  rows_.Clear();
  order_.clear();
  columns_.clear();
  // These totals describe columns_ and must be emptied together with it, or the next AddColumn
  // would add to widths that no longer exist.
  requestedTotal_ = 0;
  fillingColumns_ = 0;
  Recalc();
}

// Returns an empty string for a cell that does not exist, the same as for an empty cell.
template <class Base, class ScrollBar>
std::string AbstractListCtrl<Base, ScrollBar>::GetCellText(std::int32_t row, std::int32_t column) const {
  const ListCell* cell = CellOf(row, column);
  return cell ? cell->text : std::string();
}

// Does nothing for an unknown cell. The display order stays as it is, even if this is the column
// last sorted by.
template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::SetCellText(std::int32_t row, std::int32_t column, const std::string& text) {
  if (ListCell* cell = CellOf(row, column)) cell->text = text;
}

template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::SetCellValue(std::int32_t row, std::int32_t column, std::int32_t value) {
  if (ListCell* cell = CellOf(row, column)) cell->value = value;
}

// A result of 0 can also mean that there is no such cell.
template <class Base, class ScrollBar>
std::int32_t AbstractListCtrl<Base, ScrollBar>::GetCellValue(std::int32_t row, std::int32_t column) const {
  const ListCell* cell = CellOf(row, column);
  return cell ? cell->value : 0;
}

// Gives the part of a row within the client height, in client coordinates, and false for rows
// scrolled off or nonexistent. With a header of 18, rows of 16 and row 3 at the top, row 5 starts
// at 18 + 2 * 16 = 50.
template <class Base, class ScrollBar>
bool AbstractListCtrl<Base, ScrollBar>::GetRowRect(std::int32_t row, Qor::Rect* out) const {
  if (!out || row < firstVisible_ || row >= RowCount()) return false;
  const std::int32_t top = HeaderShownHeight() + itemHeight_ * (row - firstVisible_);
  if (top >= this->ClientHeight()) return false;
  *out = Qor::Rect{-horizontalOffset_, top, ContentWidth() - horizontalOffset_,
                   std::min(top + itemHeight_, this->ClientHeight())};
  return true;
}

// Column -1 stands for the whole row. Unlike GetRowRect this does not cut the bottom at the client
// edge, so a partly visible row is still laid out at its full height.
template <class Base, class ScrollBar>
bool AbstractListCtrl<Base, ScrollBar>::GetCellRect(std::int32_t row, std::int32_t column, Qor::Rect* out) const {
  if (!out || row < firstVisible_ || row >= RowCount()) return false;
  const ListColumn* c = Column(column);
  if (!c && column != -1) return false;
  const std::int32_t top = HeaderShownHeight() + itemHeight_ * (row - firstVisible_);
  if (top >= this->ClientHeight()) return false;
  const std::int32_t left = c ? c->x : 0;
  const std::int32_t right = c ? left + c->width : ContentWidth();
  *out = Qor::Rect{left - horizontalOffset_, top, right - horizontalOffset_, top + itemHeight_};
  return true;
}

template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::GetRowsArea(Qor::Rect* out) const {
  if (!out) return;
  *out = Qor::Rect{-horizontalOffset_, HeaderShownHeight(), ContentWidth() - horizontalOffset_,
                   this->ClientHeight()};
}

template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::GetHeaderRect(Qor::Rect* out) const {
  if (!out) return;
  const std::int32_t right = (this->Style() & ListCtrlHeader) ? this->ClientWidth() : 0;
  *out = Qor::Rect{-horizontalOffset_, 0, right - horizontalOffset_, HeaderShownHeight()};
}

// Gives an empty rectangle for an unknown column and one of no height while the header is hidden.
template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::GetHeaderCellRect(std::int32_t column, Qor::Rect* out) const {
  if (!out) return;
  const ListColumn* c = Column(column);
  if (!c) {
    *out = Qor::Rect{0, 0, 0, 0};
  } else if (this->Style() & ListCtrlHeader) {
    *out = Qor::Rect{c->x - horizontalOffset_, 0, c->x + c->width - horizontalOffset_, headerHeight_};
  } else {
    *out = Qor::Rect{-horizontalOffset_, 0, this->ClientWidth() - horizontalOffset_, 0};
  }
}

// Takes x in content coordinates, with the sideways scroll already added. A column of width 0 is
// never hit, and -1 means that x lies beside the columns.
template <class Base, class ScrollBar>
std::int32_t AbstractListCtrl<Base, ScrollBar>::ColumnAtX(std::int32_t x) const {
  PlaceColumns();
  for (std::int32_t i = 0; i < ColumnCount(); ++i) {
    const ListColumn& c = columns_[static_cast<std::size_t>(i)];
    if (x >= c.x && x < c.x + c.width) return i;
  }
  return -1;
}

// True anywhere in the header, also beside the columns, where the column comes out as -1.
template <class Base, class ScrollBar>
bool AbstractListCtrl<Base, ScrollBar>::HeaderColumnAt(Qor::Point point, std::int32_t* column) const {
  Qor::Rect header;
  GetHeaderRect(&header);
  if (!header.Contains(point)) return false;
  if (column) *column = ColumnAtX(point.x + horizontalOffset_);
  return true;
}

// The result tells whether a column was hit, not whether a row was: below the last row it can be
// true with row -1. Outside the rows area both outputs are left untouched.
template <class Base, class ScrollBar>
bool AbstractListCtrl<Base, ScrollBar>::CellAt(Qor::Point point, std::int32_t* row, std::int32_t* column) {
  Qor::Rect area;
  GetRowsArea(&area);
  if (!area.Contains(point)) return false;
  // With a header of 18, rows of 16 and row 3 at the top, y = 50 gives 32 / 16 + 3 = 5.
  std::int32_t r = (point.y - HeaderShownHeight()) / itemHeight_ + firstVisible_;
  if (r >= RowCount()) {
    r = -1;
    // Past the rows a click cannot complete a double click.
    lastClick_ = 0;
  }
  // The area starts at minus the scroll offset, so this subtraction turns the client x into a
  // content x.
  const std::int32_t c = ColumnAtX(point.x - area.left);
  if (row) *row = r;
  if (column) *column = c;
  return c != -1;
}

// Takes table rows, not displayed ones. Only the text counts, so "10" sorts before "9". Equal
// texts give false both ways, and an unknown column gives false for each pair, which leaves the
// order alone.
template <class Base, class ScrollBar>
bool AbstractListCtrl<Base, ScrollBar>::SortsBefore(std::int32_t a, std::int32_t b) const {
  const ListColumn* c = Column(sortColumn_);
  const ListCell* first = c ? rows_.Cell(a, c->key) : nullptr;
  const ListCell* second = c ? rows_.Cell(b, c->key) : nullptr;
  if (!first || !second) return false;
  // Byte by byte: the character traits compare as unsigned bytes.
  return sortDescending_ ? second->text < first->text : first->text < second->text;
}

template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::SortByColumn(std::int32_t column) {
  // Sorting by the same column again reverses the direction; a new column starts descending. This
  // is recorded even when there are too few rows to sort.
  if (column == sortColumn_) {
    sortDescending_ = !sortDescending_;
  } else {
    sortColumn_ = column;
    sortDescending_ = true;
  }
  const std::size_t count = order_.size();
  if (count < 2) return;
  // Selection and hover are display indices: they follow their rows to the new places.
  const std::int32_t selectedRow = TableIndex(selected_);
  const std::int32_t hoveredRow = TableIndex(hovered_);
  // Swaps entries of order_ only, comparing each pair, so the time grows with the square of the
  // row count. Rows with equal text may change places among themselves.
  for (std::size_t i = 0; i + 1 < count; ++i)
    for (std::size_t j = i + 1; j < count; ++j)
      if (SortsBefore(order_[j], order_[i])) std::swap(order_[i], order_[j]);
  selected_ = DisplayIndex(selectedRow);
  hovered_ = DisplayIndex(hoveredRow);
}

// The reverse of TableIndex, found by a linear search; -1 for a row that is not there.
template <class Base, class ScrollBar>
std::int32_t AbstractListCtrl<Base, ScrollBar>::DisplayIndex(std::int32_t tableIndex) const {
  const auto place = std::find(order_.begin(), order_.end(), tableIndex);
  return tableIndex == -1 || place == order_.end() ? -1 : static_cast<std::int32_t>(place - order_.begin());
}

template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::SetItemHeight(std::int32_t height) {
  // Rows are counted by dividing by the item height.
  itemHeight_ = std::max(height, 1);
  Recalc();
}

template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::SetHeaderHeight(std::int32_t height) {
  headerHeight_ = std::max(height, 0);
  Recalc();
}

// Derives the row and header heights from the font, replacing any set before. A null font reaches
// the base class but leaves the heights as they were.
template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::SetFont(KFont* font) {
  Base::SetFont(font);
  if (!font) return;
  itemHeight_ = std::max(kMinItemHeight, font->TextHeight(kHeightSample));
  headerHeight_ = itemHeight_ + 2;
  Recalc();
}

template <class Base, class ScrollBar>
bool AbstractListCtrl<Base, ScrollBar>::ParseXML(const Qor::Strings::XMLElement* element,
                                                 Qor::IEnvironment* environment) {
  const bool parsed = Base::ParseXML(element, environment);
  if (!element) return parsed;
  // Read after the base class has parsed, so a height given here replaces one that a font may have
  // set by then.
  if (element->HasAttribute("ItemHeight")) SetItemHeight(DescribedSize(Number(*element, "ItemHeight")));
  if (element->HasAttribute("HeaderHeight")) SetHeaderHeight(DescribedSize(Number(*element, "HeaderHeight")));
  for (const auto& child : element->Children()) {
    if (child->Name() != "Column") continue;
    // Name serves as the title only for a column without an ID; one with an ID starts with an
    // empty title.
    const std::string title = child->HasAttribute("ID") ? std::string() : child->GetAttribute("Name");
    AddColumn(title, DescribedColumnWidth(Number(*child, "Width")),
              static_cast<std::int32_t>(Number(*child, "TextAlignment")));
  }
  return parsed;
}

template <class Base, class ScrollBar>
bool AbstractListCtrl<Base, ScrollBar>::ProcessEvent(const OutputEvent& event) {
  // The other methods test these pointers, so they must be null before the bar is gone.
  if (event.type == OutputDeleting) {
    if (event.sender == verticalBar_) verticalBar_ = nullptr;
    if (event.sender == horizontalBar_) horizontalBar_ = nullptr;
    return false;
  }
  if (event.type != OutputScrolled) return false;
  // The second test keeps an event without a sender from matching a bar pointer that is already
  // null.
  if (event.sender == verticalBar_ && verticalBar_) firstVisible_ = static_cast<std::int32_t>(event.p1);
  if (event.sender == horizontalBar_ && horizontalBar_) horizontalOffset_ = static_cast<std::int32_t>(event.p1);
  return false;
}

template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::OnMouseMove(const ComponentEvent& event) {
  // A press is accepted only while armed, and this rearms the list once a move arrives with the
  // left button up.
  if (!(event.buttons & kLeftButton)) armed_ = true;
  const Qor::Point p = ClientPoint(this, event);
  std::int32_t column = -1;
  // A header press sorts at the next move over the header, provided that it is still on the
  // pressed column; another column cancels it. Moves outside the header leave the press waiting.
  if (headerPress_ != -1 && HeaderColumnAt(p, &column)) {
    if (column == headerPress_ && (this->Style() & ListCtrlSortByTitle)) SortByColumn(column);
    headerPress_ = -1;
  }
  std::int32_t row = -1;
  hovered_ = CellAt(p, &row, &column) ? row : -1;
}

template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::OnLeftDown(const ComponentEvent& event) {
  const Qor::Point p = ClientPoint(this, event);
  std::int32_t column = -1;
  if (HeaderColumnAt(p, &column)) {
    this->PostOutputEvent(OutputListHeaderClicked, -1, column);
    // Beside the columns this is -1, which also means that no press is waiting.
    headerPress_ = column;
  } else {
    headerPress_ = -1;
  }
  std::int32_t row = -1;
  if (!CellAt(p, &row, &column) || !(event.buttons & kLeftButton) || !armed_) return;
  // Disarmed first, so that further press events do not count until OnMouseMove rearms the list.
  armed_ = false;
  OnClick(row, column);
}

template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::OnClick(std::int32_t row, std::int32_t column) {
  // Without this style a click reports the cell and leaves the selection alone.
  if (!(this->Style() & ListCtrlClickSelects)) {
    if (row != -1) this->PostOutputEvent(OutputListCell, TableIndex(row), column);
    return;
  }
  const std::uint64_t now = ClickTicks();
  // Decided before SetSelection, because the row must already have been selected by an earlier
  // click. With a limit of 500, clicks on one row at 1000 and 1200 make a double click.
  const bool doubleClick = row != -1 && row == selected_ && lastClick_ != 0 && now - lastClick_ <= DoubleClickTime();
  SetSelection(row);
  // Cell and double click events carry the table row, whereas the selection and enter events carry
  // the displayed row.
  if (row != -1) this->PostOutputEvent(OutputListCell, TableIndex(row), column);
  lastClick_ = now;
  if (doubleClick && selected_ != -1) this->PostOutputEvent(OutputListDoubleClick, TableIndex(selected_), 0);
}

// Needs at least one row, which OnEvent checks, so that 0 and last are valid rows. False means the
// key was not used and goes on to the base class.
template <class Base, class ScrollBar>
bool AbstractListCtrl<Base, ScrollBar>::OnKey(std::uint16_t key) {
  const std::int32_t last = RowCount() - 1;
  switch (key) {
    case KeyEnter:
    case KeyPadEnter:
      if (selected_ == -1) return false;
      this->PostOutputEvent(OutputListEnter, selected_, 0);
      return true;
    case KeyHome:
    case KeyPadHome:
      if (selected_ == 0) return false;
      SetSelection(0);
      return true;
    case KeyUp:
    case KeyPadUp:
      // Without a selection this asks for -2, which changes nothing.
      if (selected_ == 0) return false;
      SetSelection(selected_ - 1);
      return true;
    case KeyPageUp:
    case KeyPadPageUp:
      // Also works without a selection: -1 minus the page is raised to 0, the first row.
      SetSelection(std::max(0, selected_ - visibleRows_));
      return true;
    case KeyEnd:
    case KeyPadEnd:
      if (selected_ == last) return false;
      SetSelection(last);
      return true;
    case KeyDown:
    case KeyPadDown:
      // Compared without sign: without a selection nothing moves.
      if (static_cast<std::uint32_t>(selected_) >= static_cast<std::uint32_t>(last)) return false;
      SetSelection(selected_ + 1);
      return true;
    case KeyPageDown:
    case KeyPadPageDown:
      // A control too low for one row still lands on a row.
      SetSelection(std::max(0, std::min(selected_ + visibleRows_, last)));
      return true;
    default:
      return false;
  }
}

template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::OnResize() {
  this->RecalcClientRect();
  if (!verticalBar_ || !horizontalBar_) return;
  verticalBar_->Component::SetPosition(this->ClientWidth() - verticalBar_->Width(), 0);
  verticalBar_->SetSize(verticalBar_->Width(), this->ClientHeight());
  horizontalBar_->Component::SetPosition(0, this->ClientHeight() - horizontalBar_->Height());
  // The horizontal bar's width is set here because LayoutColumns changes only its height.
  horizontalBar_->SetSize(this->ClientWidth(), horizontalBar_->Height());
  Recalc();
}

template <class Base, class ScrollBar>
bool AbstractListCtrl<Base, ScrollBar>::OnEvent(const ComponentEvent& event) {
  const bool enabled = Component::IsEnabledInTree(this);
  switch (event.type) {
    case EventMouseLeft:
      hovered_ = -1;
      break;
    case EventMouseMove:
      if (enabled) OnMouseMove(event);
      break;
    case EventWheel:
      if (this->IsMouseInside() && verticalBar_) {
        // The bar expects coordinates relative to itself, and a copy leaves the caller's event as
        // it was. This lets the wheel scroll from anywhere over the list.
        ComponentEvent wheel = event;
        wheel.x -= verticalBar_->X();
        wheel.y -= verticalBar_->Y();
        verticalBar_->HandleEvent(&wheel);
        return true;
      }
      break;
    case EventLeftDown:
      if (enabled) OnLeftDown(event);
      break;
    case EventLeftUp:
      // Whatever the state, the mouse is not left captured.
      ReleaseCaptureHeldBy(this);
      break;
    case EventKeyDown:
      if (RowCount() > 0 && OnKey(event.key)) return true;
      break;
    case EventSetSize:
    case EventSetClientSize: {
      // The base class goes first so that OnResize measures the new size.
      const bool handled = Base::OnEvent(event);
      OnResize();
      return handled;
    }
    default:
      break;
  }
  return Base::OnEvent(event);
}

// Takes over contents, heights, sorting and selection. Hover and scroll offsets are not copied.
template <class Base, class ScrollBar>
void AbstractListCtrl<Base, ScrollBar>::CopyListFrom(const AbstractListCtrl& from) {
  headerHeight_ = from.headerHeight_;
  itemHeight_ = from.itemHeight_;
  rows_ = from.rows_;
  order_ = from.order_;
  columns_ = from.columns_;
  requestedTotal_ = 0;
  fillingColumns_ = 0;
  for (const ListColumn& column : columns_) CountColumn(column);
  sortColumn_ = from.sortColumn_;
  sortDescending_ = from.sortDescending_;
  Recalc();
  // Comes after Recalc because scrolling to the row needs the new visible row count. The copy
  // posts its own selection event.
  if (IsRow(from.selected_)) SetSelection(from.selected_);
}

// The member functions are defined in this source file, so each combination of base and bar in use
// has to be instantiated here.
template class AbstractListCtrl<GUIComponent, GUIScrollBar>;

// --- the drawn list control ---

GUIListControl::GUIListControl() {
  SetClassName(kFactoryName);
  ModifyEdge(EdgeSunken, 0);
}

Korvo::ICloneAble* GUIListControl::Create() { return new GUIListControl(); }

Korvo::ICloneAble* GUIListControl::Clone() {
  auto* copy = new GUIListControl();
  CopySkinnedState(*this, *copy);
  // Done after the skin state, so the copy ends up with the source's row and header heights.
  copy->CopyListFrom(*this);
  copy->SetClassName(kFactoryName);
  return copy;
}

void GUIListControl::SetSection(int index, const Korvo::SectionData& section) {
  AbstractListCtrl<GUIComponent, GUIScrollBar>::SetSection(index, section);
  Recalc();
}

bool GUIListControl::OnEvent(const ComponentEvent& event) {
  if (event.type == EventCustomSectionSet)
    PassArrowSection(*this, VerticalBar(), static_cast<std::uint32_t>(event.param));
  return AbstractListCtrl<GUIComponent, GUIScrollBar>::OnEvent(event);
}

void GUIListControl::DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) {
  KRenderer* renderer = displayer ? displayer->GetRenderer() : nullptr;
  if (!renderer) return;
  // DrawCell narrows the viewport for each cell and does not put it back, so it is saved here for
  // the end.
  Viewport restore;
  renderer->GetViewport(&restore);
  if (Style() & ListCtrlHeader) DisplayHeader(displayer, x, y);
  renderer->SetBlendPreset(BlendPreset::VertexColour);
  Qor::Rect rect;
  // False when nothing is selected or the row is out of view. The fills come before the rows so
  // that the text lies on top.
  if (GetRowRect(GetSelection(), &rect))
    displayer->FillRect(x + rect.left, y + rect.top, rect.right - rect.left, rect.bottom - rect.top,
                        GetColour(ColourHighlight));
  if (GetRowRect(GetHovered(), &rect))
    displayer->FillRect(x + rect.left, y + rect.top, rect.right - rect.left, rect.bottom - rect.top,
                        GetColour(kColourHotlight));
  // DisplayRows ends only when a cell reports that its row is out of reach; without columns no
  // cell would be asked and the loop would not end.
  if (ColumnCount() > 0) DisplayRows(displayer, x, y);
  renderer->SetViewport(&restore);
}

void GUIListControl::DisplayHeader(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) {
  KRenderer* renderer = displayer->GetRenderer();
  Viewport restore;
  renderer->GetViewport(&restore);
  for (std::int32_t c = 0; c < ColumnCount(); ++c) {
    Qor::Rect cell;
    GetHeaderCellRect(c, &cell);
    // Set anew for each cell, since drawing the previous title comes in between.
    renderer->SetBlendPreset(BlendPreset::VertexColour);
    renderer->SetTexture(0, nullptr);
    displayer->DrawEdges(this, EdgeRaised, Qor::Rect{x + cell.left, y + cell.top, x + cell.right, y + cell.bottom},
                         false);
    if (!GetFont()) continue;
    const Qor::Rect inner{cell.left + kTitleInset, cell.top + kTitleInset, cell.right - kTitleInset,
                          cell.bottom - kTitleInset};
    if (!NarrowViewport(displayer, x + inner.left, x + inner.right)) continue;
    displayer->DrawText(GetFont(), x, y, Column(c)->title.c_str(), Column(c)->alignment,
                        GetColour(ColourWindowText), &inner);
    // The next cell's edges must not be cut to the viewport of this title.
    renderer->SetViewport(&restore);
  }
}

void GUIListControl::DisplayRows(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) {
  for (std::int32_t row = FirstVisible();; ++row) {
    if (HasFlag(FlagOwnerDrawRows)) {
      Qor::Rect rect;
      // Column -1 asks for the full row; false means past the last row or below the client area.
      if (!GetCellRect(row, -1, &rect)) return;
      DrawRowOwner(displayer, x, y, row, rect);
      continue;
    }
    for (std::int32_t c = 0; c < ColumnCount(); ++c)
      if (!DrawCell(displayer, x, y, row, c)) return;
  }
}

// False means that no further rows can show. A cell that merely has nothing to draw returns true,
// so the loop goes on.
bool GUIListControl::DrawCell(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y, std::int32_t row,
                              std::int32_t column) {
  Qor::Rect cell;
  if (!GetCellRect(row, column, &cell)) return false;
  // A cell scrolled out sideways draws nothing; the ones after it may still show.
  if (!NarrowViewport(displayer, x + cell.left, x + cell.right) || !GetFont()) return true;
  std::uint32_t colour = GetColour(ColourWindowText);
  // Selection wins over hover for the text colour when both are on one row.
  if (row == GetSelection()) {
    colour = GetColour(ColourHighlightText);
  } else if (row == GetHovered()) {
    colour = GetColour(kColourHotlightText);
  }
  displayer->DrawText(GetFont(), x, y, GetCellText(row, column).c_str(), Column(column)->alignment, colour, &cell);
  return true;
}

void GUIListControl::DrawRowOwner(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y, std::int32_t row,
                                  const Qor::Rect& rect) {
  DrawContext context;
  context.component = this;
  context.x = x;
  context.y = y;
  // This is the displayed row; the table row has to be looked up with TableIndex.
  context.item = row;
  // Left and top are relative to the control's x and y, which are passed separately.
  context.reserved[0] = rect.left;
  context.reserved[1] = rect.top;
  context.width = rect.right - rect.left;
  context.height = rect.bottom - rect.top;
  context.renderer = displayer->GetRenderer();
  // The context lives on this stack frame, so a receiver must finish with it during the call and
  // not keep the pointer.
  SendOutputEvent(OutputOwnerDrawRow, reinterpret_cast<std::intptr_t>(&context));
}

}  // namespace GUI
