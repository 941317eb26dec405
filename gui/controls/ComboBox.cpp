/*
 * Joins a field, a drop button and a list into one control. The field and the button are children
 * throughout, while the list is attached to the root by OpenList and taken out by DetachList. The
 * parts report to ProcessEvent, where a list selection runs through SelectItem, which fills the
 * field and posts OutputComboSelection, and then through CloseList. Opening needs armed_, which
 * OpenList uses up and a mouse move with the left button up restores. list_ turns null when
 * someone else deletes the list, so it is tested before use.
 */
#include "gui/controls/ComboBox.h"

#include <algorithm>

#include "gui/components/ComponentCopy.h"
#include "gui/controls/Button.h"
#include "gui/controls/ControlSupport.h"
#include "gui/controls/Edit.h"
#include "gui/controls/ListBox.h"

namespace GUI {

namespace {

constexpr std::int32_t kButtonWidth = 20;
constexpr std::int32_t kRowHeight = 20;
constexpr std::uint32_t kDropPictureSection = 13;
constexpr std::uint32_t kButtonOverlaySection = 10000;

// Sent as an event so that the caller can choose between the outer size and the client size.
void SendSizeEvent(Component* component, std::int32_t type, std::int32_t width, std::int32_t height) {
  ComponentEvent event;
  event.type = type;
  event.x = width;
  event.y = height;
  component->HandleEvent(&event);
}

}  // namespace

// Adds the field and the button as children but leaves the list without a parent, which is its
// closed state.
template <class Base, class Edit, class Button, class ListBox>
AbstractComboBox<Base, Edit, Button, ListBox>::AbstractComboBox() : Base(0, 0, 0, 0, 0) {
  this->SetClassName("ComboBox");
  this->RecalcClientRect();
  this->ModifyFlags(FlagTabStop, 0);
  field_ = new Edit(0, 0, this->Width() - kButtonWidth, 0, EditFollowCaret, 0);
  button_ = new Button(this->Width() - kButtonWidth, 0, kButtonWidth, 0, 0);
  list_ = new ListBox(0, 0, 0, 0, 0, 0);
  for (Component* part : {static_cast<Component*>(field_), static_cast<Component*>(button_),
                          static_cast<Component*>(list_)})
    part->ModifyFlags(FlagCompositePart, 0);
  list_->SetVisible(false);
  list_->SetCaption("ComboLBox");
  button_->SetCaption("V");
  // Without EditFollowCaret a new caption leaves the field at its first column, so a long item
  // shows its beginning.
  field_->ModifyStyle(EditReadOnly, EditFollowCaret);
  list_->ModifyEdge(EdgeThin, EdgeSunken | EdgeRaised);
  this->Add(field_);
  this->Add(button_);
  field_->AddListener(this);
  button_->AddListener(this);
  list_->AddListener(this);
  // Listening to itself brings the combo box's own focus and capture losses to ProcessEvent.
  this->AddListener(this);
  list_->AddHandler(OutputDeleting, Component::Handler(this, &AbstractComboBox::OnListDeleting));
  this->AddHandler(OutputDeleting, Component::Handler(this, &AbstractComboBox::OnDeleting));
}

template <class Base, class Edit, class Button, class ListBox>
AbstractComboBox<Base, Edit, Button, ListBox>::~AbstractComboBox() {
  // The component's destructor reports the deletion once more; this part is gone by then.
  this->RemoveHandler(OutputDeleting, Component::Handler(this, &AbstractComboBox::OnDeleting));
  this->RemoveListener(this);
  ListBox* list = list_;
  if (!list) return;
  // Unhooked first, so that the delete below does not come back as OnListDeleting.
  list->RemoveHandler(OutputDeleting, Component::Handler(this, &AbstractComboBox::OnListDeleting));
  // An open list must leave the root before it is deleted, or the root would keep a dangling
  // child.
  DetachList();
  list_ = nullptr;
  delete list;
}

template <class Base, class Edit, class Button, class ListBox>
void AbstractComboBox<Base, Edit, Button, ListBox>::OnDeleting(const OutputEvent*) {
  // Going (or asked to close): the list leaves the root now, not when the combo box is destroyed.
  open_ = false;
  DetachList();
}

template <class Base, class Edit, class Button, class ListBox>
void AbstractComboBox<Base, Edit, Button, ListBox>::OnListDeleting(const OutputEvent*) {
  // Someone else deletes the list (the root going, say): it is theirs to destroy now.
  list_ = nullptr;
  open_ = false;
}

template <class Base, class Edit, class Button, class ListBox>
void AbstractComboBox<Base, Edit, Button, ListBox>::DetachList() {
  if (!list_) return;
  if (ComponentContainer* holder = list_->GetParent()) holder->Remove(list_);
  list_->SetVisible(false);
}

// Does nothing when already open, not armed, without a list or outside a tree, since the list
// needs a root to open in.
template <class Base, class Edit, class Button, class ListBox>
void AbstractComboBox<Base, Edit, Button, ListBox>::OpenList() {
  if (open_ || !armed_ || !list_ || !this->GetParent()) return;
  open_ = true;
  // Using up the arming keeps later clicks and focus gains from opening the list again until the
  // mouse has moved with the left button up.
  armed_ = false;
  Qor::Rect r;
  this->ScreenRect(&r);
  ComponentContainer* root = this->GetRoot();
  root->Add(list_);
  list_->SetOwner(this);
  const std::int32_t itemHeight = list_->ItemHeight();
  std::int32_t height = itemHeight * list_->GetItemCount();
  const std::int32_t top = r.top + field_->Height() + this->ClientRect().top;
  const std::int32_t room = root->ClientRect().bottom - root->ClientRect().top - top;
  // Cuts the height to whole rows: with rows of 20, 7 items and room for 90, 140 becomes 90 / 20 *
  // 20 = 80. Without room it becomes 0.
  if (room < height) height = itemHeight > 0 ? std::max(0, room / itemHeight * itemHeight) : 0;
  list_->SetVisible(true);
  list_->SetEnabled(true);
  list_->SetPosition(r.left, top);
  // The height counts rows alone, so it is given as the client size.
  SendSizeEvent(list_, EventSetClientSize, this->ClientWidth(), height);
  // With the focus in the list, losing it to a component outside reaches ProcessEvent and closes
  // the list.
  if (list_->GetParent() && Component::IsEnabledInTree(list_)) Component::Focus(list_);
}

template <class Base, class Edit, class Button, class ListBox>
void AbstractComboBox<Base, Edit, Button, ListBox>::CloseList() {
  if (!open_) return;
  // Cleared before the list is detached, so that a focus loss caused by the closing finds nothing
  // left to do.
  open_ = false;
  if (!list_) return;
  ComponentContainer* root = this->GetRoot();
  // Must be asked while the list is still in the root; after DetachList the answer could be lost.
  const bool focusInList = root->GetFocus() && root->GetFocus()->HasAncestorOrSelf(list_);
  // The root's modal is not the list's business: it stays as it is.
  DetachList();
  // A focus that went elsewhere stays there; one that was in the list comes back here.
  if (focusInList && this->GetParent() && Component::IsEnabledInTree(this)) Component::Focus(this);
}

template <class Base, class Edit, class Button, class ListBox>
void AbstractComboBox<Base, Edit, Button, ListBox>::AddItem(const std::string& text, std::intptr_t data) {
  if (list_) list_->AddItem(text, data);
}

// Empties the field directly and not through SelectItem, so this method posts no
// OutputComboSelection itself.
template <class Base, class Edit, class Button, class ListBox>
void AbstractComboBox<Base, Edit, Button, ListBox>::RemoveAllItems() {
  if (list_) list_->RemoveAllItems();
  field_->SetCaption("");
}

template <class Base, class Edit, class Button, class ListBox>
std::string AbstractComboBox<Base, Edit, Button, ListBox>::GetItemText(std::int32_t index) const {
  return list_ ? list_->GetItemText(index) : std::string();
}

template <class Base, class Edit, class Button, class ListBox>
std::string AbstractComboBox<Base, Edit, Button, ListBox>::GetSelectedItemText() const {
  return list_ ? list_->GetItemText(list_->GetSelection()) : std::string();
}

// A changed index passes through here twice. With item 2 selected, SelectItem(5) sets the list's
// selection, the list reports it, ProcessEvent calls SelectItem(5) again, and that inner call
// finds 5 selected, fills the field and posts the output. The outer call then returns. Choosing
// the item already selected fills and posts directly. A changed selection also closes an open list
// and disarms the combo box, even when it was made by code.
template <class Base, class Edit, class Button, class ListBox>
void AbstractComboBox<Base, Edit, Button, ListBox>::SelectItem(std::int32_t index) {
  if (!list_) return;
  if (index != list_->GetSelection()) {
    list_->SetSelection(index);
    // The list's report has come back through the listener and was told there, once.
    if (list_ && list_->GetSelection() == index) return;
  }
  // A handler may have deleted the list during SetSelection.
  if (!list_) return;
  // An index the list did not take also ends here: the field and the output then follow the list's
  // actual selection, with an empty text and data 0 for -1.
  const std::int32_t s = list_->GetSelection();
  field_->SetCaption(s == -1 ? std::string() : list_->GetItemText(s));
  this->PostOutputEvent(OutputComboSelection, s, s == -1 ? 0 : list_->GetItemData(s));
}

template <class Base, class Edit, class Button, class ListBox>
void AbstractComboBox<Base, Edit, Button, ListBox>::Update(float elapsed) {
  Base::Update(elapsed);
  // An open list hangs in the root, so hiding the combo box does not hide it; this check closes it
  // at the next update.
  if (open_ && !this->IsShown()) CloseList();
}

template <class Base, class Edit, class Button, class ListBox>
bool AbstractComboBox<Base, Edit, Button, ListBox>::IsOutside(const Component* component) const {
  return !Component::IsWithin(component, this) && !(list_ && component->HasAncestorOrSelf(list_));
}

template <class Base, class Edit, class Button, class ListBox>
bool AbstractComboBox<Base, Edit, Button, ListBox>::ProcessEvent(const OutputEvent& event) {
  const Component* sender = event.sender;
  switch (event.type) {
    case OutputButtonClicked:
      if (sender == button_) OpenList();
      return false;
    case OutputFocusGained:
      if (sender != field_) return false;
      OpenList();
      return true;
    case OutputFocusLost:
    case OutputCaptureLost: {
      // p1 carries the component that takes the focus or the capture. With no taker, or one inside
      // the combo box or its list, the list stays open.
      const auto* taker = reinterpret_cast<const Component*>(event.p1);
      if ((sender == list_ || sender == this) && taker && IsOutside(taker)) CloseList();
      return false;
    }
    case OutputListSelection:
      if (sender != list_ || !list_) return false;
      SelectItem(static_cast<std::int32_t>(event.p1));
      CloseList();
      // A mouse move may have armed the combo box while the list was open; after a choice a new
      // move is needed.
      armed_ = false;
      return false;
    default:
      return false;
  }
}

// The button keeps its width at the right edge and the field gets the rest: 120 wide with a button
// of 20 gives a field of 100 and the button at 100. The list takes its width when it opens.
template <class Base, class Edit, class Button, class ListBox>
void AbstractComboBox<Base, Edit, Button, ListBox>::LayOutParts() {
  const std::int32_t w = this->ClientWidth();
  const std::int32_t h = this->ClientHeight();
  field_->SetSize(w - button_->Width(), h);
  button_->SetPosition(w - button_->Width(), 0);
  button_->SetSize(button_->Width(), h);
}

// An open list gets the wheel itself. When closed, one event moves the selection by one item
// whatever the size of param, stops at both ends, and does nothing while no item is selected.
template <class Base, class Edit, class Button, class ListBox>
bool AbstractComboBox<Base, Edit, Button, ListBox>::OnWheel(const ComponentEvent& event) {
  if (open_ && list_) return list_->HandleEvent(&event);
  const std::int32_t s = list_ ? list_->GetSelection() : -1;
  // A notch down (-1) selects the next item, a notch up the previous one.
  if (s != -1) {
    if (event.param < 0 && s + 1 < list_->GetItemCount()) SelectItem(s + 1);
    if (event.param > 0 && s > 0) SelectItem(s - 1);
  }
  return Base::OnEvent(event);
}

template <class Base, class Edit, class Button, class ListBox>
bool AbstractComboBox<Base, Edit, Button, ListBox>::OnEvent(const ComponentEvent& event) {
  switch (event.type) {
    case EventMouseMove:
      // A move with the button held does not arm, so the press that closed the list cannot open it
      // again by dragging.
      if (!(event.buttons & kLeftButton)) armed_ = true;
      break;
    case EventWheel:
      return OnWheel(event);
    case EventLeftDown: {
      const Qor::Point p = ClientPoint(this, event);
      if (open_) {
        if (Component::IsEnabledInTree(this) && !this->IsInsideClient(p)) CloseList();
        break;
      }
      // The skin disables its field, so a press on it is recognised here by its position.
      if (this->ChildAt(p, false, false) == field_) {
        OpenList();
        return true;
      }
      break;
    }
    case EventSetSize:
    case EventSetClientSize:
      // The base must take the new size first, because LayOutParts reads the client size.
      Base::OnEvent(event);
      LayOutParts();
      return true;
    case EventEnable:
      // A closed list is in no tree, so the event has to be handed to it here.
      for (Component* part : {static_cast<Component*>(list_), static_cast<Component*>(field_),
                              static_cast<Component*>(button_)})
        if (part) part->HandleEvent(&event);
      break;
    default:
      break;
  }
  return Base::OnEvent(event);
}

// Appends the items to the list already here, so this combo box should start empty.
template <class Base, class Edit, class Button, class ListBox>
void AbstractComboBox<Base, Edit, Button, ListBox>::CopyComboFrom(const AbstractComboBox& from) {
  CopySkinnedState(from, *this);
  userValue_ = from.userValue_;
  if (!from.list_ || !list_) return;
  for (std::int32_t i = 0; i < from.list_->GetItemCount(); ++i)
    list_->AddItem(from.list_->GetItemText(i), from.list_->GetItemData(i));
  if (from.list_->GetSelection() != -1) SelectItem(from.list_->GetSelection());
  // Copied last, because SelectItem above leaves the combo box disarmed through the list's report.
  armed_ = from.armed_;
}

// The method bodies are in this source file, so other files link against this instantiation.
template class AbstractComboBox<GUIComponent, GUIEdit, GUIButton, GUIListBox>;

// --- the skin ---

GUIComboBox::GUIComboBox() {
  GUIEdit* field = Field();
  GUIButton* button = DropButton();
  field->SetPosition(0, 0);
  field->SetSize(ClientWidth() - kButtonWidth, kRowHeight);
  field->SetEnabled(false);
  button->SetPosition(ClientWidth() - kButtonWidth, 0);
  button->SetSize(kButtonWidth, kRowHeight);
  // Goes straight to the list; SetSection of the combo box would clear its own edge pieces too.
  for (int i = 0; i < kEdgePieceCount; ++i) List()->SetSection(i, Korvo::SectionData{});
  const CustomSections& custom = GetCustomSections();
  auto picture = custom.find(kDropPictureSection);
  if (picture != custom.end()) {
    button->SetCustomSection(kButtonOverlaySection, picture->second);
    // With a picture on the button, the letter V is not needed.
    button->SetCaption("");
  }
  SendSizeEvent(this, EventSetSize, Width(), field->Height());
  ApplyFont(GetFont());
  RecalcClientRect();
}

void GUIComboBox::ApplyFont(KFont* font) {
  SetFont(font);
  Field()->SetSize(Field()->Width(), kRowHeight);
  if (List()) {
    List()->SetFont(font);
    List()->SetItemSize(kRowHeight, 0);
  }
  Field()->SetFont(font);
  DropButton()->SetFont(font);
  DropButton()->SetSize(DropButton()->Width(), kRowHeight);
  SetSize(Width(), Field()->Height());
  RecalcClientRect();
}

void GUIComboBox::SetSection(int index, const Korvo::SectionData& section) {
  GUIComponent::SetSection(index, section);
  if (List()) List()->SetSection(index, section);
}

void GUIComboBox::DropRendererResources() {
  GUIComponent::DropRendererResources();
  // An open list is part of the root's tree and is left to it.
  if (List() && !List()->GetParent()) DropTreeRendererResources(List());
}

Korvo::ICloneAble* GUIComboBox::Clone() {
  auto* copy = new GUIComboBox();
  copy->CopyComboFrom(*this);
  // A section set on a combo box also goes to its list, so the list's edge pieces are emptied
  // again after the copying.
  for (int i = 0; i < kEdgePieceCount; ++i)
    if (copy->List()) copy->List()->SetSection(i, Korvo::SectionData{});
  copy->SetClassName(kFactoryName);
  return copy;
}

}  // namespace GUI
