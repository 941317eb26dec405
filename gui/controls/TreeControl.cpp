/*
 * Keeps a tree of text items and shows it as a scrollable list of rows with selection, hover,
 * expanding and collapsing. ItemTree owns the nodes and links them; the control template turns
 * them into rows by walking visible items from firstVisible_, which must match scrollPos_. A
 * change of items, size or collapsed state goes through UpdateLayout, which recounts the rows,
 * sets the scroll bar's range and reads its position back. Mouse and key input ends in SelectItem
 * or ChangeCollapsed, and these post the output events. GUITreeCtrl adds the drawing, using the
 * same row rectangles as the mouse handling.
 */
#include "gui/controls/TreeControl.h"

#include <algorithm>
#include <limits>

#include "base/data/XMLElement.h"
#include "base/log/DebugLog.h"
#include "base/text/NumberText.h"
#include "gui/components/ClickClock.h"
#include "gui/components/ComponentCopy.h"
#include "gui/controls/ArrowSkins.h"
#include "gui/controls/ControlSupport.h"
#include "gui/controls/ScrollBar.h"
#include "gui/core/DescribedNumbers.h"
#include "gui/core/GUIComponentDisplayer.h"

namespace GUI {

namespace {

constexpr std::int32_t kBarWidth = 20;
constexpr std::int32_t kDefaultSize = 20;
// Item heights are kept between these, so that row arithmetic stays small.
constexpr std::int32_t kMinItemHeight = 4;
constexpr std::int32_t kMaxItemHeight = 0xFFFF;
constexpr std::int32_t kTextFlags = 13;  // left, vertically centred
constexpr std::uint32_t kSelectedTint = 0x80FFFFFFu;
constexpr std::uint32_t kHoverTint = 0x803030A0u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

enum TreeKey : std::uint16_t {
  KeyPadLeft = 75,
  KeyPadRight = 77,
  KeyLeft = 203,
  KeyRight = 205,
};

// Narrows a 64-bit coordinate to 32 bits by pinning it to the nearest limit, so that a very deep
// or far item cannot wrap round to the other side of the view.
std::int32_t Saturate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Climbs from the item through its parents, so an item counts as being within its own subtree.
// Callers that mean only descendants compare the two items as well.
bool IsWithinSubtree(const TreeItem* item, const TreeItem* top) {
  for (const TreeItem* a = item; a; a = a->parent)
    if (a == top) return true;
  return false;
}

}  // namespace

// --- the item tree ---

TreeItem* ItemTree::Append(TreeItem* parent, const std::string& text, std::uint32_t data) {
  // A parent from another tree is refused before anything is linked, so a failed call leaves this
  // tree as it was.
  if (parent && !Owns(parent)) return nullptr;
  auto owned = std::make_unique<TreeItem>();
  TreeItem* item = owned.get();
  item->text = text;
  item->data = data;
  item->parent = parent;
  // References to the link fields let one piece of code serve both a parent's child list and the
  // top-level list, whose ends are kept in first_ and last_.
  TreeItem*& first = parent ? parent->firstChild : first_;
  TreeItem*& last = parent ? parent->lastChild : last_;
  item->prevSibling = last;
  if (last) {
    last->nextSibling = item;
  } else {
    first = item;
  }
  last = item;
  // Ownership passes to the map only here. The raw pointer stays valid because moving the
  // unique_ptr does not move the node it holds.
  items_.emplace(item, std::move(owned));
  return item;
}

// Emptying the map destroys every node, so all item pointers held outside become invalid and their
// holders must drop them.
void ItemTree::Clear() {
  items_.clear();
  first_ = nullptr;
  last_ = nullptr;
}

// Rebuilds the source's structure with new nodes. Nothing points back into the source afterwards,
// and existing items of this tree are destroyed first.
void ItemTree::CopyFrom(const ItemTree& from) {
  // Without this test, copying a tree onto itself would clear the source before it is read.
  if (&from == this) return;
  Clear();
  std::unordered_map<const TreeItem*, TreeItem*> copies;
  // The walk includes collapsed branches and meets a parent before its children, so the parent's
  // copy is already in the map when a child needs it. Siblings are appended in their original
  // order.
  for (const TreeItem* source = from.first_; source; source = Next(source)) {
    TreeItem* parent = source->parent ? copies[source->parent] : nullptr;
    TreeItem* copy = Append(parent, source->text, source->data);
    copy->collapsed = source->collapsed;
    copy->image = source->image;
    copies[source] = copy;
  }
}

// Steps in preorder: first child, else next sibling, else the next sibling of the nearest ancestor
// that has one. With skipCollapsed the children of a collapsed item are passed over. For A with
// child A1, followed by B, the order is A, A1, B, or A, B when A is collapsed.
TreeItem* ItemTree::Next(const TreeItem* item, bool skipCollapsed) {
  if (!item) return nullptr;
  if (item->firstChild && !(skipCollapsed && item->collapsed)) return item->firstChild;
  for (const TreeItem* a = item; a; a = a->parent)
    if (a->nextSibling) return a->nextSibling;
  return nullptr;
}

// --- the behaviour ---

template <class Base, class ScrollBar>
AbstractTreeCtrl<Base, ScrollBar>::AbstractTreeCtrl() : Base(0, 0, kDefaultSize, kDefaultSize, 0) {
  this->SetClassName("TreeCtrl");
  this->ModifyFlags(FlagTabStop, 0);
  scrollBar_ = new ScrollBar(this->Width() - kBarWidth, 0, kBarWidth, this->Height(), 0, 0);
  // Marks the bar as part of this control; a slider with this flag, for instance, leaves the wheel
  // to the control around it.
  scrollBar_->ModifyFlags(FlagCompositePart, 0);
  this->Add(scrollBar_);
  scrollBar_->SetRange(0, 0, 0);
  // From here on the bar's output events reach ProcessEvent, which keeps the top row in step with
  // it and notices its deletion.
  scrollBar_->AddListener(this);
  Base::ModifyStyle(kDefaultTreeStyle, ~0u);
}

template <class Base, class ScrollBar>
AbstractTreeCtrl<Base, ScrollBar>::~AbstractTreeCtrl() {
  // The pointer is null if the bar reported its own deletion earlier; otherwise the bar must
  // forget this listener before the control is gone.
  if (scrollBar_) scrollBar_->RemoveListener(this);
}

template <class Base, class ScrollBar>
std::int32_t AbstractTreeCtrl<Base, ScrollBar>::ViewWidth() const {
  return this->ClientWidth() - (scrollBar_ ? scrollBar_->Width() : 0);
}

template <class Base, class ScrollBar>
std::int32_t AbstractTreeCtrl<Base, ScrollBar>::Depth(const TreeItem* item) {
  std::int32_t depth = 0;
  for (const TreeItem* a = item ? item->parent : nullptr; a; a = a->parent) ++depth;
  return depth;
}

template <class Base, class ScrollBar>
void AbstractTreeCtrl<Base, ScrollBar>::GetViewRect(Qor::Rect* out) const {
  if (out) *out = Qor::Rect{0, 0, ViewWidth(), this->ClientHeight()};
}

// Looks only at the ancestors: a collapsed item is itself visible, its descendants are not. Being
// scrolled out of view plays no part here.
template <class Base, class ScrollBar>
bool AbstractTreeCtrl<Base, ScrollBar>::IsVisible(const TreeItem* item) const {
  for (const TreeItem* a = item ? item->parent : nullptr; a; a = a->parent)
    if (a->collapsed) return false;
  return true;
}

// The reverse of the visible walk: the deepest last visible descendant of the previous sibling, or
// the parent when there is no previous sibling. It returns null before the first item.
template <class Base, class ScrollBar>
TreeItem* AbstractTreeCtrl<Base, ScrollBar>::PrevVisible(const TreeItem* item) const {
  if (!item) return nullptr;
  const auto previous = [](const TreeItem* i, bool skipCollapsed) -> TreeItem* {
    if (!i->prevSibling) return i->parent;
    TreeItem* p = i->prevSibling;
    while (p->lastChild && !(skipCollapsed && p->collapsed)) p = p->lastChild;
    return p;
  };
  // From a visible item the step is direct; from a hidden one walk back until visible.
  if (IsVisible(item)) return previous(item, true);
  // The hidden start needs the full preorder, since skipping collapsed branches would be judged
  // from inside one of them. Each step is tested until an item with no collapsed ancestor turns
  // up.
  TreeItem* p = previous(item, false);
  while (p && !IsVisible(p)) p = previous(p, false);
  return p;
}

// Counts from the first item on each call, so the cost grows with the index. A negative index or
// one past the last visible row gives null.
template <class Base, class ScrollBar>
TreeItem* AbstractTreeCtrl<Base, ScrollBar>::VisibleAt(std::int32_t index) const {
  if (index < 0) return nullptr;
  TreeItem* item = items_.First();
  for (std::int32_t i = 0; i < index && item; ++i) item = NextVisible(item);
  return item;
}

// Counts the visible items before this one. A hidden item therefore gets a number too: with rows
// A, B and a hidden child of B, the child yields 2. Null yields 0, so callers test for it first
// where that matters.
template <class Base, class ScrollBar>
std::int32_t AbstractTreeCtrl<Base, ScrollBar>::VisibleIndex(const TreeItem* item) const {
  std::int32_t index = 0;
  for (const TreeItem* p = PrevVisible(item); p; p = PrevVisible(p)) ++index;
  return index;
}

// Counts every item in preorder, including those under collapsed parents. The same number can thus
// mean another item than it does for VisibleAt.
template <class Base, class ScrollBar>
TreeItem* AbstractTreeCtrl<Base, ScrollBar>::PreorderAt(std::int32_t index) const {
  if (index < 0 || index >= ItemCount()) return nullptr;
  TreeItem* item = items_.First();
  for (std::int32_t i = 0; i < index && item; ++i) item = NextItem(item);
  return item;
}

// The row is relative to the top of the view, not to the whole list. Items above the top row,
// below the bottom edge or hidden give -1, which the rectangle methods then refuse.
template <class Base, class ScrollBar>
std::int32_t AbstractTreeCtrl<Base, ScrollBar>::RowOf(const TreeItem* item) const {
  if (!item) return -1;
  Qor::Rect rect;
  std::int32_t row = 0;
  for (const TreeItem* i = firstVisible_; i && TextRectAt(i, row, &rect); i = NextVisible(i), ++row)
    if (i == item) return row;
  return -1;
}

// Succeeds for rows that show at least partly: with a client height of 50 and items 20 high, row 2
// starts at 40 and passes, row 3 starts at 60 and fails. Loops over rows rely on this failure to
// stop at the bottom edge. On failure the output is left untouched.
template <class Base, class ScrollBar>
bool AbstractTreeCtrl<Base, ScrollBar>::TextRectAt(const TreeItem* item, std::int32_t row, Qor::Rect* out) const {
  if (!item || !out || row < 0) return false;
  // The products are formed in 64 bits, since a large row or depth could overflow 32 bits before
  // the result is saturated.
  const std::int64_t top = std::int64_t{row} * itemHeight_;
  const std::int64_t bottom = top + itemHeight_;
  if (bottom < 0 || top >= this->ClientHeight()) return false;
  const std::int64_t left =
      std::int64_t{Depth(item)} * indent_ + leftMargin_ + Column(TreeToggleBoxes) + Column(TreeIcons);
  *out = Qor::Rect{Saturate(left), Saturate(top), ViewWidth(), Saturate(bottom)};
  return true;
}

// A square as wide as the item is high, placed at the item's indentation. It exists whenever the
// style asks for boxes, even for an item without children; drawing and toggling check for children
// themselves.
template <class Base, class ScrollBar>
bool AbstractTreeCtrl<Base, ScrollBar>::ToggleRectAt(const TreeItem* item, std::int32_t row, Qor::Rect* out) const {
  Qor::Rect text;
  if (!(this->Style() & TreeToggleBoxes) || !TextRectAt(item, row, &text)) return false;
  const std::int64_t left = std::int64_t{Depth(item)} * indent_;
  *out = Qor::Rect{Saturate(left), text.top, Saturate(left + itemHeight_), text.bottom};
  return true;
}

// Starts one item height to the right of the item's indentation, and gives no rectangle when
// margin and icon column together have no width.
template <class Base, class ScrollBar>
bool AbstractTreeCtrl<Base, ScrollBar>::IconRectAt(const TreeItem* item, std::int32_t row, Qor::Rect* out) const {
  const std::int32_t width = leftMargin_ + Column(TreeIcons);
  Qor::Rect text;
  if (width == 0 || !TextRectAt(item, row, &text)) return false;
  const std::int64_t left = std::int64_t{itemHeight_} + std::int64_t{Depth(item)} * indent_;
  *out = Qor::Rect{Saturate(left), text.top, Saturate(left + width), text.bottom};
  return true;
}

template <class Base, class ScrollBar>
bool AbstractTreeCtrl<Base, ScrollBar>::GetItemRect(const TreeItem* item, Qor::Rect* out) const {
  return TextRectAt(item, RowOf(item), out);
}

template <class Base, class ScrollBar>
bool AbstractTreeCtrl<Base, ScrollBar>::GetToggleRect(const TreeItem* item, Qor::Rect* out) const {
  return ToggleRectAt(item, RowOf(item), out);
}

template <class Base, class ScrollBar>
bool AbstractTreeCtrl<Base, ScrollBar>::GetIconRect(const TreeItem* item, Qor::Rect* out) const {
  return IconRectAt(item, RowOf(item), out);
}

// Takes the position from the bar and looks up the item for it again, so both fields change
// together. Without a bar the list starts at its first row.
template <class Base, class ScrollBar>
void AbstractTreeCtrl<Base, ScrollBar>::SyncToScrollBar() {
  scrollPos_ = scrollBar_ ? scrollBar_->GetPosition() : 0;
  firstVisible_ = VisibleAt(scrollPos_);
}

// Reads the position back from the bar instead of keeping the argument, so scrollPos_ holds
// whatever the bar settled on.
template <class Base, class ScrollBar>
void AbstractTreeCtrl<Base, ScrollBar>::SetScrollPosition(std::int32_t position) {
  if (scrollBar_) scrollBar_->SetPosition(position);
  SyncToScrollBar();
}

template <class Base, class ScrollBar>
void AbstractTreeCtrl<Base, ScrollBar>::ScrollToSelection() {
  // Without a selection the view stays where it is.
  if (selectedIndex_ < 0) return;
  // Scrolls no further than needed: a selection above the view becomes the top row, one below
  // becomes the last full row. With the top at 3, a page of 5 and selection 9, the new top is 9 -
  // 5 + 1 = 5.
  if (selectedIndex_ < scrollPos_) {
    SetScrollPosition(selectedIndex_);
  } else if (selectedIndex_ >= scrollPos_ + pageSize_) {
    SetScrollPosition(std::max(selectedIndex_ - pageSize_ + 1, 0));
  }
}

// Must run after anything that changes the number of visible rows or the size of the view. It
// recomputes the selected index first, because rows added or hidden above the selection shift it,
// and the final scroll uses it.
template <class Base, class ScrollBar>
void AbstractTreeCtrl<Base, ScrollBar>::UpdateLayout() {
  selectedIndex_ = selected_ ? VisibleIndex(selected_) : -1;
  visibleCount_ = 0;
  for (const TreeItem* i = items_.First(); i; i = NextVisible(i)) ++visibleCount_;
  // Only whole rows count towards the page: 110 pixels with items 20 high give 5. The item height
  // must not be 0 here, which the lower limit in the height event ensures.
  const std::int32_t page = std::max(0, this->ClientHeight() / itemHeight_);
  pageSize_ = std::min(visibleCount_, page);
  if (scrollBar_) {
    const bool hidden = (this->Style() & TreeHideIdleScrollBar) && pageSize_ >= visibleCount_;
    // A hidden bar keeps existing with width 0, so ViewWidth hands its space to the rows without a
    // special case.
    const std::int32_t width = hidden ? 0 : kBarWidth;
    scrollBar_->SetSize(width, scrollBar_->Height());
    // The qualified call moves the bar within the control; the bar's own SetPosition takes a
    // scroll position instead.
    scrollBar_->Component::SetPosition(this->ClientWidth() - width, 0);
    // The last position puts the final row at the bottom of the page: 12 rows with a page of 5
    // give a range from 0 to 7.
    scrollBar_->SetRange(0, visibleCount_ >= page ? visibleCount_ - page : 0, 0);
    // A page click moves one row less than a page, so one row stays in view for orientation; the
    // step is at least 1 even for a tiny view.
    scrollBar_->GetSlider()->SetPageStep(std::max(1, pageSize_ - 1));
  }
  SyncToScrollBar();
  if (visibleCount_ >= page) ScrollToSelection();
}

// Searches in preorder for an exact match and returns the first one, so later items with the same
// text are not found this way.
template <class Base, class ScrollBar>
TreeItem* AbstractTreeCtrl<Base, ScrollBar>::FindItemByText(const std::string& text) const {
  for (TreeItem* i = items_.First(); i; i = NextItem(i))
    if (i->text == text) return i;
  return nullptr;
}

template <class Base, class ScrollBar>
void AbstractTreeCtrl<Base, ScrollBar>::SelectIndex(std::int32_t index) {
  // -1 clears the selection and posts the event even if nothing was selected. Other indexes
  // outside the visible rows lead to a null item, which SelectItem ignores.
  if (index == -1) {
    selectedIndex_ = -1;
    selected_ = nullptr;
    this->PostOutputEvent(OutputTreeSelection, -1, 0);
    return;
  }
  SelectItem(VisibleAt(index));
}

template <class Base, class ScrollBar>
void AbstractTreeCtrl<Base, ScrollBar>::SelectItem(TreeItem* item) {
  // Selecting the current item again does nothing, so it neither scrolls nor posts an event. Null
  // is ignored as well, which lets key handling pass a missing parent or child directly.
  if (!item || item == selected_ || !items_.Owns(item)) return;
  selected_ = item;
  selectedIndex_ = VisibleIndex(item);
  ScrollToSelection();
  this->PostOutputEvent(OutputTreeSelection, selectedIndex_, item->data);
}

// The common path of Expand, Collapse and Toggle. Items without children are left alone; for
// others the event is posted even when the state was already the requested one.
template <class Base, class ScrollBar>
void AbstractTreeCtrl<Base, ScrollBar>::ChangeCollapsed(TreeItem* item, bool collapse) {
  if (!item || !item->firstChild || !items_.Owns(item)) return;
  // Remembered before the layout, because UpdateLayout may scroll to the selection and would make
  // the view jump away from the item being toggled.
  const std::int32_t position = scrollBar_ ? scrollBar_->GetPosition() : 0;
  item->collapsed = collapse;
  this->PostOutputEvent(collapse ? OutputTreeCollapsed : OutputTreeExpanded, reinterpret_cast<std::intptr_t>(item),
                        item->data);
  UpdateLayout();
  // The top row follows the restored position even when the position did not change.
  SetScrollPosition(position);
  if (!collapse) return;
  // The hovered item must not stay on a descendant that no longer has a row. The item itself keeps
  // its row, so it may remain hovered.
  if (hovered_ && IsWithinSubtree(hovered_, item) && hovered_ != item) hovered_ = nullptr;
  // A selection that went out of sight moves to the collapsed item.
  if (selected_ && IsWithinSubtree(selected_, item) && selected_ != item) SelectItem(item);
}

template <class Base, class ScrollBar>
void AbstractTreeCtrl<Base, ScrollBar>::Expand(TreeItem* item) {
  ChangeCollapsed(item, false);
}

template <class Base, class ScrollBar>
void AbstractTreeCtrl<Base, ScrollBar>::ExpandParents(TreeItem* item) {
  // Works from the nearest parent up to the root. Each step runs a full layout and posts its own
  // event, also for parents that were already expanded.
  for (TreeItem* a = item ? item->parent : nullptr; a; a = a->parent) Expand(a);
}

template <class Base, class ScrollBar>
void AbstractTreeCtrl<Base, ScrollBar>::Collapse(TreeItem* item) {
  ChangeCollapsed(item, true);
}

template <class Base, class ScrollBar>
void AbstractTreeCtrl<Base, ScrollBar>::Toggle(TreeItem* item) {
  if (item) ChangeCollapsed(item, !item->collapsed);
}

// Follows the preorder walk only while the depth stays the same. For siblings A, B and C where B
// has a child, starting at A gives B, since that child ends the run.
template <class Base, class ScrollBar>
TreeItem* AbstractTreeCtrl<Base, ScrollBar>::LastAtSameDepth(TreeItem* item) const {
  if (!item) return nullptr;
  const std::int32_t depth = Depth(item);
  TreeItem* last = item;
  for (TreeItem* next = NextItem(item); next && Depth(next) == depth; next = NextItem(next)) last = next;
  return last;
}

template <class Base, class ScrollBar>
std::int32_t AbstractTreeCtrl<Base, ScrollBar>::ChildCount(const TreeItem* item) const {
  std::int32_t count = 0;
  for (const TreeItem* c = item ? item->firstChild : nullptr; c; c = c->nextSibling) ++count;
  return count;
}

template <class Base, class ScrollBar>
TreeItem* AbstractTreeCtrl<Base, ScrollBar>::Added(TreeItem* item) {
  // The first item added to an empty tree becomes the top row before the layout runs.
  if (!firstVisible_) firstVisible_ = items_.First();
  UpdateLayout();
  return item;
}

template <class Base, class ScrollBar>
TreeItem* AbstractTreeCtrl<Base, ScrollBar>::InsertItem(TreeItem* parent, const std::string& text,
                                                         std::uint32_t data) {
  if (!parent) return AddItem(text, data);
  TreeItem* item = items_.Append(parent, text, data);
  if (!item) {
    Qor::DebugLogError("TreeCtrl::InsertItem %s: the parent is not an item of this tree", text.c_str());
    return nullptr;
  }
  // The layout runs for every single insertion, so filling a tree takes longer per item as its
  // visible rows grow.
  return Added(item);
}

template <class Base, class ScrollBar>
TreeItem* AbstractTreeCtrl<Base, ScrollBar>::AddItem(const std::string& text, std::uint32_t data) {
  return Added(items_.Append(nullptr, text, data));
}

template <class Base, class ScrollBar>
void AbstractTreeCtrl<Base, ScrollBar>::Clear() {
  items_.Clear();
  // The items are already destroyed, so every pointer to them is reset before UpdateLayout, which
  // would otherwise follow selected_ into freed memory.
  firstVisible_ = nullptr;
  selected_ = nullptr;
  hovered_ = nullptr;
  selectedIndex_ = -1;
  lastClickTime_ = 0;
  UpdateLayout();
}

template <class Base, class ScrollBar>
std::string AbstractTreeCtrl<Base, ScrollBar>::GetItemText(const TreeItem* item) const {
  return item ? item->text : std::string();
}

// Counts visible rows only, so the result for an index changes when a branch is collapsed;
// SetItemTextAt and SetItemDataAt count all items instead.
template <class Base, class ScrollBar>
TreeItem* AbstractTreeCtrl<Base, ScrollBar>::ItemByIndex(std::int32_t index) const {
  return index < ItemCount() ? VisibleAt(index) : nullptr;
}

template <class Base, class ScrollBar>
void AbstractTreeCtrl<Base, ScrollBar>::SetItemTextAt(std::int32_t index, const std::string& text) {
  if (TreeItem* item = PreorderAt(index)) item->text = text;
}

template <class Base, class ScrollBar>
void AbstractTreeCtrl<Base, ScrollBar>::SetItemData(TreeItem* item, std::uint32_t data) {
  if (item) item->data = data;
}

template <class Base, class ScrollBar>
void AbstractTreeCtrl<Base, ScrollBar>::SetItemDataAt(std::int32_t index, std::uint32_t data) {
  SetItemData(PreorderAt(index), data);
}

template <class Base, class ScrollBar>
std::uint32_t AbstractTreeCtrl<Base, ScrollBar>::GetItemData(const TreeItem* item) const {
  return item ? item->data : 0;
}

// Sent as an event rather than stored directly, so the clamping in OnEvent applies to callers and
// to heights read from XML alike.
template <class Base, class ScrollBar>
void AbstractTreeCtrl<Base, ScrollBar>::SetItemHeight(std::int32_t height) {
  ComponentEvent event;
  event.type = EventSetTreeItemHeight;
  event.param = height;
  this->HandleEvent(&event);
}

template <class Base, class ScrollBar>
bool AbstractTreeCtrl<Base, ScrollBar>::ParseXML(const Qor::Strings::XMLElement* element,
                                                  Qor::IEnvironment* environment) {
  const bool parsed = Base::ParseXML(element, environment);
  if (element && element->HasAttribute("ItemHeight"))
    SetItemHeight(DescribedSize(DescribedNumber(*element, "ItemHeight")));
  return parsed;
}

template <class Base, class ScrollBar>
void AbstractTreeCtrl<Base, ScrollBar>::SaveXML(Qor::Strings::XMLElement* element) const {
  Base::SaveXML(element);
  if (element) element->SetAttribute("ItemHeight", Qor::IntToString(itemHeight_));
}

template <class Base, class ScrollBar>
bool AbstractTreeCtrl<Base, ScrollBar>::ProcessEvent(const OutputEvent& event) {
  if (!scrollBar_ || event.sender != scrollBar_) return false;
  // The bar is going away: with the pointer cleared, the destructor and the layout code no longer
  // touch it.
  if (event.type == OutputDeleting) {
    scrollBar_ = nullptr;
  } else if (event.type == OutputScrolled) {
    // Takes over the position reported by the bar, so dragging or wheeling it moves the rows
    // without a new layout.
    scrollPos_ = static_cast<std::int32_t>(event.p1);
    firstVisible_ = VisibleAt(scrollPos_);
  }
  return false;
}

// Selects the item, and toggles it when it was already selected and the previous click is recent
// enough. A time of 0 means no earlier click, so the first click after a reset is not a double
// click.
template <class Base, class ScrollBar>
void AbstractTreeCtrl<Base, ScrollBar>::OnClick(TreeItem* item) {
  armed_ = false;
  const std::uint64_t now = ClickTicks();
  // Checked before SelectItem, which would make the item the selected one and turn a first click
  // on it into a match. The comparison now >= lastClickTime_ keeps the unsigned subtraction from
  // wrapping.
  const bool doubleClick =
      item == selected_ && lastClickTime_ != 0 && now >= lastClickTime_ && now - lastClickTime_ <= DoubleClickTime();
  SelectItem(item);
  lastClickTime_ = now;
  if (!doubleClick) return;
  Toggle(selected_);
  this->PostOutputEvent(OutputTreeDoubleClick, selectedIndex_, 0);
}

// Finds the row under the mouse, updates the hovered item and turns a held left button into a
// click or a toggle. It returns true only when the point lies on an item's text area.
template <class Base, class ScrollBar>
bool AbstractTreeCtrl<Base, ScrollBar>::OnMouseMove(const ComponentEvent& event) {
  const bool leftDown = (event.buttons & kLeftButton) != 0;
  // A move with the button up arms the next press, and acting on a press disarms it. Holding the
  // button while moving over several rows thus acts once, not on each row.
  if (!leftDown) armed_ = true;
  const Qor::Point p = ClientPoint(this, event);
  Qor::Rect view;
  GetViewRect(&view);
  if (!view.Contains(p)) return false;
  std::int32_t row = 0;
  Qor::Rect text;
  for (TreeItem* item = firstVisible_; item && TextRectAt(item, row, &text); item = NextVisible(item), ++row) {
    if (text.Contains(p)) {
      hovered_ = item;
      if ((this->Style() & TreeMouseSelects) && leftDown && armed_) OnClick(item);
      return true;
    }
    // A point left of a row's text, such as on its icon, fails that row's test and is noticed at
    // the next row, whose top already lies below it. No later row can match, so the walk stops.
    if (p.y < text.top) return false;
    Qor::Rect box;
    if (leftDown && armed_ && ToggleRectAt(item, row, &box) && box.Contains(p)) {
      armed_ = false;
      // The rows below lie under the mouse no more: the walk ends here.
      Toggle(item);
      return false;
    }
  }
  // Reached when the walk runs out of rows without a hit. Resetting the click time keeps clicks
  // before and after this from pairing up as a double click.
  hovered_ = nullptr;
  lastClickTime_ = 0;
  return false;
}

// Returns true when the key was used, false to let the default handling have it. Rows are
// addressed by visible index, so keys skip hidden items; each pair of cases treats the keypad key
// like its twin.
template <class Base, class ScrollBar>
bool AbstractTreeCtrl<Base, ScrollBar>::OnKey(std::uint16_t key) {
  switch (key) {
    case KeyEnter:
    case KeyPadEnter:
      if (!selected_) return false;
      this->PostOutputEvent(OutputTreeEnter, selectedIndex_, 0);
      return true;
    case KeyPadHome:
    case KeyHome:
      // Covers both no selection (-1) and the first row (0), where there is nothing further up to
      // go to.
      if (selectedIndex_ < 1) return false;
      SelectIndex(0);
      return true;
    case KeyPadUp:
    case KeyUp:
      if (selectedIndex_ < 1) return false;
      SelectIndex(selectedIndex_ - 1);
      return true;
    case KeyPadPageUp:
    case KeyPageUp:
      // The lower bound also serves the case without a selection: -1 minus the page becomes 0, so
      // the first row is selected.
      SelectIndex(std::max(selectedIndex_ - pageSize_, 0));
      return true;
    case KeyPadLeft:
    case KeyLeft:
      if (!selected_) return false;
      // An open item with children is closed first; a closed or childless one passes the selection
      // to its parent. At the top level the parent is null and the selection stays.
      if (!selected_->collapsed && selected_->firstChild) {
        Toggle(selected_);
      } else {
        SelectItem(selected_->parent);
      }
      return true;
    case KeyPadRight:
    case KeyRight:
      if (!selected_) return false;
      // The first press opens a collapsed item, the next one goes to its first child. A childless
      // item has none, so the selection stays.
      if (selected_->collapsed) {
        Toggle(selected_);
      } else {
        SelectItem(selected_->firstChild);
      }
      return true;
    case KeyPadEnd:
    case KeyEnd:
      if (selectedIndex_ == visibleCount_ - 1) return false;
      SelectIndex(visibleCount_ - 1);
      return true;
    case KeyPadDown:
    case KeyDown:
      // With no selection the index is -1, so this key selects row 0 as long as there is a row.
      if (selectedIndex_ + 1 >= visibleCount_) return false;
      SelectIndex(selectedIndex_ + 1);
      return true;
    case KeyPadPageDown:
    case KeyPageDown:
      SelectIndex(std::min(selectedIndex_ + pageSize_, visibleCount_ - 1));
      return true;
    default:
      return false;
  }
}

// Forwards the wheel to the bar from anywhere in the control. The coordinates are made relative to
// the bar's client area first, and the caller must have checked that the bar exists.
template <class Base, class ScrollBar>
void AbstractTreeCtrl<Base, ScrollBar>::OnWheel(const ComponentEvent& event) {
  ComponentEvent inner = event;
  Qor::Point offset;
  scrollBar_->GetClientOffset(&offset);
  inner.x = event.x - scrollBar_->X() - offset.x;
  inner.y = event.y - scrollBar_->Y() - offset.y;
  scrollBar_->HandleEvent(&inner);
}

// Fits the bar to the new client height and right edge before the layout, which keeps the bar's
// height and only decides its width and range.
template <class Base, class ScrollBar>
void AbstractTreeCtrl<Base, ScrollBar>::OnResize() {
  if (scrollBar_) {
    scrollBar_->Component::SetPosition(this->ClientWidth() - scrollBar_->Width(), 0);
    scrollBar_->SetSize(scrollBar_->Width(), this->ClientHeight());
  }
  UpdateLayout();
}

template <class Base, class ScrollBar>
bool AbstractTreeCtrl<Base, ScrollBar>::OnEvent(const ComponentEvent& event) {
  // The left button going up frees the mouse whatever the state.
  if (event.type == EventLeftUp) ReleaseCaptureHeldBy(this);
  switch (event.type) {
    case EventMouseMove: {
      // The default handling keeps the mouse-inside state and reports the move either way.
      const bool handled = OnMouseMove(event);
      return Base::OnEvent(event) || handled;
    }
    case EventMouseLeft:
      hovered_ = nullptr;
      return true;
    case EventWheel:
      if (!this->IsMouseInside() || !scrollBar_) break;
      OnWheel(event);
      return true;
    case EventKeyDown:
      // An empty tree takes no keys, so they go on to the default handling.
      if (items_.First() && OnKey(event.key)) return true;
      break;
    case EventSetSize:
    case EventSetClientSize: {
      // The base applies the new size first, since OnResize reads the client size from it.
      const bool handled = Base::OnEvent(event);
      OnResize();
      return handled;
    }
    case EventSetTreeItemHeight:
      // The clamp happens in the event's own width before the cast, so a huge value becomes the
      // maximum instead of being cut off.
      itemHeight_ = static_cast<std::int32_t>(
          std::clamp<std::intptr_t>(event.param, kMinItemHeight, kMaxItemHeight));
      // Setting the size to its present value goes through the size handling again, because
      // another item height changes the number of rows in a page.
      this->SetSize(this->Width(), this->Height());
      return true;
    default:
      break;
  }
  return Base::OnEvent(event);
}

// Copies measures, items and scroll position, but not selection or hover, which would point at the
// other tree's nodes.
template <class Base, class ScrollBar>
void AbstractTreeCtrl<Base, ScrollBar>::CopyTreeFrom(const AbstractTreeCtrl& from) {
  indent_ = from.indent_;
  itemHeight_ = from.itemHeight_;
  leftMargin_ = from.leftMargin_;
  armed_ = from.armed_;
  items_.CopyFrom(from.items_);
  // CopyFrom has destroyed the old items, so these pointers are cleared before the layout. The
  // scroll position comes last, as the range must first fit the copied rows.
  firstVisible_ = nullptr;
  selected_ = nullptr;
  hovered_ = nullptr;
  UpdateLayout();
  SetScrollPosition(from.scrollPos_);
}

// The template's methods are defined in this source file, so this instantiation supplies them for
// the pair used by GUITreeCtrl. Another pair needs a line of its own here.
template class AbstractTreeCtrl<GUIComponent, GUIScrollBar>;

// --- the drawn control ---

GUITreeCtrl::GUITreeCtrl() { ModifyEdge(EdgeSunken, 0); }

Korvo::ICloneAble* GUITreeCtrl::Create() {
  auto* tree = new GUITreeCtrl();
  tree->SetClassName(kFactoryName);
  return tree;
}

Korvo::ICloneAble* GUITreeCtrl::Clone() {
  auto* copy = new GUITreeCtrl();
  CopySkinnedState(*this, *copy);
  // The image list is copied before the items, whose image numbers are indexes into it.
  copy->images_ = images_;
  copy->CopyTreeFrom(*this);
  copy->SetClassName(kFactoryName);
  return copy;
}

// The returned index is what SetItemImage expects; images are appended, so earlier indexes keep
// their meaning.
std::int32_t GUITreeCtrl::AddImage(const Korvo::SectionData& section) {
  images_.push_back(section);
  return ImageCount() - 1;
}

void GUITreeCtrl::SetItemImage(TreeItem* item, std::int32_t image) {
  // A negative number becomes a very large unsigned one, fails the bounds test in DisplayContent
  // and so means no icon.
  if (item) item->image = static_cast<std::uint32_t>(image);
}

void GUITreeCtrl::DropRendererResources() {
  // Items keep their image numbers. Until images are added again the bounds test fails for them,
  // and the rows are drawn without icons.
  images_.clear();
  AbstractTreeCtrl<GUIComponent, GUIScrollBar>::DropRendererResources();
}

void GUITreeCtrl::DrawBox(GUIComponentDisplayer* displayer, const TreeItem* item, const Qor::Rect& box,
                          std::int32_t x, std::int32_t y) {
  const std::int32_t l = x + box.left;
  const std::int32_t t = y + box.top;
  const std::int32_t r = x + box.right;
  const std::int32_t b = y + box.bottom;
  const Korvo::SectionData minus = GetCustomSection(SectionToggleMinus);
  const Korvo::SectionData plus = GetCustomSection(SectionTogglePlus);
  // Both skins must be present, so that a box never switches between a skinned and a drawn look
  // when its item is toggled.
  if (minus.texture && plus.texture) {
    displayer->DrawSection(l, t, item->collapsed ? plus : minus, kWhite);
    return;
  }
  const std::uint32_t colour = displayer->GetColours()[ColourWindowText] | kOpaque;
  displayer->DrawRect(Qor::Point{l + 2, t + 2}, Qor::Point{r - l - 4, b - t - 4}, colour);
  // The drawn box is inset by 2 and its strokes by 4. For a box from 0 to 20 the frame starts at 2
  // with size 16, and the bar lies at 2 + 16 / 2 = 10, running from 4 to 16.
  const std::int32_t middle = t + 2 + (b - t - 4) / 2;
  displayer->DrawLine(Qor::Point{l + 4, middle}, Qor::Point{r - 4, middle}, colour);
  // The horizontal stroke alone is a minus for an open item; a collapsed one gets the vertical
  // stroke too, which makes it a plus.
  if (!item->collapsed) return;
  const std::int32_t centre = l + 2 + (r - l - 4) / 2;
  displayer->DrawLine(Qor::Point{centre, t + 4}, Qor::Point{centre, b - 4}, colour);
}

// Draws from the top row down until TextRectAt fails at the bottom edge, so the cost depends on
// the view and not on the size of the tree. Without a font the icons, boxes and tints still
// appear.
void GUITreeCtrl::DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) {
  KRenderer* renderer = displayer ? displayer->GetRenderer() : nullptr;
  if (!renderer) return;
  KFont* font = GetFont();
  std::int32_t row = 0;
  Qor::Rect text;
  for (const TreeItem* item = FirstVisible(); item && TextRectAt(item, row, &text);
       item = NextVisible(item), ++row) {
    // Set again for each row, because a tinted row leaves the renderer in the AlphaBlend preset.
    renderer->SetBlendPreset(BlendPreset::AlphaTested);
    Qor::Rect icon;
    if (IconRectAt(item, row, &icon) && item->image < images_.size())
      displayer->DrawSection(x + icon.left, y + icon.top, images_[item->image], kWhite);
    Qor::Rect box;
    if (item->firstChild && ToggleRectAt(item, row, &box)) DrawBox(displayer, item, box, x, y);
    if (font) displayer->DrawText(font, x, y, item->text.c_str(), kTextFlags, GetColour(ColourWindowText), &text);
    // The selection takes precedence over the hover. The tint is laid over the finished text, so
    // its colour must stay translucent.
    const std::uint32_t tint = item == GetSelected() ? kSelectedTint : (item == Hovered() ? kHoverTint : 0);
    if (tint == 0) continue;
    renderer->SetBlendPreset(BlendPreset::AlphaBlend);
    displayer->FillRect(x + text.left, y + text.top, text.right - text.left, text.bottom - text.top, tint);
  }
}

bool GUITreeCtrl::OnEvent(const ComponentEvent& event) {
  // A newly set section is offered to the scroll bar's arrows first; the event then continues to
  // the normal handling in either case.
  if (event.type == EventCustomSectionSet)
    PassArrowSection(*this, GetScrollBar(), static_cast<std::uint32_t>(event.param));
  return AbstractTreeCtrl<GUIComponent, GUIScrollBar>::OnEvent(event);
}

}  // namespace GUI
