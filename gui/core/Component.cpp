/*
 * Implements what GUI components share: event handling, focus, dragging, output events and
 * geometry. Input and property changes alike reach HandleEvent as a ComponentEvent, which filters
 * them, offers them to the container base and then to OnEvent. Setters such as SetSize or
 * SetCaption only build such an event through SendToSelf, so an OnEvent override sees those
 * changes too. Results leave as output events. The parentComponent_ chain serves coordinates and
 * blocking, while the separate owner_ chain also counts when deciding whether the focus belongs to
 * a component. A left press must come before a drag, because later moves are measured from the
 * point it stored.
 */
#include "gui/core/Component.h"

#include <algorithm>
#include <cstdlib>

#include "base/log/DebugLog.h"

namespace GUI {

namespace {

// Owner chains can loop (a component may own its owner); walks stop after this many steps.
constexpr int kMaxOwnerSteps = 256;
// A drag starts once the mouse is this far from the left-down point in either direction.
constexpr std::int32_t kDragThreshold = 5;

// Both tests are inclusive ranges, so they depend on the numeric order of the event constants; a
// new event placed between those bounds counts as input.
bool IsInputEvent(std::int32_t type) {
  return (type >= EventMouseEntered && type <= EventNcRightUp) || (type >= EventKeyDown && type <= EventKeyChar);
}

}  // namespace

Component::Component(std::int32_t id) { Init(0, 0, 0, 0, id); }

Component::Component(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t id) {
  Init(x, y, width, height, id);
}

Component::Component(const std::string& caption) : caption_(caption) { Init(0, 0, 0, 0, 0); }

// Writes the fields directly instead of through SetSize, so construction runs no size event. The
// client rectangle comes after the size because it is computed from it.
void Component::Init(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t id) {
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
  id_ = id;
  SetClassName("Component");
  RecalcClientRect();
}

Component::~Component() {
  if (ComponentContainer* parent = GetParent()) {
    parent->Retire(this);
    parent->EraseChild(this);
  } else {
    Retire(this);
  }
  RemoveAllListeners();
  DeleteChildren(false);
  handlers_.clear();
}

// Copies settings only: children, handlers, parent and owner are not taken over, and runtime flags
// are masked out. The client rectangle is computed again because the constructor ran before edge_
// was copied.
Korvo::ICloneAble* Component::Clone() {
  auto* copy = new Component(x_, y_, width_, height_, id_);
  copy->edge_ = edge_;
  copy->style_ = style_;
  copy->dragData_ = dragData_;
  copy->flags_ = flags_ & ~kRuntimeFlags;
  copy->caption_ = caption_;
  copy->hottipId_ = hottipId_;
  copy->textAlignment_ = textAlignment_;
  copy->colours_ = colours_;
  copy->font_ = font_;
  copy->RecalcClientRect();
  return copy;
}

bool Component::HandleEvent(const ComponentEvent* event) {
  if (!event || HasFlag(FlagDeleted)) return false;
  const std::int32_t type = event->type;
  // Disabling blocks input alone. Other events still pass, which is how EventEnable can reach a
  // disabled component and switch it on again.
  if (IsInputEvent(type) && (HasFlag(FlagDisabled) || HasBlockedAncestor(this))) return false;
  // Characters come as single bytes; anything above is refused.
  if (type == EventKeyChar && event->key > 0xFF) return false;
  if (type == EventAdded) SendOutputEvent(OutputAdded);
  if (type == EventRemoved) SendOutputEvent(OutputRemoved);
  if (type == EventDeleteYourself && GetParent()) {
    PostOutputEvent(OutputDeleteRequested, event->param);
    GetParent()->Delete(this);
  }
  // The container base has first claim; OnEvent sees only what it did not handle.
  if (ComponentContainer::HandleEvent(event)) return true;
  return OnEvent(*event);
}

bool Component::OnEvent(const ComponentEvent& event) {
  const bool moving = HasFlag(FlagMoving);
  switch (event.type) {
    case EventMouseEntered:
      PostOutputEvent(OutputMouseEntered);
      return false;
    case EventMouseLeft:
      PostOutputEvent(OutputMouseLeft);
      return false;
    case EventMouseMove:
      return OnMouseMove(event);
    case EventWheel:
      if (!moving) PostMouseOutput(OutputWheel, event);
      return false;
    case EventLeftDown:
      return OnLeftDown(event);
    case EventLeftUp:
      if (!moving) PostMouseOutput(OutputLeftUp, event);
      return false;
    case EventNcMouseMove:
      return OnNcMouseMove(event);
    case EventRightDown:
      if (moving) return false;
      PostMouseOutput(OutputRightDown, event);
      // A click over a child leaves the focus alone here, so a parent does not take it from the
      // child that was hit.
      if (!ChildAt(Qor::Point{event.x, event.y}, false, false) && !HasFlag(FlagNoFocusOnClick)) Focus(this);
      return false;
    case EventRightUp:
      if (!moving) PostMouseOutput(OutputRightUp, event);
      return false;
    case EventKeyDown:
    case EventKeyUp:
    case EventKeyChar:
      // The output is found by offset, so the key outputs must keep the same order and spacing as
      // the key events.
      PostOutputEvent(OutputKeyDown + (event.type - EventKeyDown), event.key);
      return false;
    case EventFocusLost:
      SendOutput(this, id_, OutputFocusLost);
      return false;
    case EventSetSize:
      width_ = event.x;
      height_ = event.y;
      RecalcClientRect();
      return true;
    case EventSetPosition:
      x_ = event.x;
      y_ = event.y;
      SendOutputEvent(OutputMoved, x_, y_);
      return true;
    case EventClose:
      OnClose();
      return false;
    case EventEnable:
      // Disabling also gives up focus and capture. Enabling clears the flag but does not bring
      // either back.
      if (event.param == 0) {
        flags_ |= FlagDisabled;
        LeaveRolesWhenBlocked();
      } else {
        flags_ &= ~FlagDisabled;
      }
      return false;
    // The event carries the wanted client size and the edges are added to it: 100 by 50 with edges
    // 2 wide gives an outer size of 104 by 54.
    case EventSetClientSize: {
      Qor::Point size{event.x, event.y};
      AdjustRect(&size, true);
      width_ = size.x;
      height_ = size.y;
      RecalcClientRect();
      return true;
    }
    case EventSetCaption: {
      // The parameter is a pointer to the caller's text. It is copied here, so the text has to
      // live only until the event has been handled.
      const char* text = reinterpret_cast<const char*>(event.param);
      caption_ = text ? text : "";
      return true;
    }
    default:
      return false;
  }
}

void Component::PostMouseOutput(std::int32_t type, const ComponentEvent& event) {
  PostOutputEvent(type, event.x, event.y, event.buttons, event.param);
}

bool Component::OnMouseMove(const ComponentEvent& event) {
  if (HasFlag(FlagMoving)) return false;
  if (!IsMouseInside() && IsInside(Qor::Point{event.x, event.y})) {
    // The flag is set before the event goes out, so a move handled in the meantime does not
    // announce the entry twice.
    flags_ |= FlagMouseInside;
    SendToSelf(EventMouseEntered, event.x, event.y, 0, event.buttons);
  }
  PostMouseOutput(OutputMouseMove, event);
  if ((event.buttons & kLeftButton) && HasFlag(FlagFocus) && HasFlag(FlagDragSource) && !GetRoot()->GetDragObject())
    return StartDrag(event);
  return false;
}

bool Component::OnLeftDown(const ComponentEvent& event) {
  if (HasFlag(FlagMoving)) return false;
  PostMouseOutput(OutputLeftDown, event);
  const Qor::Point point{event.x, event.y};
  // With a child under the mouse the press is left unhandled and leftDown_ keeps its former value.
  if (ChildAt(point, false, false)) return false;
  if (!HasFlag(FlagNoFocusOnClick)) Focus(this);
  leftDown_ = point;
  return true;
}

bool Component::OnNcMouseMove(const ComponentEvent& event) {
  if (HasFlag(FlagMoving)) return false;
  // Unlike OnMouseMove, this makes no bounds test before marking the mouse as inside.
  if (!IsMouseInside()) {
    flags_ |= FlagMouseInside;
    SendToSelf(EventMouseEntered, event.x, event.y, 0, event.buttons);
  }
  if (event.buttons != 0 && !HasFlag(FlagNoFocusOnClick)) Focus(this);
  // BeginMove stands last because it sets FlagMoving; it must run only once the button and
  // FlagMovable have been confirmed.
  if (!(event.buttons & kLeftButton) || !HasFlag(FlagMovable) || !BeginMove()) return false;
  lastMouse_ = Qor::Point{event.x, event.y};
  ClientToScreen(&lastMouse_, this);
  GetRoot()->BeginWindowMove(this);
  return true;
}

// Turns a move with the button held into a drag. A shift of 4 in both directions does nothing and
// returns false; 5 in either direction is enough. The component itself is asked for an object
// first, and the output asking for one is posted only if that yields none.
bool Component::StartDrag(const ComponentEvent& event) {
  if (std::abs(event.x - leftDown_.x) < kDragThreshold && std::abs(event.y - leftDown_.y) < kDragThreshold)
    return false;
  DragRecord record;
  const std::intptr_t recordParam = reinterpret_cast<std::intptr_t>(&record);
  if (!SendToSelf(EventDragQuery, 0, 0, recordParam) || !record.object) {
    record.x = event.x;
    record.y = event.y;
    PostOutputEvent(OutputDragObjectWanted, recordParam);
    record.x = 0;
    record.y = 0;
    // Without an object no drag begins, yet the move still counts as handled.
    if (!record.object) return true;
  }
  Component* object = record.object;
  object->flags_ |= FlagMoving;
  object->ModifyFlags(FlagNoHitTest, 0);
  record.source = this;
  GetRoot()->BeginDrag(object, this);
  Qor::Point p{event.x, event.y};
  ClientToScreen(&p, this);
  // During a drag lastMouse_ holds the object's offset from the mouse, not a screen point as in a
  // window move. With the mouse at screen 300, 200 and an offset of -8, -8 the object is placed at
  // 292, 192.
  lastMouse_ = Qor::Point{record.x, record.y};
  object->SetPosition(lastMouse_.x + p.x, lastMouse_.y + p.y);
  PostOutputEvent(OutputDragStarted, recordParam);
  return true;
}

void Component::OnClose() {
  ComponentContainer* root = GetRoot();
  if (root->GetModal() == this) root->SetModal(nullptr);
  PostOutputEvent(OutputDeleting);
}

void Component::Add(Component* child) {
  if (!child || child->ParentComponent() == this) return;
  if (child == this) {
    Qor::DebugLogError("Tried to add component to itself!");
    return;
  }
  ComponentContainer::Add(child);
  // The parent is checked after the base call, so the links below are set only if the child was
  // really taken. An owner chosen earlier is kept.
  if (child->GetParent() != this) return;
  child->parentComponent_ = this;
  if (!child->owner_) child->owner_ = this;
}

void Component::RemoveAll() {
  // Works on a copy, so the loop does not depend on children_ staying unchanged while the children
  // are retired.
  const std::vector<Component*> children = Children();
  for (Component* child : children) Retire(child);
  std::vector<Component*> doomed;
  doomed.swap(children_);
  deleted_.clear();
  for (Component* child : doomed) {
    // Clearing the parent first makes the child's destructor take its parentless branch, so it
    // does not reach back into this component's lists.
    child->parent_ = nullptr;
    child->parentComponent_ = nullptr;
    delete child;
  }
}

// Searches the direct children before going deeper, so a direct child wins over a nested one with
// the same id. Deleted children are skipped together with their subtrees.
Component* Component::FindChildByID(std::int32_t id) {
  for (Component* child : Children())
    if (!child->HasFlag(FlagDeleted) && child->id_ == id) return child;
  for (Component* child : Children()) {
    if (child->HasFlag(FlagDeleted)) continue;
    if (Component* found = child->FindChildByID(id)) return found;
  }
  return nullptr;
}

bool Component::SendOutputEvent(std::int32_t type, std::intptr_t p1, std::intptr_t p2, std::intptr_t p3,
                                std::intptr_t p4) {
  return SendOutput(this, id_, type, p1, p2, p3, p4);
}

void Component::PostOutputEvent(std::int32_t type, std::intptr_t p1, std::intptr_t p2, std::intptr_t p3,
                                std::intptr_t p4) {
  PostOutput(this, id_, type, p1, p2, p3, p4);
}

std::uint32_t Component::ModifyStyle(std::uint32_t add, std::uint32_t remove) {
  // Removal comes before addition, so a bit named in both ends up set: style 0x3 with add 0x5 and
  // remove 0x1 becomes 0x7.
  style_ = add | (style_ & ~remove);
  SendToSelf(EventStyleChanged);
  SetSize(width_, height_);
  return style_;
}

std::uint32_t Component::ModifyFlags(std::uint32_t add, std::uint32_t remove) {
  const std::uint32_t before = flags_;
  flags_ = add | (flags_ & ~remove);
  SendToSelf(EventFlagsChanged);
  // Only bits that were clear before count, so setting FlagHidden on an already hidden component
  // does not move the focus again.
  if ((flags_ & ~before) & (FlagHidden | FlagDisabled)) LeaveRolesWhenBlocked();
  return flags_;
}

std::uint32_t Component::ModifyEdge(std::uint32_t add, std::uint32_t remove) {
  edge_ = add | (edge_ & ~remove);
  SendToSelf(EventEdgeChanged);
  SetSize(width_, height_);
  return edge_;
}

void Component::AdjustRect(Qor::Point* size, bool grow) {
  if (!size) return;
  const std::int32_t sign = grow ? 1 : -1;
  size->x += sign * (EdgeWidth(4) + EdgeWidth(3));
  size->y += sign * (EdgeHeight(6) + EdgeHeight(1));
}

void Component::RecalcClientRect() {
  // A component of 100 by 40 with a raised edge, 2 wide, gets the client rectangle 2, 2, 98, 38.
  SetClientRect(Qor::Rect{EdgeWidth(3), EdgeHeight(1), width_ - EdgeWidth(4), height_ - EdgeHeight(6)});
}

bool Component::IsInsideClient(Qor::Point point) const {
  return point.x >= 0 && point.x < ClientWidth() && point.y >= 0 && point.y < ClientHeight();
}

bool Component::IsInside(Qor::Point point) const {
  return point.x >= 0 && point.x < width_ && point.y >= 0 && point.y < height_;
}

void Component::SetSize(std::int32_t width, std::int32_t height) { SendToSelf(EventSetSize, width, height); }

void Component::SetCaption(const std::string& caption) { SetCaption(caption.c_str()); }

void Component::SetCaption(const char* caption) {
  SendToSelf(EventSetCaption, 0, 0, reinterpret_cast<std::intptr_t>(caption ? caption : ""));
}

std::int32_t Component::EdgeWidth(int) const {
  // EdgeThin wins over the sunken and raised bits, and a component with no edge bits still has a
  // width of 1.
  if (edge_ & EdgeThin) return 1;
  return (edge_ & (EdgeSunken | EdgeRaised)) ? 2 : 1;
}

std::int32_t Component::EdgeHeight(int piece) const { return EdgeWidth(piece); }

void Component::AddHandler(std::int32_t type, Handler handler) {
  std::vector<Handler>& list = handlers_[static_cast<std::uint32_t>(type)];
  if (std::find(list.begin(), list.end(), handler) == list.end()) list.push_back(handler);
}

void Component::RemoveHandler(std::int32_t type, Handler handler) {
  auto it = handlers_.find(static_cast<std::uint32_t>(type));
  if (it == handlers_.end()) return;
  std::vector<Handler>& list = it->second;
  list.erase(std::remove(list.begin(), list.end(), handler), list.end());
}

void Component::CallHandlers(const OutputEvent& event) {
  auto it = handlers_.find(static_cast<std::uint32_t>(event.type));
  if (it == handlers_.end()) return;
  // By index: a handler may add another one meanwhile.
  const std::vector<Handler>& list = it->second;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The handler is copied out before the call, since adding another may move the list's storage.
    // The size is read on each pass, so one added to this list now is called in the same round.
    const Handler handler = list[i];
    handler(&event);
  }
}

bool Component::SendToSelf(std::int32_t type, std::int32_t x, std::int32_t y, std::intptr_t param,
                           std::int32_t buttons) {
  ComponentEvent event;
  event.type = type;
  event.x = x;
  event.y = y;
  event.param = param;
  event.buttons = buttons;
  return HandleEvent(&event);
}

void Component::SetPosition(std::int32_t x, std::int32_t y) { SendToSelf(EventSetPosition, x, y); }

void Component::SetEnabled(bool enabled) { SendToSelf(EventEnable, 0, 0, enabled ? 1 : 0); }

void Component::SetVisible(bool show) {
  if (show) {
    flags_ &= ~FlagHidden;
    return;
  }
  flags_ |= FlagHidden;
  LeaveRolesWhenBlocked();
}

// Called after this component is hidden or disabled. The focus is offered to the parent's next
// focusable component; if it stays put and is disabled, it is cleared. A focus that is merely
// hidden can therefore remain. Capture is judged by containment alone, without owners.
void Component::LeaveRolesWhenBlocked() {
  ComponentContainer* root = GetRoot();
  Component* focus = root->GetFocus();
  if (focus && IsWithin(focus, this)) {
    if (GetParent()) Focus(GetParent()->NextFocusable(focus, false));
    // A focus that cannot take keys does not stay.
    if (root->GetFocus() == focus && !IsEnabledInTree(focus)) root->SetFocus(nullptr);
  }
  Component* capture = root->GetCapture();
  if (capture && capture->HasAncestorOrSelf(this)) root->ReleaseCapture();
}

void Component::ScreenRect(Qor::Rect* out) const {
  if (!out) return;
  *out = Qor::Rect{x_, y_, x_ + width_, y_ + height_};
  // Each ancestor adds its position and its client corner: a child at 10, 5 in a parentless
  // component at 100, 50 with edges 2 wide starts at 112, 57.
  for (const Component* a = parentComponent_; a; a = a->parentComponent_) {
    const std::int32_t dx = a->x_ + a->ClientRect().left;
    const std::int32_t dy = a->y_ + a->ClientRect().top;
    out->left += dx;
    out->right += dx;
    out->top += dy;
    out->bottom += dy;
  }
}

bool Component::BeginMove() {
  if (HasFlag(FlagMoving)) return false;
  flags_ |= FlagMoving;
  return true;
}

void Component::Focus(Component* c) {
  // Requests for a null, parentless, deleted or disabled component, or one below such an ancestor,
  // are silently ignored.
  if (!c || !c->GetParent() || c->HasFlag(FlagDeleted | FlagDisabled) || HasBlockedAncestor(c)) return;
  c->GetRoot()->SetFocus(c);
}

// True when a lies inside b or is tied to it by ownership, so a component owned by b counts even
// if its parent is elsewhere.
bool Component::IsWithin(const Component* a, const Component* b) {
  if (!a || !b) return false;
  if (a->HasAncestorOrSelf(b)) return true;
  const Component* current = a;
  for (int step = 0; current && step < kMaxOwnerSteps; ++step) {
    if (current->owner_ == b || (current->parentComponent_ && current->parentComponent_->owner_ == b)) return true;
    current = current->owner_;
  }
  return false;
}

// Looks at ancestors only; callers test the component's own flags themselves.
bool Component::HasBlockedAncestor(const Component* c) {
  if (!c) return false;
  for (const Component* a = c->parentComponent_; a; a = a->parentComponent_)
    if (a->HasFlag(FlagDeleted | FlagDisabled)) return true;
  return false;
}

bool Component::IsEnabledInTree(const Component* c) {
  return c && !c->HasFlag(FlagDeleted | FlagDisabled) && !HasBlockedAncestor(c);
}

bool Component::IsShown() const {
  for (const Component* a = this; a; a = a->parentComponent_)
    if (!a->IsVisible()) return false;
  return true;
}

bool Component::HasAncestorOrSelf(const Component* b) const {
  for (const Component* a = this; a; a = a->parentComponent_)
    if (a == b) return true;
  return false;
}

void Component::UpdateTree(float elapsed) {
  if (HasFlag(FlagDeleted)) return;
  Update(elapsed);
  UpdateChildren(elapsed);
  // The template's queue pass stops after a handled event; every queued event is handled.
  while (Qor::EventListener<ComponentEvent>::QueuedCount() > 0) Qor::EventListener<ComponentEvent>::ProcessQueue();
}

}  // namespace GUI
