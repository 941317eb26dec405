#pragma once
// The list box: a vertical list of items (a text and a user word each) that the user
// picks from with the mouse or the keys, with the item under the mouse highlighted and
// a vertical scroll bar of its own; it reports selection (0x7000), double click
// (0x7001) and hover (0x1200). The text list (GUIListBox) draws the texts; the image
// list (GUIImageList) shows image sections in several columns and starts drags.

#include <cstdint>
#include <string>
#include <vector>

#include "base/plugin_border/SectionData.h"
#include "gui/core/GUIComponent.h"

namespace GUI {

class GUIScrollBar;

struct ListItem {
  std::string text;
  std::intptr_t data = 0;
};

// An image list's item owns the copy of the section that it shows.
struct ImageListItem : ListItem {
  Korvo::SectionData section;
};

enum ListBoxStyle : std::uint32_t {
  ListSelectOnPress = 0x1,  // a left press selects (and detects double clicks)
  ListColumns = 0x2,        // the item width is its own; as many columns as fit
  ListHideScrollBar = 0x4,  // no scroll bar while every item fits
  ListNoHover = 0x8,
};

template <class Base, class ScrollBar, class Item>
class AbstractListBox : public Base {
 public:
  explicit AbstractListBox(std::uint32_t style);
  using Component::ProcessEvent;

  virtual void Relayout();
  // -1 when no item has that text (or data).
  virtual std::int32_t FindItem(const std::string& text) const;
  virtual std::int32_t FindItemData(std::intptr_t data) const;
  // An index of an item, or -1 to clear; anything else changes nothing.
  virtual void SetSelection(std::int32_t index);
  virtual std::int32_t GetSelection() const { return selection_; }
  virtual std::intptr_t GetSelectionData() const { return GetItemData(selection_); }
  virtual std::int32_t GetItemCount() const { return static_cast<std::int32_t>(items_.size()); }
  // The index of the new last item.
  virtual std::int32_t AddItem(const std::string& text, std::intptr_t data);
  virtual void RemoveAllItems();
  // Keeps selection and hover on the items they were on.
  virtual void RemoveItem(std::int32_t index);
  virtual std::string GetItemText(std::int32_t index) const;
  virtual void SetItemText(std::int32_t index, const std::string& text);
  virtual void SetItemData(std::int32_t index, std::intptr_t data);
  virtual std::intptr_t GetItemData(std::int32_t index) const;
  // In client coordinates; true when the item is visible.
  virtual bool GetItemRect(std::int32_t index, Qor::Rect* out) const;
  virtual void GetItemArea(Qor::Rect* out) const;
  // Height at least 1; with several columns a width of at least 4.
  virtual void SetItemSize(std::int32_t height, std::int32_t width);
  std::uint32_t ModifyStyle(std::uint32_t add, std::uint32_t remove) override;
  bool ParseXML(const Qor::Strings::XMLElement* element, Qor::IEnvironment* environment) override;
  // The scroll bar's 0x6000 output.
  bool ProcessEvent(const OutputEvent& event) override;

  // The item at a client point, or -1.
  std::int32_t HitTest(Qor::Point point) const;
  std::int32_t GetHover() const { return hover_; }
  std::int32_t GetTop() const { return top_; }
  std::int32_t VisibleRows() const { return visibleRows_; }
  std::int32_t ItemWidth() const { return itemWidth_; }
  std::int32_t ItemHeight() const { return itemHeight_; }
  std::int32_t Columns() const { return columns_; }
  ScrollBar* GetScrollBar() const { return scrollBar_; }

 protected:
  bool OnEvent(const ComponentEvent& event) override;
  const Item& ItemAt(std::int32_t index) const { return items_[static_cast<std::size_t>(index)]; }
  Item& ItemAt(std::int32_t index) { return items_[static_cast<std::size_t>(index)]; }
  std::int32_t AddEntry(Item item);
  // The copy's items and settings become this list's.
  void CopyListFrom(const AbstractListBox& from);

 private:
  bool IsItem(std::int32_t index) const { return index >= 0 && index < GetItemCount(); }
  std::int32_t ItemAreaWidth() const;
  // Columns from the item width; single column: the item width is the area's.
  void FitColumns();
  // Scrolls so that the item lies in the visible rows.
  void ScrollTo(std::int32_t index);
  void SetScrollPosition(std::int32_t position);
  void SetHover(std::int32_t index);
  void OnPress(const ComponentEvent& event);
  bool OnKey(std::uint16_t key);

  std::vector<Item> items_;
  std::int32_t visibleRows_ = 0;
  std::int32_t top_ = 0;
  std::int32_t hover_ = -1;
  std::int32_t selection_ = -1;
  std::int32_t itemWidth_ = 0;
  std::int32_t itemHeight_ = 12;
  std::int32_t columns_ = 1;
  std::uint64_t lastClick_ = 0;
  ScrollBar* scrollBar_ = nullptr;
  bool armed_ = true;
};

class GUIListBox : public AbstractListBox<GUIComponent, GUIScrollBar, ListItem> {
 public:
  static constexpr const char* kFactoryName = "Listbox";

  // The arguments are not used: the owner places and sizes the list.
  explicit GUIListBox(std::int32_t = 0, std::int32_t = 0, std::int32_t = 0, std::int32_t = 0, std::int32_t = 0,
                      std::int32_t = 0);

  Korvo::ICloneAble* Clone() override;
  void DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) override;
};

class GUIImageList : public AbstractListBox<GUIComponent, GUIScrollBar, ImageListItem> {
 public:
  static constexpr const char* kFactoryName = "ImageList";

  GUIImageList();

  Korvo::ICloneAble* Clone() override;
  void DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) override;
  // The list keeps its own copy of the section; the index of the new item.
  virtual std::int32_t AddImage(const Korvo::SectionData& section, std::intptr_t data);
  // The section of an item; a cleared one out of range.
  Korvo::SectionData GetImage(std::int32_t index) const;
  // The items' sections go too; the items stay.
  void DropRendererResources() override;

 protected:
  bool OnEvent(const ComponentEvent& event) override;

 private:
  bool OnDragQuery(DragRecord* record);
};

}  // namespace GUI
