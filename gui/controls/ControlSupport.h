#pragma once
// Small rules that the controls share: when a control may act on input, which events
// are input, how a captured event's window point becomes a client point, and giving
// the mouse capture back.

#include <cstdint>

#include "gui/core/Component.h"

namespace GUI {

// Neither hidden, disabled nor deleted, and no ancestor disabled or deleted.
inline bool IsOperable(const Component* c) { return c->IsVisible() && Component::IsEnabledInTree(c); }

// Hidden and at the same time disabled, deleted or under a disabled or deleted ancestor.
inline bool IsDormant(const Component* c) { return !c->IsVisible() && !Component::IsEnabledInTree(c); }

inline bool IsControlInput(std::int32_t type) {
  return (type >= EventMouseEntered && type <= EventNcRightUp) || (type >= EventKeyDown && type <= EventKeyChar);
}

inline bool HoldsCapture(Component* c) { return c->GetParent() && c->GetRoot()->GetCapture() == c; }

inline void TakeCapture(Component* c) {
  if (c->GetParent()) c->GetRoot()->SetCapture(c);
}

// Releases the root's mouse capture when c holds it, whatever else c's state is.
inline void ReleaseCaptureHeldBy(Component* c) {
  if (HoldsCapture(c)) c->GetRoot()->ReleaseCapture();
}

// The point of a mouse event in c's client coordinates: the root hands the captured
// component window coordinates.
inline Qor::Point ClientPoint(Component* c, const ComponentEvent& event) {
  Qor::Point p{event.x, event.y};
  if (HoldsCapture(c)) {
    p.x -= c->ClientRect().left;
    p.y -= c->ClientRect().top;
  }
  return p;
}

// Key codes (DirectInput scan codes) that the controls read.
enum ControlKey : std::uint16_t {
  KeyEnter = 28,
  KeySpace = 57,
  KeyPadHome = 71,
  KeyPadUp = 72,
  KeyPadPageUp = 73,
  KeyPadEnd = 79,
  KeyPadDown = 80,
  KeyPadPageDown = 81,
  KeyPadEnter = 156,
  KeyHome = 199,
  KeyUp = 200,
  KeyPageUp = 201,
  KeyEnd = 207,
  KeyDown = 208,
  KeyPageDown = 209,
};

// Colour table indices the controls draw with.
enum ControlColour : int {
  ColourActiveCaption = 2,
  ColourWindow = 5,
  ColourWindowText = 8,
  ColourCaptionText = 9,
  ColourHighlight = 13,
  ColourHighlightText = 14,
  ColourGrayText = 17,
  ColourButtonText = 18,
  ColourGradientActiveCaption = 26,
};

constexpr std::uint32_t kOpaque = 0xFF000000u;

}  // namespace GUI
