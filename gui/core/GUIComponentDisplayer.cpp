/*
 * Runs the root of the component tree: it draws the tree, feeds input into it and keeps the theme
 * that new components copy. Drawing walks from parents to children and narrows a clip and a draw
 * origin on the way; both are saved on parallel stacks and restored after the children. Input
 * arrives through the listener queue, is turned into component events, and goes to the focus for
 * keys or to the container's routing for the mouse. The window frame and the input object are
 * attached as services and must be let go before the root dies. Drawing and updating can change
 * the child lists, so the draw loops look up their place again after each child.
 */
#include "gui/core/GUIComponentDisplayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/log/DebugLog.h"
#include "base/plugin_border/KInput.h"
#include "base/services/ServiceNames.h"
#include "engine/assets/KAsset.h"
#include "engine/assets/KAssetLoader.h"
#include "engine/window/RenderFrame.h"
#include "gui/components/Screen.h"
#include "gui/core/GUIComponent.h"
#include "gui/core/SystemColours.h"

using GUI::Component;
using GUI::ComponentEvent;

namespace {

// The root built last. Each root remembers its predecessor in previous_, which makes a chain
// through which the destructor steps back.
GUIComponentDisplayer* current = nullptr;

constexpr std::uint16_t kKeyTab = 15;
constexpr std::uint16_t kKeyUp = 200;
constexpr std::uint16_t kKeyLeft = 203;
constexpr std::uint16_t kKeyRight = 205;
constexpr std::uint16_t kKeyDown = 208;
// A component without a parent component is clipped only by the clip.
constexpr std::int32_t kUnboundedSize = 500000;
// Arrow-key moves look no farther than this, in squared pixels.
constexpr double kArrowReach = 100000.0;
// Short of pi by about 1.5e-7, so an angle of 180 degrees comes out near 180.000009, well within
// the slack of kConeHalf.
constexpr double kPi = 3.1415925;
// The cone of an arrow key reaches 45 degrees to either side; the slack keeps a candidate
// at exactly 45 degrees inside it despite the rounding of the angle.
constexpr double kConeHalf = 45.0 + 1e-4;
constexpr char kAssetsLoaded[] = "AssetLoader.AssetsLoaded";
constexpr char kAssetsUnloaded[] = "AssetLoader.AssetsUnloaded";

// Relies on the down, up and character types being consecutive numbers, 32 to 34.
bool IsKeyEvent(std::int32_t type) { return type >= GUI::EventKeyDown && type <= GUI::EventKeyChar; }

bool IsArrowKey(std::uint16_t key) { return key == kKeyUp || key == kKeyLeft || key == kKeyRight || key == kKeyDown; }

// Strictly overlapping: each starts before the other ends.
bool Overlaps(const Qor::Rect& a, const Qor::Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Rectangles that do not overlap give one turned inside out, with right before left or bottom
// before top. SetClipRect turns such a size into an empty clip.
Qor::Rect Intersect(const Qor::Rect& a, const Qor::Rect& b) {
  return Qor::Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom)};
}

Qor::Rect At(Qor::Point origin, std::int32_t width, std::int32_t height) {
  return Qor::Rect{origin.x, origin.y, origin.x + width, origin.y + height};
}

// Shortens a span that starts before 0 and cuts it at limit.
void CutSpan(std::int32_t& start, std::int32_t& length, std::int32_t limit) {
  // The part before 0 is taken off the length: start -10 with length 50 becomes 0 and 40. At the
  // far end, start 780 with length 50 and limit 800 keeps 780 and is cut to 20.
  if (start < 0) {
    length += start;
    start = 0;
  }
  if (start > limit) {
    start = limit;
    length = 0;
  }
  if (start + length > limit) length = limit - start;
  if (length < 0) length = 0;
}

// visit(component) for every component below container, parents before children.
template <class Visit>
void ForEachComponent(const GUI::ComponentContainer* container, Visit visit) {
  const std::vector<Component*>& children = container->Children();
  // Goes by index and reads the size again on each pass, so a list that grows during a visit stays
  // readable where an iterator could be left dangling.
  for (std::size_t i = 0; i < children.size(); ++i) {
    visit(children[i]);
    ForEachComponent(children[i], visit);
  }
}

// Goes on behind child's present place in list; where it left (destroyed, say), the
// place it had (at) comes next, so that the ones behind it are still reached.
std::size_t NextPlace(const std::vector<Component*>& list, const Component* child, std::size_t at) {
  // Compares pointers only, so child may already be destroyed. In the list A, B, C with B at 1,
  // the next place is 2; if B has left, C has moved up to 1; if A has left, B is found at 0 and
  // the next place is again 1.
  auto place = std::find(list.begin(), list.end(), child);
  return place == list.end() ? at : static_cast<std::size_t>(place - list.begin()) + 1;
}

// The draw walk's update of a component; a deleted one is left alone (and not drawn).
void UpdateWhileDrawn(Component* component, float elapsed) {
  if (!component->HasFlag(GUI::FlagDeleted)) component->Update(elapsed);
}

}  // namespace

GUIComponentDisplayer& GetDisplayer() {
  // A root built elsewhere takes precedence. The static one is made on the first call that finds
  // none, and its constructor makes it current, so later calls find it here.
  if (GUIComponentDisplayer* root = GUIComponentDisplayer::Current()) return *root;
  static GUIComponentDisplayer root;
  return root;
}

GUIComponentDisplayer* GUIComponentDisplayer::Current() { return current; }

// previous_ is taken before current is replaced. From here on new components copy their theme from
// this root, and the environment offers it as the GUI service.
GUIComponentDisplayer::GUIComponentDisplayer() : previous_(current) {
  ThemeColours() = GUI::DefaultColours();
  current = this;
  Qor::GetEnvironment()->SetService(Qor::ServiceName::GUI, this);
}

GUIComponentDisplayer::~GUIComponentDisplayer() {
  Qor::IEnvironment* env = Qor::GetEnvironment();
  // Another root may have registered itself under the same name since; its entry must stay.
  if (env->GetService(Qor::ServiceName::GUI) == static_cast<Qor::IService*>(this))
    env->RemoveService(Qor::ServiceName::GUI);
  // The frame and the input object hold references to this root, so they are let go before the
  // children are destroyed and no resize or input can reach a tree that is half gone.
  OnServiceExit();
  RemoveAllListeners();
  DeleteChildren(false);
  // Roots nest: the one built last is meant to go first, and the one before it then becomes
  // current again.
  if (current == this) current = previous_;
}

// --- clip and origin ---

void GUIComponentDisplayer::SetClipRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  KRenderer* renderer = GetRenderer();
  // The clip is cut to the render target, since a viewport has unsigned coordinates and cannot
  // begin left of or above it. Without a renderer only the wide default bounds it.
  CutSpan(x, width, renderer ? renderer->Width() : kUnboundedSize);
  CutSpan(y, height, renderer ? renderer->Height() : kUnboundedSize);
  clip_ = Qor::Rect{x, y, x + width, y + height};
  clipEmpty_ = width == 0 || height == 0;
  // An empty clip leaves the viewport at its former rectangle, so callers must test clipEmpty_
  // before they draw, or the drawing would land in the old area.
  if (clipEmpty_ || !renderer) return;
  Viewport viewport;
  // Read first so that the fields not set below keep their values.
  renderer->GetViewport(&viewport);
  viewport.x = static_cast<std::uint32_t>(x);
  viewport.y = static_cast<std::uint32_t>(y);
  viewport.width = static_cast<std::uint32_t>(width);
  viewport.height = static_cast<std::uint32_t>(height);
  SetViewportRect(viewport);
}

void GUIComponentDisplayer::PushCurrentClip() {
  // Clip and origin are pushed together, here and in PushClip, so one PopClip takes back both.
  clipStack_.push_back(clip_);
  originStack_.push_back(origin_);
}

void GUIComponentDisplayer::PushClip(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                     std::int32_t originX, std::int32_t originY) {
  // This only stores the rectangle and the origin; they take effect when PopClip takes them off
  // the stack.
  clipStack_.push_back(Qor::Rect{x, y, x + width, y + height});
  originStack_.push_back(Qor::Point{originX, originY});
}

void GUIComponentDisplayer::PopClip() {
  if (!clipStack_.empty()) {
    const Qor::Rect clip = clipStack_.back();
    clipStack_.pop_back();
    // Goes through SetClipRect so that the renderer's viewport follows the restored clip.
    SetClipRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  }
  if (!originStack_.empty()) {
    const Qor::Point origin = originStack_.back();
    originStack_.pop_back();
    SetDrawOrigin(origin.x, origin.y);
  }
}

void GUIComponentDisplayer::GetClip(std::int32_t* x, std::int32_t* y, std::int32_t* width, std::int32_t* height,
                                    std::int32_t* originX, std::int32_t* originY) const {
  // Reports the top of the stacks and not the clip in use. With an empty stack the caller's
  // variables stay untouched, so they should be set beforehand; null pointers are skipped.
  if (!clipStack_.empty()) {
    const Qor::Rect& clip = clipStack_.back();
    if (x) *x = clip.left;
    if (y) *y = clip.top;
    if (width) *width = clip.right - clip.left;
    if (height) *height = clip.bottom - clip.top;
  }
  if (!originStack_.empty()) {
    if (originX) *originX = originStack_.back().x;
    if (originY) *originY = originStack_.back().y;
  }
}

// --- drawing the tree ---

void GUIComponentDisplayer::DisplayTopLevel(Component* component) {
  if (!component) return;
  PushCurrentClip();
  // Copied because DisplayClipped moves origin_ as it draws.
  const Qor::Point origin = origin_;
  UpdateWhileDrawn(component, elapsed_);
  if (auto* skinned = dynamic_cast<GUIComponent*>(component)) DisplayClipped(skinned, origin.x, origin.y);
  PopClip();
  // Comes last, when the walk no longer holds pointers into the tree.
  FlushDeleted();
}

// A top-level component: its frame clipped to itself, its content to its client area.
void GUIComponentDisplayer::DisplayClipped(GUIComponent* component, std::int32_t originX, std::int32_t originY) {
  if (!component->IsVisible()) return;
  const Qor::Point corner{component->X() + originX, component->Y() + originY};
  // Two passes with different clips: the frame may use the whole outer rectangle, while the
  // content and the children are confined to the client area.
  SetClipRect(corner.x, corner.y, component->Width(), component->Height());
  SetDrawOrigin(corner.x, corner.y);
  if (!clipEmpty_) component->DisplayFrame(this);
  const std::int32_t width = component->ClientWidth();
  const std::int32_t height = component->ClientHeight();
  const Qor::Point client{corner.x + component->ClientRect().left, corner.y + component->ClientRect().top};
  // Nothing of the content can show when the client area is empty or ends left of or above the
  // screen.
  if (width <= 0 || height <= 0 || client.x + width <= 0 || client.y + height <= 0) return;
  SetClipRect(client.x, client.y, width, height);
  SetDrawOrigin(client.x, client.y);
  if (!clipEmpty_) DisplayComponent(component);
}

void GUIComponentDisplayer::DisplayComponent(GUIComponent* component) {
  if (!component || !component->IsVisible()) return;
  // The component draws before its children, so they appear on top of it.
  component->Display(this);
  DisplayChildren(component);
}

void GUIComponentDisplayer::DisplayChildren(GUIComponent* component) {
  if (component->Children().empty()) return;
  PushCurrentClip();
  // Each child changes clip_ and origin_, so the values that hold for the parent are kept in
  // locals and handed to each child afresh. The pair pushed above brings them back for the caller.
  const Qor::Rect clip = clip_;
  const Qor::Point origin = origin_;
  const std::int32_t width = clip.right - clip.left;
  const std::int32_t height = clip.bottom - clip.top;
  if (width != 0 && height != 0) {
    const std::vector<Component*>& children = component->Children();
    for (std::size_t i = 0; i < children.size();) {
      Component* child = children[i];
      UpdateWhileDrawn(child, elapsed_);
      auto* skinned = dynamic_cast<GUIComponent*>(child);
      if (skinned && child->IsVisible())
        DisplayChildClipped(skinned, origin.x, origin.y, clip.left, clip.top, width, height);
      // Update or drawing may have taken the child out of the list or moved it, so the next index
      // is worked out from the list as it is now.
      i = NextPlace(children, child, i);
    }
  }
  PopClip();
}

void GUIComponentDisplayer::DisplayChildClipped(GUIComponent* child, std::int32_t originX, std::int32_t originY,
                                                std::int32_t clipX, std::int32_t clipY, std::int32_t clipWidth,
                                                std::int32_t clipHeight) {
  if (!child) return;
  const Qor::Rect clip{clipX, clipY, clipX + clipWidth, clipY + clipHeight};
  const Component* parent = child->ParentComponent();
  // originX and originY are the corner of the parent's client area, so this is the part of the
  // screen that the parent leaves to its children.
  const Qor::Rect parentArea = At(Qor::Point{originX, originY}, parent ? parent->ClientWidth() : kUnboundedSize,
                                  parent ? parent->ClientHeight() : kUnboundedSize);
  const Qor::Point corner{originX + child->X(), originY + child->Y()};
  // Draws part (frame or content) at area, clipped to the clip and the parent's client area.
  auto show = [&](const Qor::Rect& area, auto draw) {
    if (!Overlaps(area, clip) || !Overlaps(area, parentArea)) return;
    // An area can overlap the clip and the parent's area separately without the three having a
    // part in common. The cut then has a negative size, which SetClipRect makes empty, and nothing
    // is drawn. Otherwise it is a plain cut: a child spanning 80 to 130 in a clip ending at 100 is
    // shown from 80 to 100.
    const Qor::Rect cut = Intersect(Intersect(area, clip), parentArea);
    SetClipRect(cut.left, cut.top, cut.right - cut.left, cut.bottom - cut.top);
    // The origin is the corner of the uncut area. A child that starts at -10 is clipped at 0 but
    // still draws from -10, so its picture is cut off and not shifted.
    SetDrawOrigin(area.left, area.top);
    if (!clipEmpty_) draw();
  };
  show(At(corner, child->Width(), child->Height()), [&] { child->DisplayFrame(this); });
  const Qor::Point client{corner.x + child->ClientRect().left, corner.y + child->ClientRect().top};
  show(At(client, child->ClientWidth(), child->ClientHeight()), [&] { DisplayComponent(child); });
}

void GUIComponentDisplayer::Display() {
  KRenderer* renderer = GetRenderer();
  if (!renderer) return;
  // With the depth test off, the order of drawing alone decides what covers what: later top-level
  // components lie over earlier ones.
  renderer->SetState(RenderStateType::DepthTest, static_cast<int>(RenderStateValue::StateOff), 0);
  renderer->SetBlendPreset(BlendPreset::Opaque);
  SetClipRect(0, 0, renderer->Width(), renderer->Height());
  // The full-screen clip is saved here so that the PopClip after the loop gives the renderer its
  // whole viewport back.
  PushCurrentClip();
  const Qor::Point origin = origin_;
  const std::vector<Component*>& children = Children();
  for (std::size_t i = 0; i < children.size();) {
    Component* child = children[i];
    UpdateWhileDrawn(child, elapsed_);
    if (auto* skinned = dynamic_cast<GUIComponent*>(child)) DisplayClipped(skinned, origin.x, origin.y);
    i = NextPlace(children, child, i);
  }
  PopClip();
  FlushDeleted();
}

void GUIComponentDisplayer::DisplayOtherTopLevel(const std::vector<Component*>& drawn, const Viewport& restore) {
  // Draws the top-level components that are not in drawn, in list order, for a caller that has
  // already shown the others itself.
  const std::vector<Component*>& children = Children();
  for (std::size_t i = 0; i < children.size();) {
    Component* child = children[i];
    if (std::find(drawn.begin(), drawn.end(), child) == drawn.end()) {
      if (KRenderer* renderer = GetRenderer()) {
        // Each component starts from the caller's viewport, whatever the one before it left
        // behind. SetViewport receives a local copy, so restore itself stays as it is.
        Viewport viewport = restore;
        renderer->SetViewport(&viewport);
      }
      DisplayTopLevel(child);
    }
    i = NextPlace(children, child, i);
  }
}

void GUIComponentDisplayer::DisplayBackground() {
  KRenderer* renderer = GetRenderer();
  if (!renderer || Children().empty()) return;
  // Only the first top-level component can supply the picture; if it is not a GUIScreen or names
  // no image, nothing is drawn.
  auto* screen = dynamic_cast<GUI::GUIScreen*>(Children().front());
  if (!screen || screen->ImageName().empty()) return;
  renderer->SetBlendPreset(BlendPreset::Opaque);
  background_.Show(renderer, screen->ImageName(), "GUIComponentDisplayer::DisplayBackground", 0, 0);
}

// --- input ---

void GUIComponentDisplayer::ProcessQueue() {
  // The template's pass stops after a handled event, and every input event is handled.
  while (Qor::EventListener<Korvo::tInputEvent>::QueuedCount() > 0)
    Qor::EventListener<Korvo::tInputEvent>::ProcessQueue();
}

bool GUIComponentDisplayer::ProcessEvent(const Korvo::tInputEvent& input) {
  ComponentEvent event;
  // Mouse events carry the vertical position in the key field. Key events use that field for the
  // scan code, and their cases do not look at position.
  const Qor::Point position = ScreenToVirtual(Qor::Point{input.x, input.key});
  switch (input.type) {
    case Korvo::InputMouseMoved:
      event.type = GUI::EventMouseMove;
      // The value holds the buttons now down. There is no separate input for a press;
      // RouteButtonChanges works presses and releases out from consecutive moves.
      event.buttons = input.value;
      event.x = position.x;
      event.y = position.y;
      break;
    case Korvo::InputCharacter: {
      const int character = input.value & 0xFFFF;
      // Characters are single bytes; anything above has no place in a caption.
      if (character > 0xFF) return true;
      event.type = GUI::EventKeyChar;
      event.key = static_cast<std::uint16_t>(character);
      break;
    }
    case Korvo::InputWheelDown:
    case Korvo::InputWheelUp:
      event.type = GUI::EventWheel;
      event.x = position.x;
      event.y = position.y;
      event.param = input.type == Korvo::InputWheelUp ? 1 : -1;
      break;
    case Korvo::InputKeyDown:
    case Korvo::InputKeyUp:
      event.type = input.type == Korvo::InputKeyDown ? GUI::EventKeyDown : GUI::EventKeyUp;
      event.key = static_cast<std::uint16_t>(input.key);
      event.param = input.value;
      break;
    default:
      return true;
  }
  HandleEvent(&event);
  return true;
}

bool GUIComponentDisplayer::HandleEvent(const ComponentEvent* event) {
  if (!event) return false;
  // Input that is switched off counts as handled and goes nowhere. lastButtons_ is not touched
  // meanwhile, so a button changed during that time shows up as a change at the first move
  // afterwards.
  if (!IsInputEnabled()) return true;
  if (IsKeyEvent(event->type)) {
    bool handled = false;
    // HandleKey returns whether it settled the key, and handled says with what result. Only a key
    // it did not settle goes on to the container.
    if (HandleKey(*event, handled)) return handled;
  }
  // Presses and releases are sent before the move that revealed them, at the same position.
  if (event->type == GUI::EventMouseMove) RouteButtonChanges(*event);
  return GUI::ComponentContainer::HandleEvent(event);
}

bool GUIComponentDisplayer::HandleKey(const ComponentEvent& event, bool& handled) {
  Component* focus = GetFocus();
  // Without a focus, or with one that is blocked or not shown, the key is left to the container's
  // own handling.
  if (!focus || Component::HasBlockedAncestor(focus) || !focus->IsShown()) return false;
  handled = true;
  // Tab first: a focus that cannot take keys must not keep it.
  if (event.type == GUI::EventKeyDown && event.key == kKeyTab) {
    // The input object knows the present state of Shift; without one attached, the Shift bit that
    // came with the event decides.
    const bool backward = input_ ? input_->ShiftDown() : (event.param & Korvo::InputShift) != 0;
    // The search begins among the focus's siblings and widens to the whole root when that gives
    // nothing. If it yields only the focus itself, Tab goes on below like an ordinary key.
    Component* next = focus->GetParent() ? focus->GetParent()->NextFocusable(focus, backward) : nullptr;
    if (!next) next = NextFocusable(focus, backward);
    if (next && next != focus) {
      SetFocus(next);
      return true;
    }
  }
  // A disabled focus swallows the key, so it does not reach anything else.
  if (!Component::IsEnabledInTree(focus)) return true;
  if (focus->HandleEvent(&event)) return true;
  // The focus has had the key first; only an arrow that it left unhandled can move the focus.
  if (event.type == GUI::EventKeyChar && IsArrowKey(event.key)) {
    Component* next = MoveFocusByArrow(this, focus, event.key);
    if (next != focus) {
      SetFocus(next);
      return true;
    }
  }
  // Settled, but wanted by nobody: HandleEvent then returns false without offering the key to the
  // container as well.
  handled = false;
  return true;
}

Component* GUIComponentDisplayer::MoveFocusByArrow(GUI::ComponentContainer* container, Component* from,
                                                   std::uint16_t key) {
  if (!container || !from) return from;
  // Directions are degrees counted counterclockwise from the right, to match the angle that atan2
  // gives below.
  const double direction = key == kKeyUp ? 90.0 : key == kKeyLeft ? 180.0 : key == kKeyDown ? 270.0 : 0.0;
  Qor::Rect start;
  from->ScreenRect(&start);
  const std::int32_t startX = (start.left + start.right) / 2;
  const std::int32_t startY = (start.top + start.bottom) / 2;
  Component* best = nullptr;
  // Distances stay squared, so the reach of 100000 is about 316 pixels between centres.
  double bestDistance = kArrowReach;
  const std::vector<Component*>& children = container->Children();
  for (Component* child : children) {
    if (!child->IsVisible()) continue;
    Component* candidate = child;
    // The search inside a child measures from the same starting component and gives that component
    // back when it finds nothing, which the next test discards.
    if (!child->HasFlag(GUI::FlagTabStop | GUI::FlagDisabled) && !Component::HasBlockedAncestor(child))
      candidate = MoveFocusByArrow(child, from, key);
    // The focus never lands on a component that cannot take it.
    if (!candidate || candidate == from || !Component::IsEnabledInTree(candidate)) continue;
    Qor::Rect r;
    candidate->ScreenRect(&r);
    const double dx = (r.left + r.right) / 2 - startX;
    // Reversed because screen y grows downward. From a centre at 100, 100 to one at 130, 80 this
    // gives dx 30 and dy 20, an angle of about 33.7 degrees: inside the cone for Right, outside
    // the one for Up.
    const double dy = startY - (r.top + r.bottom) / 2;
    double angle = std::atan2(dy, dx) * 180.0 / kPi;
    while (angle < 0) angle += 360.0;
    const double off = std::fabs(angle - direction);
    // The second half handles the wrap at 360. For Right, a candidate at 350 degrees is off by
    // 350, which really is 10, and so it stays in.
    if (off > kConeHalf && off < 360.0 - kConeHalf) continue;
    const double distance = dy * dy + dx * dx;
    // Strictly nearer, so of two candidates at equal distance the one met first is kept.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
    }
  }
  return best ? best : from;
}

void GUIComponentDisplayer::RouteButtonChanges(const ComponentEvent& move) {
  // The bits that differ are the buttons that changed. From 1 (left) to 2 (right) the result is 3:
  // the left button went up and the right one down, and both events are sent, left first.
  const std::int32_t changed = move.buttons ^ lastButtons_;
  lastButtons_ = move.buttons;
  auto route = [&](std::int32_t button, std::int32_t down, std::int32_t up) {
    if (!(changed & button)) return;
    ComponentEvent press = move;
    press.type = (move.buttons & button) ? down : up;
    // Goes straight to the container's routing; this class's own HandleEvent has already done its
    // checks for the move.
    GUI::ComponentContainer::HandleEvent(&press);
  };
  route(GUI::kLeftButton, GUI::EventLeftDown, GUI::EventLeftUp);
  route(GUI::kRightButton, GUI::EventRightDown, GUI::EventRightUp);
}

// --- closing, finding, sizing ---

void GUIComponentDisplayer::CloseComponentByID(std::int32_t id) { CloseComponent(FindByID(id)); }

void GUIComponentDisplayer::CloseComponent(Component* component) {
  // Closing a component twice has no further effect, and a null from FindByID is accepted.
  if (!component || component->HasFlag(GUI::FlagDeleted)) return;
  // Disabled and hidden before the focus moves on, so the component is already out of use while a
  // successor is sought.
  component->SetEnabled(false);
  component->ModifyFlags(GUI::FlagHidden, 0);
  Component* focus = GetFocus();
  // The focus may sit deep inside the closing component; it too has to move on before its tree
  // goes.
  if (focus && Component::IsWithin(focus, component) && component->GetParent())
    Component::Focus(component->GetParent()->NextFocusable(focus, false));
  if (Component* parent = component->ParentComponent()) {
    parent->Delete(component);
  } else if (component->GetParent()) {
    component->GetParent()->Delete(component);
  }
}

Component* GUIComponentDisplayer::FindByID(std::int32_t id) {
  // Top-level components are compared before any subtree is searched, so one of them wins over a
  // nested component with the same id. A deleted component is passed over together with what lies
  // below it.
  for (Component* child : Children())
    if (!child->HasFlag(GUI::FlagDeleted) && child->ID() == id) return child;
  for (Component* child : Children()) {
    if (child->HasFlag(GUI::FlagDeleted)) continue;
    if (Component* found = child->FindChildByID(id)) return found;
  }
  return nullptr;
}

void GUIComponentDisplayer::SetScreenSize(std::int32_t width, std::int32_t height) {
  Units().screenWidth = width;
  Units().screenHeight = height;
}

void GUIComponentDisplayer::SetVirtualSize(std::int32_t width, std::int32_t height) {
  Units().virtualWidth = width;
  Units().virtualHeight = height;
}

void GUIComponentDisplayer::Resize(std::int32_t width, std::int32_t height) {
  SetScreenSize(width, height);
  const Qor::Point size = ScreenToVirtual(Qor::Point{width, height});
  const Qor::Rect& client = ClientRect();
  // The corner of the client area stays where it is; only the extent changes, in virtual units.
  // The event below carries the frame's own size instead.
  SetClientRect(Qor::Rect{client.left, client.top, client.left + size.x, client.top + size.y});
  SetTextArea(ClientRect());
  ComponentEvent event;
  event.type = GUI::EventScreenResized;
  event.x = width;
  event.y = height;
  ForEachComponent(this, [&](Component* component) { component->HandleEvent(&event); });
}

void GUIComponentDisplayer::OnFrameResized(const Qor::tRenderFrameEvent& event) {
  // A size with a zero side is ignored, so the stored screen size never becomes 0 from here.
  if (event.type == Qor::RenderFrameResized && event.width != 0 && event.height != 0)
    Resize(event.width, event.height);
}

void GUIComponentDisplayer::Update(float elapsed) {
  // Kept for the draw walk, which passes the same time step to the components it updates.
  elapsed_ = elapsed;
  UpdateChildren(elapsed);
  DestroyDeleted();
}

void GUIComponentDisplayer::SetDefaultSection(int index, const Korvo::SectionData& section) {
  if (index < 0) return;
  const std::size_t at = static_cast<std::size_t>(index);
  // Grows the list as needed, with cleared sections in the gaps: index 16 on an empty list makes
  // 17 entries. Only components built afterwards pick the section up, since they copy the list
  // when constructed.
  if (defaultSections_.size() <= at) defaultSections_.resize(at + 1);
  defaultSections_[at] = section;
}

void GUIComponentDisplayer::DropRendererResources() {
  // The root's own defaults go first, so that a component built from now on does not copy textures
  // of the old renderer; then the tree lets go of its copies.
  defaultFont_ = nullptr;
  std::fill(defaultSections_.begin(), defaultSections_.end(), Korvo::SectionData());
  defaultCustomSections_.clear();
  background_.Drop();
  for (Component* child : Children()) GUIComponent::DropTreeRendererResources(child);
}

// --- services ---

bool GUIComponentDisplayer::OnServiceMessage(const char* text, Qor::IService* sender) {
  if (!text) return false;
  if (std::strcmp(text, kAssetsUnloaded) == 0) {
    DropRendererResources();
    return true;
  }
  if (std::strcmp(text, kAssetsLoaded) != 0) return false;
  // The message has to come from the loader itself, as the sender is what the font is asked from.
  auto* loader = dynamic_cast<Korvo::Asset::IAssetLoader*>(sender);
  if (!loader) {
    Qor::DebugLogF("CAbstractComponentDisplayer No AssetLoader found");
    return true;
  }
  Korvo::Asset::KAsset* asset = loader->Find(Korvo::Asset::AssetFont, "GUI.Default");
  // Without a default font asset the former font stays. Components that already exist keep theirs;
  // the new one goes to those built later.
  if (void* font = asset ? asset->GetData("Font") : nullptr) defaultFont_ = static_cast<KFont*>(font);
  return true;
}

void GUIComponentDisplayer::OnServiceAdded(const char* name, Qor::IService* service) { Attach(name, service); }

void GUIComponentDisplayer::OnServiceRemoved(const char* name, Qor::IService* service) { Detach(name, service); }

void GUIComponentDisplayer::OnServiceInit() {
  if (!environment) return;
  // Picks up services that were registered before this root; those that come later arrive through
  // OnServiceAdded.
  Attach(Qor::ServiceName::WindowFrame, environment->GetService(Qor::ServiceName::WindowFrame));
  Attach(Qor::ServiceName::Input, environment->GetService(Qor::ServiceName::Input));
}

void GUIComponentDisplayer::OnServiceExit() {
  Detach(Qor::ServiceName::WindowFrame, frame_);
  Detach(Qor::ServiceName::Input, input_);
}

void GUIComponentDisplayer::Attach(const char* name, Qor::IService* service) {
  if (!name || !service) return;
  if (std::strcmp(name, Qor::ServiceName::WindowFrame) == 0) {
    auto* frame = dynamic_cast<Qor::RenderFrame*>(service);
    // The frame already attached is not given the handler a second time, which would run each
    // resize twice.
    if (!frame || frame_ == service) return;
    Detach(name, frame_);
    frame->AddHandler(FrameHandler());
    frame_ = service;
  } else if (std::strcmp(name, Qor::ServiceName::Input) == 0) {
    // "Input" is the input plug-in's object by contract.
    auto* input = static_cast<Korvo::KInput*>(service);
    if (input_ == input) return;
    // The former input object is let go before the new one is taken, so the root listens to one at
    // a time.
    Detach(name, input_);
    input->AddListener(this);
    input_ = input;
  }
}

void GUIComponentDisplayer::Detach(const char* name, Qor::IService* service) {
  if (!name || !service) return;
  // Only the service actually held is let go; the removal of another object under the same name
  // changes nothing. The pointer is cleared so that a second Detach has no effect.
  if (std::strcmp(name, Qor::ServiceName::WindowFrame) == 0 && service == frame_) {
    if (auto* frame = dynamic_cast<Qor::RenderFrame*>(service)) frame->RemoveHandler(FrameHandler());
    frame_ = nullptr;
  } else if (std::strcmp(name, Qor::ServiceName::Input) == 0 && service == input_) {
    input_->RemoveListener(this);
    input_ = nullptr;
  }
}

Qor::Delegate<void(const Qor::tRenderFrameEvent&)> GUIComponentDisplayer::FrameHandler() {
  // Built from the same object and method each time, so that the delegate given to RemoveHandler
  // corresponds to the one given to AddHandler.
  return Qor::Delegate<void(const Qor::tRenderFrameEvent&)>(this, &GUIComponentDisplayer::OnFrameResized);
}

// --- the screens of the game states ---

Component* GUIComponentDisplayer::CreateScreen() {
  Korvo::ICloneAble* made = Create("Screen");
  auto* screen = dynamic_cast<Component*>(made);
  // An object that is not a component would have no owner, so it is destroyed here; deleting null
  // does nothing. The screen returned belongs to the caller until it is added.
  if (!screen) delete made;
  return screen;
}

void GUIComponentDisplayer::FitToFrame(Component* screen) {
  auto* frame = dynamic_cast<Qor::RenderFrame*>(frame_);
  // Without an attached frame there is no size to fit to, and the screen keeps its own.
  if (!screen || !frame) return;
  const Qor::Point size = ScreenToVirtual(Qor::Point{frame->width, frame->height});
  screen->SetSize(size.x, size.y);
}

void GUIComponentDisplayer::Add(Component* component) { GUI::ComponentContainer::Add(component); }

void GUIComponentDisplayer::Delete(Component* component) { GUI::ComponentContainer::Delete(component); }

void GUIComponentDisplayer::RemoveAndDestroy(Component* screen) {
  if (!screen) return;
  // Taken out of the list first, so that the root keeps no pointer to a destroyed screen. A screen
  // that still has a parent afterwards is not destroyed, because that parent still refers to it.
  if (screen->GetParent() == this) Remove(screen);
  if (!screen->GetParent()) delete screen;
}

void GUIComponentDisplayer::MakeOwnerDrawn(Component* screen, RenderCall render) {
  if (!screen) return;
  // The map is keyed by the screen's address. The handler for OutputDeleting removes the entry, so
  // that a later screen at the same address does not inherit the old render call.
  screenRenders_[screen] = render;
  screen->ModifyFlags(GUI::FlagOwnerDraw, 0);
  screen->AddHandler(GUI::OutputOwnerDraw, Component::Handler(this, &GUIComponentDisplayer::OnOwnerDraw));
  screen->AddHandler(GUI::OutputDeleting, Component::Handler(this, &GUIComponentDisplayer::OnScreenDeleting));
}

void GUIComponentDisplayer::OnOwnerDraw(const GUI::OutputEvent* event) {
  auto found = screenRenders_.find(event->sender);
  // p1 holds the DrawContext that GUIComponent::Display keeps on its stack, so it is used only
  // within this call.
  const auto* context = reinterpret_cast<const GUI::DrawContext*>(event->p1);
  if (found == screenRenders_.end() || !context) return;
  found->second(context->renderer, event->sender);
}

void GUIComponentDisplayer::OnScreenDeleting(const GUI::OutputEvent* event) { screenRenders_.erase(event->sender); }

void GUIComponentDisplayer::FocusChildOf(Component* screen) {
  if (!screen) return;
  // A screen without a focus of its own leaves the root's focus unchanged.
  if (Component* focus = screen->GetFocus()) SetFocus(focus);
}
