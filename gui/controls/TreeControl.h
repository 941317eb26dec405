#pragma once
// The tree control: a hierarchy of text items, one per row, indented by depth, with
// expand/collapse boxes, optional icons, a selection, a hover highlight and a vertical
// scroll bar. AbstractTreeCtrl holds the behaviour (items, navigation, geometry, mouse
// and keys, outputs 0x8000 to 0x8004); GUITreeCtrl draws it, keeps the icon list and
// hands arrow skins on to its scroll bar. Items are handles into the control's own item
// tree, which owns them; they stay valid until Clear or the control goes.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/plugin_border/SectionData.h"
#include "gui/core/GUIComponent.h"

namespace GUI {

class GUIScrollBar;

// One item. Pre-order: an item, its children's subtrees in order, then its next sibling.
struct TreeItem {
  bool collapsed = true;  // children hidden; every new item starts collapsed
  std::string text;
  std::uint32_t data = 0;
  std::uint32_t image = 0;  // index into the control's icon list
  TreeItem* parent = nullptr;
  TreeItem* prevSibling = nullptr;
  TreeItem* nextSibling = nullptr;
  TreeItem* firstChild = nullptr;
  TreeItem* lastChild = nullptr;
};

// The items of one control, reached through the first top-level item.
class ItemTree {
 public:
  ItemTree() = default;
  ItemTree(const ItemTree&) = delete;
  ItemTree& operator=(const ItemTree&) = delete;

  TreeItem* First() const { return first_; }
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  bool Owns(const TreeItem* item) const { return item && items_.count(item) != 0; }
  // A new last child of parent (null: a new last top-level item), collapsed, image 0;
  // null when parent belongs to another tree.
  TreeItem* Append(TreeItem* parent, const std::string& text, std::uint32_t data);
  void Clear();
  // The items become a deep copy of from's (texts, data, images, collapsed flags).
  void CopyFrom(const ItemTree& from);
  // The pre-order successor; with skipCollapsed the children of collapsed items are left out.
  static TreeItem* Next(const TreeItem* item, bool skipCollapsed = false);

 private:
  std::unordered_map<const TreeItem*, std::unique_ptr<TreeItem>> items_;
  TreeItem* first_ = nullptr;
  TreeItem* last_ = nullptr;
};

enum TreeStyle : std::uint32_t {
  TreeMouseSelects = 0x1,
  TreeToggleBoxes = 0x2,  // a box column of item-height width
  TreeIcons = 0x4,        // an icon column of item-height width
  TreeHideIdleScrollBar = 0x8,
};
constexpr std::uint32_t kDefaultTreeStyle = TreeMouseSelects | TreeToggleBoxes | TreeHideIdleScrollBar;
// Sets the item height to the event's parameter (at least 4) and lays the tree out again.
constexpr std::int32_t EventSetTreeItemHeight = 0x10101;

template <class Base, class ScrollBar>
class AbstractTreeCtrl : public Base {
 public:
  AbstractTreeCtrl();
  ~AbstractTreeCtrl() override;
  using Base::IsVisible;
  using Component::ProcessEvent;

  // Rows, page, visible count, the scroll bar's width and range; keeps the selection in view.
  virtual void UpdateLayout();
  // The first item in full pre-order with that text.
  virtual TreeItem* FindItemByText(const std::string& text) const;
  // -1 clears the selection; otherwise the item that many visible steps from the first.
  virtual void SelectIndex(std::int32_t index);
  // Nothing for null, a foreign item or the selected one; scrolls it into view; posts 0x8000.
  virtual void SelectItem(TreeItem* item);
  // Nothing for null or an item without children; posts 0x8002 (0x8003); the scroll
  // position stays.
  virtual void Expand(TreeItem* item);
  virtual void ExpandParents(TreeItem* item);
  // A selection inside the collapsed subtree moves to the collapsed item.
  virtual void Collapse(TreeItem* item);
  virtual void Toggle(TreeItem* item);
  // The last of the items that follow item in full pre-order at its depth without a break.
  virtual TreeItem* LastAtSameDepth(TreeItem* item) const;
  virtual TreeItem* GetSelected() const { return selected_; }
  virtual std::int32_t ItemCount() const { return items_.Count(); }
  virtual std::int32_t ChildCount(const TreeItem* item) const;
  // Null parent: AddItem. Otherwise a new last child; null for a parent of another tree.
  virtual TreeItem* InsertItem(TreeItem* parent, const std::string& text, std::uint32_t data);
  virtual TreeItem* AddItem(const std::string& text, std::uint32_t data);
  // Deletes every item; selection, hover and scrolling start afresh.
  virtual void Clear();
  virtual std::string GetItemText(const TreeItem* item) const;
  // The item index visible steps from the first, for an index below ItemCount.
  virtual TreeItem* ItemByIndex(std::int32_t index) const;
  // By full pre-order position.
  virtual void SetItemTextAt(std::int32_t index, const std::string& text);
  virtual void SetItemData(TreeItem* item, std::uint32_t data);
  virtual void SetItemDataAt(std::int32_t index, std::uint32_t data);
  virtual std::uint32_t GetItemData(const TreeItem* item) const;
  virtual TreeItem* NextItem(const TreeItem* item) const { return ItemTree::Next(item); }
  virtual TreeItem* NextSibling(const TreeItem* item) const { return item ? item->nextSibling : nullptr; }
  virtual TreeItem* PrevSibling(const TreeItem* item) const { return item ? item->prevSibling : nullptr; }
  virtual TreeItem* NextVisible(const TreeItem* item) const { return ItemTree::Next(item, true); }
  // No ancestor collapsed; true for null.
  virtual bool IsVisible(const TreeItem* item) const;
  // Null at the first item.
  virtual TreeItem* PrevVisible(const TreeItem* item) const;
  // In client coordinates; false for an item without a row in view.
  virtual bool GetItemRect(const TreeItem* item, Qor::Rect* out) const;
  virtual bool GetToggleRect(const TreeItem* item, Qor::Rect* out) const;
  virtual bool GetIconRect(const TreeItem* item, Qor::Rect* out) const;
  // The client area left of the scroll bar.
  virtual void GetViewRect(Qor::Rect* out) const;
  virtual TreeItem* Parent(const TreeItem* item) const { return item ? item->parent : nullptr; }
  virtual TreeItem* FirstChild(const TreeItem* item) const { return item ? item->firstChild : nullptr; }
  virtual bool HasChildren(const TreeItem* item) const { return item && item->firstChild; }
  virtual bool IsCollapsed(const TreeItem* item) const { return item && item->collapsed; }

  // Sends EventSetTreeItemHeight.
  void SetItemHeight(std::int32_t height);
  // "ItemHeight", when present, through SetItemHeight.
  bool ParseXML(const Qor::Strings::XMLElement* element, Qor::IEnvironment* environment) override;
  void SaveXML(Qor::Strings::XMLElement* element) const override;
  // The scroll bar's 0x6000 moves the top row.
  bool ProcessEvent(const OutputEvent& event) override;

  TreeItem* FirstItem() const { return items_.First(); }
  TreeItem* FirstVisible() const { return firstVisible_; }
  TreeItem* Hovered() const { return hovered_; }
  std::int32_t SelectedIndex() const { return selectedIndex_; }
  std::int32_t ScrollPos() const { return scrollPos_; }
  std::int32_t VisibleCount() const { return visibleCount_; }
  std::int32_t PageSize() const { return pageSize_; }
  std::int32_t ItemHeight() const { return itemHeight_; }
  std::int32_t Indent() const { return indent_; }
  std::int32_t LeftMargin() const { return leftMargin_; }
  ScrollBar* GetScrollBar() const { return scrollBar_; }

 protected:
  bool OnEvent(const ComponentEvent& event) override;
  // The copy's settings and a deep copy of the items; nothing of the copy refers to
  // from's items or scroll bar.
  void CopyTreeFrom(const AbstractTreeCtrl& from);
  // The rectangles of an item shown in row (0 the top row); false when refused.
  bool TextRectAt(const TreeItem* item, std::int32_t row, Qor::Rect* out) const;
  bool ToggleRectAt(const TreeItem* item, std::int32_t row, Qor::Rect* out) const;
  bool IconRectAt(const TreeItem* item, std::int32_t row, Qor::Rect* out) const;

 private:
  std::int32_t Column(std::uint32_t style) const { return (this->Style() & style) ? itemHeight_ : 0; }
  std::int32_t ViewWidth() const;
  static std::int32_t Depth(const TreeItem* item);
  // The item index steps of next-visible from the first, or null.
  TreeItem* VisibleAt(std::int32_t index) const;
  // The number of previous-visible steps to the first item.
  std::int32_t VisibleIndex(const TreeItem* item) const;
  // The row of a visible item in view, or -1.
  std::int32_t RowOf(const TreeItem* item) const;
  TreeItem* PreorderAt(std::int32_t index) const;
  void ChangeCollapsed(TreeItem* item, bool collapse);
  // The scroll position and the top row follow the scroll bar.
  void SyncToScrollBar();
  void SetScrollPosition(std::int32_t position);
  void ScrollToSelection();
  TreeItem* Added(TreeItem* item);
  bool OnMouseMove(const ComponentEvent& event);
  void OnClick(TreeItem* item);
  bool OnKey(std::uint16_t key);
  void OnWheel(const ComponentEvent& event);
  void OnResize();

  ItemTree items_;
  TreeItem* firstVisible_ = nullptr;
  TreeItem* selected_ = nullptr;
  TreeItem* hovered_ = nullptr;
  std::int32_t scrollPos_ = 0;
  std::int32_t visibleCount_ = 0;
  std::int32_t indent_ = 12;
  std::int32_t leftMargin_ = 0;
  std::int32_t itemHeight_ = 12;
  std::int32_t pageSize_ = 0;
  std::int32_t selectedIndex_ = -1;
  std::uint64_t lastClickTime_ = 0;
  ScrollBar* scrollBar_ = nullptr;
  bool armed_ = true;
};

class GUITreeCtrl : public AbstractTreeCtrl<GUIComponent, GUIScrollBar> {
 public:
  static constexpr const char* kFactoryName = "TreeControl";

  GUITreeCtrl();

  static Korvo::ICloneAble* Create();
  // A deep copy with its own items, icons and scroll bar.
  Korvo::ICloneAble* Clone() override;
  // Icons, boxes, texts and the selection and hover highlights of the rows in view.
  void DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) override;
  // The index of the new icon.
  virtual std::int32_t AddImage(const Korvo::SectionData& section);
  virtual void SetItemImage(TreeItem* item, std::int32_t image);
  std::int32_t ImageCount() const { return static_cast<std::int32_t>(images_.size()); }
  // The icons' textures go with the renderer.
  void DropRendererResources() override;

 protected:
  bool OnEvent(const ComponentEvent& event) override;

 private:
  void DrawBox(GUIComponentDisplayer* displayer, const TreeItem* item, const Qor::Rect& box, std::int32_t x,
               std::int32_t y);

  std::vector<Korvo::SectionData> images_;
};

}  // namespace GUI
