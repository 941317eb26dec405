/*
 * Lays items out in a grid of equal cells, of which the client area shows a window that starts at
 * item top_. Adding or removing items, resizing and style changes end in Relayout, which works out
 * the visible rows, sets the scroll bar's range and limits top_. The bar reports scrolling through
 * ProcessEvent, which turns its row number back into top_. GetItemRect maps an item to its cell
 * for drawing and HitTest maps a point to an item for the mouse, so both must agree on the same
 * sizes. FitColumns has to run before Relayout when the width or style changes.
 */
#include "gui/controls/ListBox.h"

#include <algorithm>

#include "base/data/XMLElement.h"
#include "base/text/NumberText.h"
#include "gui/components/ClickClock.h"
#include "gui/components/ComponentCopy.h"
#include "gui/components/Label.h"
#include "gui/controls/ArrowSkins.h"
#include "gui/controls/ControlSupport.h"
#include "gui/controls/ScrollBar.h"
#include "gui/core/DescribedNumbers.h"
#include "gui/core/GUIComponentDisplayer.h"

namespace GUI {

namespace {

constexpr std::int32_t kBarWidth = 20;
constexpr std::int32_t kMinItemHeight = 1;
constexpr std::int32_t kMinItemWidth = 4;
constexpr std::int32_t kScrollBarPartIds[] = {-16, -14, -15};
constexpr int kColourHotlight = 25;
constexpr std::uint32_t kSelectedTint = 0x80FFFFFFu;
constexpr std::uint32_t kHoverTint = 0x808080FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

}  // namespace

// The base's ModifyStyle is called here, not the override, so the layout is done once, at the end,
// when the bar exists. The bar's first position is provisional: OnEvent places it again when the
// list gets its size.
template <class Base, class ScrollBar, class Item>
AbstractListBox<Base, ScrollBar, Item>::AbstractListBox(std::uint32_t style) : Base(0, 0, 0, 0, 0) {
  this->SetClassName("ListBox");
  this->ModifyFlags(FlagTabStop, 0);
  this->SetTextAlignment(13);
  Base::ModifyStyle(style, ~0u);
  scrollBar_ = new ScrollBar(this->Width() - kBarWidth, 0, kBarWidth, this->Height(), 0, 0);
  scrollBar_->ModifyFlags(FlagCompositePart, 0);
  this->Add(scrollBar_);
  scrollBar_->SetRange(0, 0, 0);
  scrollBar_->AddListener(this);
  FitColumns();
  Relayout();
}

// A hidden bar has width 0, so the items then get the full client width: 200 with the bar hidden,
// 180 with it shown.
template <class Base, class ScrollBar, class Item>
std::int32_t AbstractListBox<Base, ScrollBar, Item>::ItemAreaWidth() const {
  return this->ClientWidth() - (scrollBar_ ? scrollBar_->Width() : 0);
}

template <class Base, class ScrollBar, class Item>
void AbstractListBox<Base, ScrollBar, Item>::GetItemArea(Qor::Rect* out) const {
  if (out) *out = Qor::Rect{0, 0, ItemAreaWidth(), this->ClientHeight()};
}

// An area of 180 with items 50 wide gives 180 / 50 = 3 columns and leaves 30 pixels unused; an
// area narrower than one item still gives one column. Without ListColumns the item width is
// overwritten by the area's.
template <class Base, class ScrollBar, class Item>
void AbstractListBox<Base, ScrollBar, Item>::FitColumns() {
  if (this->Style() & ListColumns) {
    itemWidth_ = std::max(itemWidth_, kMinItemWidth);
    columns_ = std::max(1, ItemAreaWidth() / itemWidth_);
  } else {
    itemWidth_ = ItemAreaWidth();
    columns_ = 1;
  }
}

// Sizes the bar first, then its range, then top_. The division by itemHeight_ relies on
// SetItemSize keeping the height at 1 or more.
template <class Base, class ScrollBar, class Item>
void AbstractListBox<Base, ScrollBar, Item>::Relayout() {
  if (!scrollBar_) return;
  if (this->Style() & ListColumns) columns_ = std::max(1, ItemAreaWidth() / std::max(itemWidth_, kMinItemWidth));
  const std::int32_t count = GetItemCount();
  visibleRows_ = std::min(count, this->ClientHeight() / itemHeight_);
  // A click on the bar's track pages by one row less than shown.
  scrollBar_->GetSlider()->SetPageStep(std::max(1, visibleRows_ - 1));
  const bool allVisible = visibleRows_ >= count;
  if ((this->Style() & ListHideScrollBar) && allVisible) {
    scrollBar_->SetSize(0, scrollBar_->Height());
  } else {
    scrollBar_->SetSize(kBarWidth, scrollBar_->Height());
    // The qualified name is needed to place the bar in the list: the bar's own SetPosition, used
    // in SetScrollPosition, sets the scroll value.
    scrollBar_->Component::SetPosition(this->ClientWidth() - kBarWidth, 0);
  }
  // Ten items in 3 columns give 10 / 3 + 1 = 4 rows. With 2 rows visible the bar runs from 0 to 2
  // and top_ can be at most 2 * 3 = 6.
  const std::int32_t rows = count == 0 ? 0 : count / columns_ + 1;
  if (rows < visibleRows_ || allVisible) {
    scrollBar_->SetRange(0, 0, 0);
    top_ = 0;
    return;
  }
  scrollBar_->SetRange(0, rows - visibleRows_, visibleRows_);
  // After a removal or a resize the old top_ may lie past the new end of the range, so it is
  // pulled back.
  top_ = std::min(top_, (rows - visibleRows_) * columns_);
  // A layout that reaches this point, such as after adding an item, also brings the selected item
  // back into view.
  if (IsItem(selection_)) ScrollTo(selection_);
}

// The bar may hold another value than the one asked for, so top_ is taken from what it reports
// afterwards.
template <class Base, class ScrollBar, class Item>
void AbstractListBox<Base, ScrollBar, Item>::SetScrollPosition(std::int32_t position) {
  scrollBar_->SetPosition(std::max(0, position));
  top_ = columns_ * scrollBar_->GetPosition();
}

// Scrolls no further than needed. With one column, 5 visible rows and top_ at 0, item 7 gives 7 -
// 5 + 1 = 3, so rows 3 to 7 show and the item is the last of them. An item already in the window
// changes nothing.
template <class Base, class ScrollBar, class Item>
void AbstractListBox<Base, ScrollBar, Item>::ScrollTo(std::int32_t index) {
  if (index < top_) {
    SetScrollPosition(index / columns_);
  } else if (index >= top_ + visibleRows_ * columns_) {
    SetScrollPosition(index / columns_ - visibleRows_ + 1);
  }
}

// Compares the whole text, case included; among duplicates the lowest index is returned.
template <class Base, class ScrollBar, class Item>
std::int32_t AbstractListBox<Base, ScrollBar, Item>::FindItem(const std::string& text) const {
  for (std::int32_t i = 0; i < GetItemCount(); ++i)
    if (ItemAt(i).text == text) return i;
  return -1;
}

template <class Base, class ScrollBar, class Item>
std::int32_t AbstractListBox<Base, ScrollBar, Item>::FindItemData(std::intptr_t data) const {
  for (std::int32_t i = 0; i < GetItemCount(); ++i)
    if (ItemAt(i).data == data) return i;
  return -1;
}

// Posts the output even when the index is already selected. The list scrolls before it posts, so a
// listener finds the item in view.
template <class Base, class ScrollBar, class Item>
void AbstractListBox<Base, ScrollBar, Item>::SetSelection(std::int32_t index) {
  if (index == -1) {
    selection_ = -1;
    this->PostOutputEvent(OutputListSelection, -1, 0);
    return;
  }
  if (!IsItem(index)) return;
  selection_ = index;
  ScrollTo(index);
  this->PostOutputEvent(OutputListSelection, index, ItemAt(index).data);
}

template <class Base, class ScrollBar, class Item>
std::int32_t AbstractListBox<Base, ScrollBar, Item>::AddEntry(Item item) {
  items_.push_back(std::move(item));
  Relayout();
  return GetItemCount() - 1;
}

template <class Base, class ScrollBar, class Item>
std::int32_t AbstractListBox<Base, ScrollBar, Item>::AddItem(const std::string& text, std::intptr_t data) {
  Item item;
  item.text = text;
  item.data = data;
  return AddEntry(std::move(item));
}

// Posts no selection output although the selection is cleared; a listener hears just of the hover,
// if there was one.
template <class Base, class ScrollBar, class Item>
void AbstractListBox<Base, ScrollBar, Item>::RemoveAllItems() {
  items_.clear();
  selection_ = -1;
  if (hover_ != -1) {
    this->PostOutputEvent(OutputListItemHovered, hover_, 0);
    hover_ = -1;
  }
  top_ = 0;
  Relayout();
}

// Indices above the removed one move down: with item 5 selected, removing item 2 leaves the
// selection at 4. This is done before Relayout, which scrolls to the selection and needs the new
// index. A lost selection posts no output.
template <class Base, class ScrollBar, class Item>
void AbstractListBox<Base, ScrollBar, Item>::RemoveItem(std::int32_t index) {
  if (!IsItem(index)) return;
  items_.erase(items_.begin() + index);
  if (selection_ == index) {
    selection_ = -1;
  } else if (selection_ > index) {
    --selection_;
  }
  if (hover_ == index) {
    this->PostOutputEvent(OutputListItemHovered, hover_, 0);
    hover_ = -1;
  } else if (hover_ > index) {
    --hover_;
  }
  Relayout();
}

template <class Base, class ScrollBar, class Item>
std::string AbstractListBox<Base, ScrollBar, Item>::GetItemText(std::int32_t index) const {
  return IsItem(index) ? ItemAt(index).text : std::string();
}

// No Relayout is needed, because the cells have one size whatever the text.
template <class Base, class ScrollBar, class Item>
void AbstractListBox<Base, ScrollBar, Item>::SetItemText(std::int32_t index, const std::string& text) {
  if (IsItem(index)) items_[static_cast<std::size_t>(index)].text = text;
}

template <class Base, class ScrollBar, class Item>
void AbstractListBox<Base, ScrollBar, Item>::SetItemData(std::int32_t index, std::intptr_t data) {
  if (IsItem(index)) items_[static_cast<std::size_t>(index)].data = data;
}

// An index out of range gives 0, which cannot be told from a stored 0. SetHover relies on this
// when it reports -1.
template <class Base, class ScrollBar, class Item>
std::intptr_t AbstractListBox<Base, ScrollBar, Item>::GetItemData(std::int32_t index) const {
  return IsItem(index) ? ItemAt(index).data : 0;
}

// The rectangle is filled in for an existing item even if it is out of view and the result is
// false. A partly visible row counts as visible. The drawing loops end on the first false, either
// past the last item or below the client area.
template <class Base, class ScrollBar, class Item>
bool AbstractListBox<Base, ScrollBar, Item>::GetItemRect(std::int32_t index, Qor::Rect* out) const {
  if (!out || !IsItem(index)) return false;
  const std::int32_t r = index - top_;
  // The remainder of a negative number is negative in C++, hence the second step. With 3 columns,
  // top_ at 6 and index 4, r is -2, the column is (-2 + 3) % 3 = 1 and the row (-2 - 1) / 3 = -1,
  // one row above the window.
  const std::int32_t column = ((r % columns_) + columns_) % columns_;
  const std::int32_t row = (r - column) / columns_;
  out->left = column * itemWidth_;
  out->top = row * itemHeight_;
  out->right = columns_ == 1 ? ItemAreaWidth() : out->left + itemWidth_;
  out->bottom = out->top + itemHeight_;
  return index >= top_ && out->bottom > 0 && out->top < this->ClientHeight();
}

template <class Base, class ScrollBar, class Item>
void AbstractListBox<Base, ScrollBar, Item>::SetItemSize(std::int32_t height, std::int32_t width) {
  itemHeight_ = std::max(height, kMinItemHeight);
  // Without ListColumns the width argument is ignored, since FitColumns takes the area's width.
  if (this->Style() & ListColumns) itemWidth_ = std::max(width, kMinItemWidth);
  FitColumns();
  Relayout();
}

// A change of ListColumns alters the item width and the column count, so both are worked out again
// before the layout.
template <class Base, class ScrollBar, class Item>
std::uint32_t AbstractListBox<Base, ScrollBar, Item>::ModifyStyle(std::uint32_t add, std::uint32_t remove) {
  const std::uint32_t style = Base::ModifyStyle(add, remove);
  FitColumns();
  Relayout();
  return style;
}

template <class Base, class ScrollBar, class Item>
bool AbstractListBox<Base, ScrollBar, Item>::ParseXML(const Qor::Strings::XMLElement* element,
                                                      Qor::IEnvironment* environment) {
  const bool parsed = Base::ParseXML(element, environment);
  if (!element) return parsed;
  // An attribute that is absent keeps the current size.
  const auto read = [element](const char* key, std::int32_t current) {
    return element->HasAttribute(key) ? DescribedSize(Qor::StringToNumber(element->GetAttribute(key))) : current;
  };
  // Sizes of 0 or below are clamped as SetItemSize clamps them.
  itemWidth_ = read("ItemWidth", itemWidth_);
  SetItemSize(read("ItemHeight", itemHeight_), itemWidth_);
  return parsed;
}

// The bar counts rows while top_ counts items, so row 2 with 3 columns makes item 6 the first one
// shown.
template <class Base, class ScrollBar, class Item>
bool AbstractListBox<Base, ScrollBar, Item>::ProcessEvent(const OutputEvent& event) {
  if (event.type == OutputScrolled && event.sender == scrollBar_ && scrollBar_)
    top_ = columns_ * static_cast<std::int32_t>(event.p1);
  return false;
}

// Points in the strip right of the last column or in empty cells after the last item give -1. With
// cells of 50 by 16, 3 columns and top_ at 6, the point (120, 20) gives 1 * 3 + 6 + 2 = 11.
template <class Base, class ScrollBar, class Item>
std::int32_t AbstractListBox<Base, ScrollBar, Item>::HitTest(Qor::Point point) const {
  if (point.x < 0 || point.y < 0 || point.x >= ItemAreaWidth() || point.y >= this->ClientHeight()) return -1;
  if (point.x >= columns_ * itemWidth_) return -1;
  const std::int32_t index = (point.y / itemHeight_) * columns_ + top_ + point.x / itemWidth_;
  return IsItem(index) ? index : -1;
}

// Posts just on a change, so moving the mouse within one item stays silent.
template <class Base, class ScrollBar, class Item>
void AbstractListBox<Base, ScrollBar, Item>::SetHover(std::int32_t index) {
  if (index == hover_) return;
  hover_ = index;
  this->PostOutputEvent(OutputListItemHovered, index, GetItemData(index));
}

// armed_ lets one press through; OnEvent sets it again on a mouse move without the left button. A
// press on an empty part of the item area clears the selection.
template <class Base, class ScrollBar, class Item>
void AbstractListBox<Base, ScrollBar, Item>::OnPress(const ComponentEvent& event) {
  const Qor::Point p{event.x, event.y};
  Qor::Rect area;
  GetItemArea(&area);
  if (!(this->Style() & ListSelectOnPress) || !(event.buttons & kLeftButton) || !armed_ || !area.Contains(p))
    return;
  armed_ = false;
  const std::int32_t hit = HitTest(p);
  const std::uint64_t now = ClickTicks();
  // Must be worked out before SetSelection, as it compares the hit with the item selected until
  // now. A lastClick_ of 0 means that there is no earlier press to pair with.
  const bool doubleClick = hit != -1 && hit == selection_ && lastClick_ != 0 && now - lastClick_ <= DoubleClickTime();
  SetSelection(hit);
  lastClick_ = hit == -1 ? 0 : now;
  // Posted after the selection output, so a listener already knows the item when the double click
  // arrives.
  if (doubleClick) this->PostOutputEvent(OutputListDoubleClick, selection_, 0);
}

// Expects at least one item, which OnEvent checks. False leaves the key to the base class, as when
// Up is pressed on the first item or Down on the last.
template <class Base, class ScrollBar, class Item>
bool AbstractListBox<Base, ScrollBar, Item>::OnKey(std::uint16_t key) {
  const std::int32_t last = GetItemCount() - 1;
  // One page is the number of cells in view. With one column, 4 visible rows and 10 items, Page
  // Down goes from 3 to 7 and then stops at 9.
  const std::int32_t page = columns_ * visibleRows_;
  std::int32_t target = selection_;
  if (key == KeyHome || key == KeyPadHome) {
    if (selection_ == 0) return false;
    target = 0;
  } else if (key == KeyUp || key == KeyPadUp) {
    if (selection_ == 0) return false;
    target = selection_ == -1 ? 0 : selection_ - columns_;
  } else if (key == KeyPageUp || key == KeyPadPageUp) {
    target = std::max(0, selection_ - page);
  } else if (key == KeyEnd || key == KeyPadEnd) {
    if (selection_ == last) return false;
    target = last;
  } else if (key == KeyDown || key == KeyPadDown) {
    if (selection_ == last) return false;
    // With nothing selected, Down starts at the first item, as Up does.
    target = selection_ == -1 ? 0 : selection_ + columns_;
  } else if (key == KeyPageDown || key == KeyPadPageDown) {
    target = std::min(last, selection_ + page);
  } else {
    return false;
  }
  // Across the first or last row of several columns nothing moves.
  if (IsItem(target)) SetSelection(target);
  // The key counts as used even when the target was out of range and the selection stayed.
  return true;
}

template <class Base, class ScrollBar, class Item>
bool AbstractListBox<Base, ScrollBar, Item>::OnEvent(const ComponentEvent& event) {
  switch (event.type) {
    case EventMouseLeft:
      hover_ = -1;
      this->PostOutputEvent(OutputListItemHovered, -1, 0);
      return true;
    case EventMouseMove: {
      if (!(event.buttons & kLeftButton)) armed_ = true;
      Qor::Rect area;
      GetItemArea(&area);
      const Qor::Point p{event.x, event.y};
      if (area.Contains(p)) {
        const std::int32_t hit = HitTest(p);
        // Passing over an empty spot breaks a double click in progress.
        if (hit == -1) lastClick_ = 0;
        SetHover(hit);
      }
      break;
    }
    case EventWheel:
      if (this->IsMouseInside()) {
        // The wheel goes to the bar, whose scroll output then comes back through ProcessEvent to
        // move top_.
        scrollBar_->HandleEvent(&event);
        return true;
      }
      break;
    case EventLeftDown:
      OnPress(event);
      break;
    case EventKeyDown:
      if (GetItemCount() > 0 && OnKey(event.key)) return true;
      break;
    case EventSetSize:
    case EventSetClientSize:
      // The base handles the new size first, because the code below reads the client area. The
      // case returns here so that the base does not get the event twice.
      Base::OnEvent(event);
      if (!scrollBar_) return true;
      FitColumns();
      scrollBar_->Component::SetPosition(this->ClientWidth() - scrollBar_->Width(), 0);
      scrollBar_->SetSize(scrollBar_->Width(), this->ClientHeight());
      Relayout();
      return true;
    default:
      break;
  }
  return Base::OnEvent(event);
}

// The selection is set directly, so the copy posts no output. It follows Relayout because ScrollTo
// needs the visible rows and the bar's range. Hover, scroll place and click state are not copied.
template <class Base, class ScrollBar, class Item>
void AbstractListBox<Base, ScrollBar, Item>::CopyListFrom(const AbstractListBox& from) {
  CopySkinnedState(from, *this);
  items_ = from.items_;
  itemHeight_ = from.itemHeight_;
  itemWidth_ = from.itemWidth_;
  FitColumns();
  Relayout();
  if (IsItem(from.selection_)) {
    selection_ = from.selection_;
    ScrollTo(selection_);
  }
}

// The member bodies are in this source file, so the combinations used elsewhere must be
// instantiated here; a new one needs its own line.
template class AbstractListBox<GUIComponent, GUIScrollBar, ListItem>;
template class AbstractListBox<GUIComponent, GUIScrollBar, ImageListItem>;

// --- the text list ---

GUIListBox::GUIListBox(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t)
    : AbstractListBox<GUIComponent, GUIScrollBar, ListItem>(ListSelectOnPress | ListHideScrollBar) {
  SetItemSize(16, 0);
  ModifyEdge(EdgeSunken, 0);
  RecalcClientRect();
  SetSize(Width(), Height());
}

Korvo::ICloneAble* GUIListBox::Clone() {
  auto* copy = new GUIListBox();
  copy->CopyListFrom(*this);
  copy->SetClassName(kFactoryName);
  return copy;
}

// The row bars are filled before the texts so that the texts lie on top. The hover bar comes after
// the selection's and covers it when both are on one item. Without a font neither bars nor texts
// are drawn.
void GUIListBox::DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) {
  KRenderer* renderer = displayer ? displayer->GetRenderer() : nullptr;
  if (!renderer) return;
  renderer->SetTexture(0, nullptr);
  KFont* font = GetFont();
  if (!font) return;
  Qor::Rect area;
  GetItemArea(&area);
  const auto row = [&](std::int32_t index, std::uint32_t colour) {
    if (index < GetTop()) return;
    displayer->FillRect(x, y + (index - GetTop()) * ItemHeight(), area.right, ItemHeight(), colour);
  };
  if (GetSelection() != -1) row(GetSelection(), GetColour(ColourHighlight));
  const bool hover = !(Style() & ListNoHover);
  if (hover && GetHover() != -1) row(GetHover(), GetColour(kColourHotlight));
  renderer->SetBlendPreset(BlendPreset::AlphaTested);
  Qor::Rect rect;
  for (std::int32_t i = GetTop(); GetItemRect(i, &rect); ++i) {
    const bool lit = i == GetSelection() || (hover && i == GetHover());
    const std::string text = GetItemText(i);
    displayer->DrawText(font, x, y, text.c_str(), TextAlignment(),
                        GetColour(lit ? ColourHighlightText : ColourWindowText), &rect);
  }
}

// --- the image list ---

GUIImageList::GUIImageList() : AbstractListBox<GUIComponent, GUIScrollBar, ImageListItem>(ListSelectOnPress | ListColumns) {
  // A width below the minimum of 4 is raised to it.
  SetItemSize(12, Width());
  ModifyEdge(EdgeSunken, 0);
  for (std::int32_t part : kScrollBarPartIds)
    if (Component* child = GetScrollBar()->FindChildByID(part)) child->ModifyEdge(EdgeNoBackground, 0);
  GetScrollBar()->Component::SetPosition(ClientWidth() - GetScrollBar()->Width(), 0);
  GetScrollBar()->SetSize(GetScrollBar()->Width(), ClientHeight());
}

Korvo::ICloneAble* GUIImageList::Clone() {
  auto* copy = new GUIImageList();
  copy->CopyListFrom(*this);
  copy->SetClassName(kFactoryName);
  return copy;
}

std::int32_t GUIImageList::AddImage(const Korvo::SectionData& section, std::intptr_t data) {
  ImageListItem item;
  item.data = data;
  item.section = section;
  return AddEntry(std::move(item));
}

Korvo::SectionData GUIImageList::GetImage(std::int32_t index) const {
  return index >= 0 && index < GetItemCount() ? ItemAt(index).section : Korvo::SectionData{};
}

// The items stay, so indices, selection and user data remain valid while the images are gone.
void GUIImageList::DropRendererResources() {
  AbstractListBox<GUIComponent, GUIScrollBar, ImageListItem>::DropRendererResources();
  for (std::int32_t i = 0; i < GetItemCount(); ++i) ItemAt(i).section = Korvo::SectionData();
}

// Images are stretched to their cells. The tints come afterwards, as they are blended over the
// images, and a cell both selected and hovered gets both.
void GUIImageList::DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) {
  KRenderer* renderer = displayer ? displayer->GetRenderer() : nullptr;
  if (!renderer || GetItemCount() == 0) return;
  renderer->SetBlendPreset(BlendPreset::AlphaTested);
  Qor::Rect rect;
  for (std::int32_t i = GetTop(); GetItemRect(i, &rect); ++i)
    displayer->DrawSection(x + rect.left, y + rect.top, ItemAt(i).section, kWhite, rect.right - rect.left,
                           rect.bottom - rect.top, -1);
  const auto tint = [&](std::int32_t index, std::uint32_t colour) {
    // Also covers an index of -1 and items scrolled out of view.
    if (!GetItemRect(index, &rect)) return;
    renderer->SetBlendPreset(BlendPreset::AlphaBlend);
    displayer->FillRect(x + rect.left, y + rect.top, rect.right - rect.left, rect.bottom - rect.top, colour);
  };
  tint(GetSelection(), kSelectedTint);
  tint(GetHover(), kHoverTint);
}

// Without a selection there is nothing to drag. The new image is handed over through the record
// and the list keeps no pointer to it.
bool GUIImageList::OnDragQuery(DragRecord* record) {
  if (!record || GetSelection() == -1) return false;
  record->data = GetSelection();
  auto* image = new GUIImage();
  image->SetImageSection(ItemAt(GetSelection()).section);
  image->SetDragData(GetSelection());
  record->object = image;
  return true;
}

bool GUIImageList::OnEvent(const ComponentEvent& event) {
  // The section goes on to the bar, and the event still reaches the base below.
  if (event.type == EventCustomSectionSet)
    PassArrowSection(*this, GetScrollBar(), static_cast<std::uint32_t>(event.param));
  // For this event the parameter carries a pointer to the record that is to be filled in.
  if (event.type == EventDragQuery) return OnDragQuery(reinterpret_cast<DragRecord*>(event.param));
  return AbstractListBox<GUIComponent, GUIScrollBar, ImageListItem>::OnEvent(event);
}

}  // namespace GUI
