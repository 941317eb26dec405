#pragma once
// The base of every GUI component and of the GUI root: owns its children, routes mouse
// input to them in their own coordinates, keeps the child under the mouse, the focus,
// and (on the root) the mouse capture, the modal component, window moves and drag and
// drop; reports output events to handlers and listeners; and destroys deleted
// components only at safe points, so that none disappears while a call into it runs.

#include <cstdint>
#include <vector>

#include "base/events/Events.h"
#include "base/math/Rect.h"
#include "gui/core/ComponentEvent.h"

namespace GUI {

class Component;

class ComponentContainer : public Qor::EventProducer<OutputEvent>, public Qor::EventListener<OutputEvent> {
 public:
  ComponentContainer() = default;
  // Deletes every child and destroys them.
  ~ComponentContainer() override;
  ComponentContainer(const ComponentContainer&) = delete;
  ComponentContainer& operator=(const ComponentContainer&) = delete;

  bool ProcessEvent(const OutputEvent&) override { return false; }

  // Refuses null, deleted and parented children, the container itself and its ancestors.
  virtual void Add(Component* child);
  // Detaches without deleting; the roles the child or its descendants hold are cleared.
  virtual void Remove(Component* child);
  // Detaches every child without deleting.
  virtual void RemoveAll();
  // Deferred deletion: reported, roles cleared, destroyed at the next DestroyDeleted.
  virtual void Delete(Component* child);
  // Deletes every child (hiddenOnly: the hidden ones) and destroys them.
  virtual void DeleteChildren(bool hiddenOnly);
  virtual void ToggleChildrenHidden();
  virtual void EnableInput(bool enable) { inputDisabled_ = !enable; }
  bool IsInputEnabled() const { return !inputDisabled_; }
  // The topmost container along the parent chain.
  ComponentContainer* GetRoot();
  virtual void SetModal(Component* component) { modal_ = component; }
  // True when the modal of component's root is set and neither contains the other.
  bool IsBlockedByModal(Component* component);
  // The sender's handlers for the type, then its listeners; their answer.
  bool SendOutput(Component* sender, std::int32_t id, std::int32_t type, std::intptr_t p1 = 0,
                  std::intptr_t p2 = 0, std::intptr_t p3 = 0, std::intptr_t p4 = 0);
  // The root's listeners first, then SendOutput; nothing for a null or deleted sender.
  void PostOutput(Component* sender, std::int32_t id, std::int32_t type, std::intptr_t p1 = 0,
                  std::intptr_t p2 = 0, std::intptr_t p3 = 0, std::intptr_t p4 = 0);
  // Routes mouse events to the children; true when handled.
  virtual bool HandleEvent(const ComponentEvent* event);
  // On the root: the component that receives all mouse input.
  void SetCapture(Component* component);
  void ReleaseCapture();
  Component* GetCapture() { return GetRoot()->capture_; }

  // Conversions along the parent component chain of component.
  static void ScreenToClient(Qor::Point* point, const Component* component);
  static void ScreenToWindow(Qor::Point* point, const Component* component);
  static void ClientToScreen(Qor::Point* point, const Component* component);
  static void ClientRectToScreen(Qor::Rect* rect, const Component* component);
  // (0, 0, client width, client height).
  void GetClientRect(Qor::Rect* out) const;
  // Left and top of the client rectangle.
  void GetClientOffset(Qor::Point* out) const;
  const Qor::Rect& ClientRect() const { return clientRect_; }

  void SetFocus(Component* component);
  Component* GetFocus() const { return focus_; }
  Component* GetModal() const { return modal_; }
  Component* GetHovered() const { return hovered_; }
  Component* GetMoving() const { return moving_; }
  Component* GetDragObject() const { return dragObject_; }
  Component* GetDragSource() const { return dragSource_; }
  ComponentContainer* GetParent() const { return parent_; }
  const std::vector<Component*>& Children() const { return children_; }

  // The topmost child at point (client coordinates), skipping deleted and hidden ones
  // and, with skipNoHit, those with FlagNoHitTest; deep: a hit inside a child wins.
  Component* ChildAt(Qor::Point point, bool deep, bool skipNoHit) const;
  // The component that Tab (backward: Shift+Tab) moves to from current.
  Component* NextFocusable(Component* current, bool backward);
  // Destroys the deleted children, deepest first.
  void DestroyDeleted();
  // The per-frame update of every child that is not deleted, and of its subtree.
  void UpdateChildren(float elapsed);

 protected:
  // The root starts a window move of component (already marked as being moved).
  void BeginWindowMove(Component* component) { moving_ = component; }
  // The root starts a drag: the object is added on top and follows the mouse.
  void BeginDrag(Component* object, Component* source);
  void SetParent(ComponentContainer* parent) { parent_ = parent; }
  // Clears every role of this root and of container that component or one of its
  // descendants holds, reports a component that is not yet deleted, and marks it deleted.
  void Retire(Component* component);
  void SetClientRect(const Qor::Rect& rect) { clientRect_ = rect; }
  bool IsChild(const Component* component) const;
  void EraseChild(Component* child);

 private:
  friend class Component;

  bool RouteDrag(const ComponentEvent& event);
  bool RouteWindowMove(const ComponentEvent& event);
  bool RouteToCapture(const ComponentEvent& event);
  bool RouteToChild(const ComponentEvent& event);
  void SetHovered(Component* child);
  // Sends event 1 or 2 to the capture when the mouse at window point w crossed its border.
  void TrackMouseInside(Component* component, Qor::Point w, std::int32_t buttons);
  // Clears this container's roles that lie in the subtree of component.
  void ForgetSubtree(Component* component);
  Component* FocusCandidate(Component* current, bool backward, bool& passed);

  Component* hovered_ = nullptr;
  ComponentContainer* parent_ = nullptr;
  Component* capture_ = nullptr;
  Component* modal_ = nullptr;
  Component* focus_ = nullptr;
  Qor::Rect clientRect_;
  bool inputDisabled_ = false;
  Component* moving_ = nullptr;
  Component* dragObject_ = nullptr;
  Component* dragSource_ = nullptr;
  std::vector<Component*> children_;
  std::vector<Component*> deleted_;
};

}  // namespace GUI
