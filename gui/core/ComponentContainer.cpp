/*
 * Keeps a tree of components and passes mouse input down it. The root offers an event first to a
 * running drag, then to a window move, then to the capture; otherwise each level hit-tests its
 * children and hands the event on in the hit child's coordinates. The role pointers (focus,
 * hovered, modal, capture, moving, drag) refer to components in the tree, so both detaching and
 * deleting clear them while the parent links still stand. Deletion has two steps: Delete reports
 * and marks a component, and DestroyDeleted later unlinks and frees it.
 */
#include "gui/core/ComponentContainer.h"

#include <algorithm>

#include "base/log/DebugLog.h"
#include "gui/core/Component.h"

namespace GUI {

namespace {

// EventMouseLeft is left out on purpose: it is not hit-tested, and HandleEvent deals with it
// separately.
bool IsPointerEvent(std::int32_t type) {
  switch (type) {
    case EventMouseMove:
    case EventWheel:
    case EventLeftDown:
    case EventLeftUp:
    case EventRightDown:
    case EventRightUp:
      return true;
    default:
      return false;
  }
}

// The non-client form of a pointer event; 0 for the wheel, which has none.
std::int32_t NonClientType(std::int32_t type) {
  switch (type) {
    case EventMouseMove:
      return EventNcMouseMove;
    case EventLeftDown:
      return EventNcLeftDown;
    case EventLeftUp:
      return EventNcLeftUp;
    case EventRightDown:
      return EventNcRightDown;
    case EventRightUp:
      return EventNcRightUp;
    default:
      return 0;
  }
}

ComponentEvent At(const ComponentEvent& event, std::int32_t type, Qor::Point point) {
  ComponentEvent moved = event;
  moved.type = type;
  moved.x = point.x;
  moved.y = point.y;
  return moved;
}

// Relies on the parent links of the role holder, so it must run before the subtree is detached. A
// role that nobody holds is in no subtree.
bool InSubtree(const Component* role, const Component* top) { return role && role->HasAncestorOrSelf(top); }

}  // namespace

ComponentContainer::~ComponentContainer() {
  // Listeners may be gone before the tree: nothing reaches them from here on.
  RemoveAllListeners();
  // Iterates over a copy because the handlers that run during Delete may change children_.
  const std::vector<Component*> children = children_;
  for (Component* child : children) Delete(child);
  DestroyDeleted();
}

void ComponentContainer::Add(Component* child) {
  if (!child) return;
  if (child->HasFlag(FlagDeleted)) {
    Qor::DebugLogError("ComponentContainer::Add Component is deleted!");
    return;
  }
  if (child->parent_) {
    Qor::DebugLogError("Component already has parent!");
    return;
  }
  // Walks up from this container so that no ancestor can become its own descendant; such a cycle
  // would make GetRoot loop forever.
  for (ComponentContainer* up = this; up; up = up->parent_) {
    if (up == child) {
      Qor::DebugLogError("Tried to add component to itself!");
      return;
    }
  }
  child->parent_ = this;
  children_.push_back(child);
  // Sent last, so that the child already finds its parent and its place among the children.
  child->SendToSelf(EventAdded);
}

// A deleted child is refused as well: it stays linked until DestroyDeleted frees it.
void ComponentContainer::Remove(Component* child) {
  if (!child || !IsChild(child) || child->HasFlag(FlagDeleted)) return;
  ComponentContainer* root = GetRoot();
  // Focus and hover are kept by each container and the capture by the root, so both this container
  // and the root must let go, and they must do so before parent_ is cleared.
  root->ForgetSubtree(child);
  if (root != this) ForgetSubtree(child);
  EraseChild(child);
  child->parent_ = nullptr;
  child->parentComponent_ = nullptr;
  child->SendToSelf(EventRemoved);
}

void ComponentContainer::RemoveAll() {
  // Remove erases from children_, which would upset a loop over the member itself.
  const std::vector<Component*> children = children_;
  for (Component* child : children) Remove(child);
}

void ComponentContainer::Delete(Component* child) {
  // The retiring_ test stops a handler of OutputDeleting from deleting the same component again,
  // which would put it into deleted_ twice.
  if (!child || child->HasFlag(FlagDeleted) || child->retiring_ || !IsChild(child)) return;
  Retire(child);
  child->RemoveAllListeners();
  // The child also stays in children_ until DestroyDeleted; until then its FlagDeleted makes
  // IsVisible false, which hides it from hit tests and tab order.
  deleted_.push_back(child);
}

void ComponentContainer::Retire(Component* component) {
  if (component->HasFlag(FlagDeleted) || component->retiring_) return;
  component->retiring_ = true;
  component->SendOutputEvent(OutputDeleting);
  ComponentContainer* root = GetRoot();
  root->ForgetSubtree(component);
  if (root != this) ForgetSubtree(component);
  // Set only after the roles are cleared: PostOutput drops a deleted sender, so setting it sooner
  // would swallow the component's OutputFocusLost.
  component->flags_ |= FlagDeleted;
  component->retiring_ = false;
}

// SetFocus and ReleaseCapture notify the component that loses the role, so handlers can run in
// here; hover and the drag source are dropped silently.
void ComponentContainer::ForgetSubtree(Component* component) {
  if (InSubtree(modal_, component)) SetModal(nullptr);
  if (InSubtree(focus_, component)) SetFocus(nullptr);
  if (InSubtree(hovered_, component)) hovered_ = nullptr;
  if (InSubtree(moving_, component)) {
    moving_->EndMove();
    moving_ = nullptr;
  }
  if (InSubtree(dragObject_, component)) {
    dragObject_->EndMove();
    dragObject_ = nullptr;
  }
  if (InSubtree(dragSource_, component)) dragSource_ = nullptr;
  if (InSubtree(capture_, component)) ReleaseCapture();
}

void ComponentContainer::DeleteChildren(bool hiddenOnly) {
  const std::vector<Component*> children = children_;
  for (Component* child : children)
    if (!hiddenOnly || !child->IsVisible()) Delete(child);
  // Frees at once, including children deleted earlier, so this must not be called from code that
  // is still running inside one of them.
  DestroyDeleted();
}

void ComponentContainer::ToggleChildrenHidden() {
  const std::vector<Component*> children = children_;
  for (Component* child : children) {
    if (child->IsVisible()) {
      child->SetVisible(false);
    } else {
      child->flags_ &= ~FlagHidden;
    }
  }
}

ComponentContainer* ComponentContainer::GetRoot() {
  ComponentContainer* root = this;
  while (root->parent_) root = root->parent_;
  return root;
}

bool ComponentContainer::IsBlockedByModal(Component* component) {
  if (!component) return false;
  const Component* modal = component->GetRoot()->modal_;
  // An ancestor of the modal stays open because input reaches the modal through it. IsWithin also
  // follows owners, so a list placed in the root but owned by the modal still gets input.
  return modal && component != modal && !Component::IsWithin(modal, component) &&
         !Component::IsWithin(component, modal);
}

bool ComponentContainer::SendOutput(Component* sender, std::int32_t id, std::int32_t type, std::intptr_t p1,
                                    std::intptr_t p2, std::intptr_t p3, std::intptr_t p4) {
  if (!sender) return false;
  const OutputEvent event{type, id, p1, p2, p3, p4, sender};
  sender->CallHandlers(event);
  return sender->SendEvent(event);
}

void ComponentContainer::PostOutput(Component* sender, std::int32_t id, std::int32_t type, std::intptr_t p1,
                                    std::intptr_t p2, std::intptr_t p3, std::intptr_t p4) {
  if (!sender || sender->HasFlag(FlagDeleted)) return;
  ComponentContainer* root = GetRoot();
  // A sender that is its own root hears it once, through SendOutput.
  if (root != sender) root->SendEvent(OutputEvent{type, id, p1, p2, p3, p4, sender});
  SendOutput(sender, id, type, p1, p2, p3, p4);
}

bool ComponentContainer::HandleEvent(const ComponentEvent* event) {
  if (!event) return false;
  // Disabled input counts as handled, so the event is swallowed here and reaches no child.
  if (inputDisabled_) return true;
  if (!parent_) {
    if (dragObject_) return RouteDrag(*event);
    if (moving_) return RouteWindowMove(*event);
    // The test against this keeps a root that holds the capture from sending the event to itself
    // without end.
    if (capture_ && capture_ != this && IsPointerEvent(event->type)) return RouteToCapture(*event);
  }
  if (event->type == EventMouseLeft) {
    SetHovered(nullptr);
    return false;
  }
  return IsPointerEvent(event->type) && RouteToChild(*event);
}

// While a drag runs, every event but a mouse move is swallowed. The drop therefore happens on the
// first move without a pressed button, not on the button-up event.
bool ComponentContainer::RouteDrag(const ComponentEvent& event) {
  if (event.type != EventMouseMove) return true;
  Component* object = dragObject_;
  if (event.buttons != 0) {
    object->SetPosition(event.x, event.y);
    object->SetLastMouse(Qor::Point{event.x, event.y});
    return true;
  }
  // The object was added last and lies on top, so without FlagNoHitTest it can be found in place
  // of what is beneath it. Only the innermost hit is asked for FlagDropTarget, not its parents.
  Component* target = ChildAt(Qor::Point{event.x, event.y}, true, true);
  // Lives on the stack: a handler may read it through p1 during the call but must not keep the
  // pointer.
  DragRecord record{dragSource_, object, object->DragData(), 0, 0};
  const std::intptr_t p1 = reinterpret_cast<std::intptr_t>(&record);
  if (target && target->HasFlag(FlagDropTarget)) {
    target->SendOutputEvent(OutputDropped, p1);
  } else if (dragSource_) {
    dragSource_->SendOutputEvent(OutputDroppedNowhere, p1);
  }
  // The handlers may have ended the drag already.
  if (dragObject_ == object) Delete(object);
  dragObject_ = nullptr;
  dragSource_ = nullptr;
  return true;
}

bool ComponentContainer::RouteWindowMove(const ComponentEvent& event) {
  if (event.type != EventMouseMove) return true;
  Component* moving = moving_;
  if (event.buttons == 0) {
    moving->EndMove();
    moving_ = nullptr;
    return true;
  }
  const Qor::Point last = moving->LastMouse();
  const Qor::Point target{moving->X() + event.x - last.x, moving->Y() + event.y - last.y};
  moving->SetPosition(target.x, target.y);
  // Keeps the distance between mouse and window constant even if SetPosition puts the window
  // elsewhere. With X 10, last 100 and the mouse at 130, the target is 40; should the window end
  // up at 35, last becomes 125, and 35 - 125 is still 10 - 100.
  moving->SetLastMouse(Qor::Point{moving->X() + event.x - target.x, moving->Y() + event.y - target.y});
  return true;
}

bool ComponentContainer::RouteToCapture(const ComponentEvent& event) {
  Component* capture = capture_;
  Qor::Point w{event.x, event.y};
  ScreenToWindow(&w, capture);
  TrackMouseInside(capture, w, event.buttons);
  const ComponentEvent moved = At(event, event.type, w);
  capture->HandleEvent(&moved);
  return true;
}

bool ComponentContainer::RouteToChild(const ComponentEvent& event) {
  Component* child = ChildAt(Qor::Point{event.x, event.y}, false, true);
  // Checked before the hover changes, so moving over a blocked component leaves the hovered child
  // as it was.
  if (IsBlockedByModal(child)) return false;
  if (child != hovered_) SetHovered(child);
  if (!child) return false;
  const Qor::Point w{event.x - child->X(), event.y - child->Y()};
  Qor::Point offset;
  child->GetClientOffset(&offset);
  const Qor::Point q{w.x - offset.x, w.y - offset.y};
  // Takes client coordinates. For a child at x 50 with a client left of 3, an event at x 60 gives
  // w 10 and q 7, inside; one at x 51 gives w 1 and q -2, which is on the edge and goes out below
  // as a non-client event with w.
  if (child->IsInsideClient(q)) {
    const ComponentEvent inner = At(event, event.type, q);
    return child->HandleEvent(&inner);
  }
  const std::int32_t nonClient = NonClientType(event.type);
  if (nonClient == 0) return false;
  const ComponentEvent edge = At(event, nonClient, w);
  // The answer is ignored: a press or move on the edge counts as handled, while the wheel there
  // was turned away above.
  child->HandleEvent(&edge);
  return true;
}

void ComponentContainer::TrackMouseInside(Component* component, Qor::Point w, std::int32_t buttons) {
  const bool inside = component->IsInside(w);
  if (inside == component->IsMouseInside()) return;
  // Inside and the flag differ at this point, so flipping the bit makes them agree, and each
  // crossing of the border is told once.
  component->flags_ ^= FlagMouseInside;
  Qor::Point offset;
  component->GetClientOffset(&offset);
  component->SendToSelf(inside ? EventMouseEntered : EventMouseLeft, w.x - offset.x, w.y - offset.y, 0, buttons);
}

void ComponentContainer::SetHovered(Component* child) {
  Component* old = hovered_;
  hovered_ = child;
  // A child whose FlagMouseInside is already clear has been told, or never saw the mouse enter,
  // and gets no leave event.
  if (!old || old == child || !old->IsMouseInside()) return;
  old->flags_ &= ~FlagMouseInside;
  old->SendToSelf(EventMouseLeft);
}

void ComponentContainer::SetCapture(Component* component) {
  if (!component || !Component::IsEnabledInTree(component) || !component->IsShown()) return;
  ComponentContainer* root = GetRoot();
  Component* old = root->capture_;
  // The old holder learns of the loss before root->capture_ changes and receives the new holder in
  // p1; ReleaseCapture passes 0 instead.
  if (old && old != component) old->SendOutputEvent(OutputCaptureLost, reinterpret_cast<std::intptr_t>(component));
  root->capture_ = component;
  component->SendOutputEvent(OutputCaptureGained);
}

void ComponentContainer::ReleaseCapture() {
  ComponentContainer* root = GetRoot();
  Component* old = root->capture_;
  // Cleared before the report, so a handler that releases again finds no holder and causes no
  // second report.
  root->capture_ = nullptr;
  if (old) old->SendOutputEvent(OutputCaptureLost, 0);
}

void ComponentContainer::ScreenToClient(Qor::Point* point, const Component* component) {
  if (!point) return;
  for (const Component* a = component; a; a = a->ParentComponent()) {
    point->x -= a->X() + a->ClientRect().left;
    point->y -= a->Y() + a->ClientRect().top;
  }
}

// Gives the distance from the component's own corner, edges included. With x 10 in a top-level
// parent at x 100 whose client left is 4, root x 130 becomes 130 - 10 - 104 = 16.
void ComponentContainer::ScreenToWindow(Qor::Point* point, const Component* component) {
  if (!point || !component) return;
  point->x -= component->X();
  point->y -= component->Y();
  ScreenToClient(point, component->ParentComponent());
}

void ComponentContainer::ClientToScreen(Qor::Point* point, const Component* component) {
  if (!point) return;
  for (const Component* a = component; a; a = a->ParentComponent()) {
    point->x += a->X();
    point->y += a->Y();
  }
}

void ComponentContainer::ClientRectToScreen(Qor::Rect* rect, const Component* component) {
  if (!rect) return;
  Qor::Point shift;
  ClientToScreen(&shift, component);
  rect->left += shift.x;
  rect->right += shift.x;
  rect->top += shift.y;
  rect->bottom += shift.y;
}

void ComponentContainer::GetClientRect(Qor::Rect* out) const {
  if (!out) return;
  *out = Qor::Rect{0, 0, clientRect_.right - clientRect_.left, clientRect_.bottom - clientRect_.top};
}

void ComponentContainer::GetClientOffset(Qor::Point* out) const {
  if (out) *out = Qor::Point{clientRect_.left, clientRect_.top};
}

void ComponentContainer::SetFocus(Component* component) {
  if (component == focus_) return;
  if (component && !Component::IsEnabledInTree(component)) return;
  Component* old = focus_;
  // Nobody has the focus while the old holder is told, so its handlers may give it to another
  // component.
  focus_ = nullptr;
  if (old) {
    old->ModifyFlags(0, FlagFocus);
    old->SendToSelf(EventFocusLost);
    PostOutput(old, old->ID(), OutputFocusLost, reinterpret_cast<std::intptr_t>(component));
  }
  // If a handler did so, that choice stands and this request gives way.
  if (!component || focus_) return;
  focus_ = component;
  component->ModifyFlags(FlagFocus, 0);
  component->SendToSelf(EventFocusGained);
  PostOutput(component, component->ID(), OutputFocusGained, reinterpret_cast<std::intptr_t>(old));
}

Component* ComponentContainer::ChildAt(Qor::Point point, bool deep, bool skipNoHit) const {
  // Later children lie on top, so the search runs from the back.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    const Component* child = *it;
    if (!child->IsVisible() || (skipNoHit && child->HasFlag(FlagNoHitTest))) continue;
    const Qor::Point w{point.x - child->X(), point.y - child->Y()};
    if (!child->IsInside(w)) continue;
    if (deep) {
      const Qor::Point q{w.x - child->ClientRect().left, w.y - child->ClientRect().top};
      if (Component* inner = child->ChildAt(q, true, skipNoHit)) return inner;
    }
    return *it;
  }
  return nullptr;
}

Component* ComponentContainer::NextFocusable(Component* current, bool backward) {
  if (children_.empty()) return nullptr;
  bool passed = false;
  // With tab stops A, B, C and current C, this walk passes C and finds nothing more; the second
  // starts with passed set and returns A. A current that is never met, null included, also leads
  // to the first stop.
  if (Component* next = FocusCandidate(current, backward, passed)) return next;
  // Wrap around: the first tab stop that can take the focus.
  passed = true;
  Component* first = FocusCandidate(nullptr, backward, passed);
  return first ? first : current;
}

// Walks the subtree depth first in tab order; passed tells whether current lies behind.
Component* ComponentContainer::FocusCandidate(Component* current, bool backward, bool& passed) {
  const std::size_t count = children_.size();
  for (std::size_t k = 0; k < count; ++k) {
    Component* child = children_[backward ? count - 1 - k : k];
    if (child->IsVisible()) {
      // HasFlag is true if either bit is set, so only a child that is neither a tab stop nor
      // disabled is searched inside. A tab stop is a candidate itself and its children are not
      // visited.
      if (!child->HasFlag(FlagTabStop | FlagDisabled) && !Component::HasBlockedAncestor(child)) {
        if (Component* found = child->FocusCandidate(current, backward, passed)) return found;
      } else if (passed && child->HasFlag(FlagTabStop) && Component::IsEnabledInTree(child)) {
        return child;
      }
    }
    // Set after the child was considered, so current is not its own successor, and set even for a
    // hidden current, so Tab goes on from its place.
    if (child == current) passed = true;
  }
  return nullptr;
}

void ComponentContainer::DestroyDeleted() {
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->DestroyDeleted();
  if (deleted_.empty()) return;
  std::vector<Component*> doomed;
  // Emptied first, because destructors and EraseChild may touch deleted_ during the loop; what
  // gets deleted meanwhile waits for the next call.
  doomed.swap(deleted_);
  for (Component* component : doomed) {
    EraseChild(component);
    // The parent links are cut before the delete, so the destructor no longer sees this container
    // as its parent.
    component->parent_ = nullptr;
    component->parentComponent_ = nullptr;
    delete component;
  }
}

void ComponentContainer::UpdateChildren(float elapsed) {
  for (std::size_t i = 0; i < children_.size();) {
    Component* child = children_[i];
    child->UpdateTree(elapsed);
    // Go on behind the child's present place; where it left, the same place comes next.
    auto place = std::find(children_.begin(), children_.end(), child);
    if (place != children_.end()) i = static_cast<std::size_t>(place - children_.begin()) + 1;
  }
}

void ComponentContainer::BeginDrag(Component* object, Component* source) {
  dragObject_ = object;
  Add(object);
  dragSource_ = source;
}

bool ComponentContainer::IsChild(const Component* component) const {
  return std::find(children_.begin(), children_.end(), component) != children_.end();
}

// Takes the child off both lists, so that one which leaves by another way is not freed again by
// DestroyDeleted. A child on neither list is ignored.
void ComponentContainer::EraseChild(Component* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
  deleted_.erase(std::remove(deleted_.begin(), deleted_.end(), child), deleted_.end());
}

}  // namespace GUI
