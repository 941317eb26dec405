/*
 * Docks a panel at an edge of its root and moves it in and out as the mouse comes and goes. The
 * client rectangle gives up a strip on the side facing the root's middle, and the caption is drawn
 * in that strip. The added event puts the panel at its starting place; from then on Update picks a
 * direction from the hover state and Slide moves one step, stopping by the position on screen.
 */
#include "gui/controls/PullIn.h"

#include <algorithm>

#include "base/data/XMLElement.h"
#include "gui/components/ComponentCopy.h"
#include "gui/controls/ControlSupport.h"
#include "gui/core/DescribedNumbers.h"
#include "gui/core/GUIComponentDisplayer.h"

namespace GUI {

namespace {

std::int32_t Trunc(float value) { return static_cast<std::int32_t>(value); }

}  // namespace

AbstractPullIn::AbstractPullIn() : GUIComponent(std::string()) {
  SetClassName("PullIn");
  // The base constructor cannot reach this class's override, so the strip is taken off the client
  // area here.
  RecalcClientRect();
  if (GUIComponentDisplayer* root = GUIComponentDisplayer::Current())
    SetColour(1, root->GetColours()[ColourButtonFace] | kOpaque);
}

void AbstractPullIn::SetCaptionSize(std::int32_t size) {
  captionSize_ = size;
  RecalcClientRect();
}

// Trims the side that stays in view when the panel is retracted. Docked at the bottom with a base
// client area from 0 to 200 and a caption of 20, the client area becomes 20 to 200.
void AbstractPullIn::RecalcClientRect() {
  GUIComponent::RecalcClientRect();
  Qor::Rect client = ClientRect();
  switch (DockEdge()) {
    case PullInBottom:
      client.top += captionSize_;
      break;
    case PullInTop:
      client.bottom -= captionSize_;
      break;
    case PullInLeft:
      client.right -= captionSize_;
      break;
    default:
      client.left += captionSize_;
      break;
  }
  SetClientRect(client);
}

// Adds back what RecalcClientRect took off, so both switches must treat an edge alike.
Qor::Rect AbstractPullIn::GetCaptionRect() const {
  const Qor::Rect& c = ClientRect();
  switch (DockEdge()) {
    case PullInBottom:
      return Qor::Rect{c.left, c.top - captionSize_, c.right, c.top};
    case PullInTop:
      return Qor::Rect{c.left, c.bottom, c.right, c.bottom + captionSize_};
    case PullInLeft:
      return Qor::Rect{c.right, c.top, c.right + captionSize_, c.bottom};
    default:
      return Qor::Rect{c.left - captionSize_, c.top, c.left, c.bottom};
  }
}

bool AbstractPullIn::ParseXML(const Qor::Strings::XMLElement* element, Qor::IEnvironment* environment) {
  const bool parsed = GUIComponent::ParseXML(element, environment);
  if (element && element->HasAttribute("CaptionSize"))
    SetCaptionSize(DescribedSize(DescribedNumber(*element, "CaptionSize")));
  return parsed;
}

bool AbstractPullIn::OnEvent(const ComponentEvent& event) {
  if (IsDormant(this)) return false;
  if (event.type == EventAdded) Place();
  return GUIComponent::OnEvent(event);
}

Qor::Point AbstractPullIn::RootSize() const {
  const Qor::Rect& area = const_cast<AbstractPullIn*>(this)->GetRoot()->ClientRect();
  return Qor::Point{area.right - area.left, area.bottom - area.top};
}

void AbstractPullIn::MoveInRoot(std::int32_t x, std::int32_t y) {
  Qor::Point at{x, y};
  // SetPosition works in the parent's coordinates, so a panel nested below the root needs the
  // conversion.
  if (Component* parent = ParentComponent()) ComponentContainer::ScreenToClient(&at, parent);
  SetPosition(at.x, at.y);
}

// Only the axis across the docked edge is set; the other keeps its place on screen. In a root 600
// high, a bottom panel 200 high with a caption of 20 goes to y 580, or to 400 when fixed.
void AbstractPullIn::Place() {
  progress_ = 0.0f;
  const Qor::Point size = RootSize();
  const std::int32_t c = captionSize_;
  const bool fixed = (Style() & PullInFixed) != 0;
  Qor::Rect self;
  ScreenRect(&self);
  switch (DockEdge()) {
    case PullInBottom:
      MoveInRoot(self.left, fixed ? size.y - Height() : size.y - c);
      break;
    case PullInTop:
      MoveInRoot(self.left, fixed ? 0 : c - Height());
      break;
    case PullInLeft:
      MoveInRoot(fixed ? 0 : c - Width(), self.top);
      break;
    default:
      MoveInRoot(fixed ? size.x - Width() : size.x - c, self.top);
      break;
  }
}

bool AbstractPullIn::IsHovered() const {
  if (IsMouseInside()) return true;
  // Follows the hovered child from container to container; meeting this panel on the way means
  // that the mouse is over something inside it.
  for (const ComponentContainer* k = const_cast<AbstractPullIn*>(this)->GetRoot(); k; k = k->GetHovered())
    if (k == this) return true;
  return false;
}

void AbstractPullIn::Update(float elapsed) {
  ComponentContainer* root = GetRoot();
  if (!GetParent() || root->IsBlockedByModal(this) || (Style() & PullInFixed)) return;
  const bool hovered = IsHovered();
  // With nothing hovered in the root the panel stays where it is, even halfway out; it retracts
  // only once something else is hovered.
  if (!root->GetHovered() && !hovered) return;
  Slide(hovered, elapsed);
}

void AbstractPullIn::Slide(bool out, float elapsed) {
  const Qor::Point size = RootSize();
  const std::int32_t w = size.x;
  const std::int32_t h = size.y;
  const std::int32_t pw = Width();
  const std::int32_t ph = Height();
  const std::int32_t c = captionSize_;
  const float step = (out ? extendSpeed_ : retractSpeed_) * elapsed;
  Qor::Rect self;
  ScreenRect(&self);
  const std::int32_t px = self.left;
  const std::int32_t py = self.top;
  const float full = static_cast<float>(ph - c);
  switch (DockEdge()) {
    case PullInBottom:
    case PullInTop: {
      const bool bottom = DockEdge() == PullInBottom;
      // The end is judged by the place on screen: for a bottom panel 200 high, a caption of 20 and
      // a root 600 high, y 400 is fully out and y 580 fully in.
      const bool done = out ? (bottom ? py <= h - ph : py >= 0) : (bottom ? py >= h - c : py <= c - ph);
      if (done) return;
      if (out) {
        // The last step is cut to what is left: with 180 to travel, 160 done and a step of 40,
        // progress ends at 180. Progress stays a float so that steps below one pixel add up over
        // several updates.
        progress_ = step >= full - progress_ ? full : progress_ + step;
      } else {
        progress_ = progress_ <= step ? 0.0f : progress_ - step;
      }
      MoveInRoot(px, bottom ? h - c - Trunc(progress_) : c + Trunc(progress_) - ph);
      break;
    }
    case PullInLeft:
      if (out ? px >= 0 : px <= c - pw) return;
      slideX_ = out ? std::min(slideX_ + step, 0.0f) : std::max(slideX_ - step, static_cast<float>(c - pw));
      MoveInRoot(Trunc(slideX_), py);
      break;
    default:
      if (out ? px <= w - pw : px >= w - c) return;
      slideX_ = out ? std::max(slideX_ - step, static_cast<float>(w - pw)) : std::min(slideX_ + step, static_cast<float>(w - c));
      MoveInRoot(Trunc(slideX_), py);
      break;
  }
}

// Takes the settings but not the slide state; the copy is placed afresh when it is added. The
// setter also refits the client area.
void AbstractPullIn::CopyPullInState(const AbstractPullIn& from) {
  SetCaptionSize(from.captionSize_);
  retractSpeed_ = from.retractSpeed_;
  extendSpeed_ = from.extendSpeed_;
}

Korvo::ICloneAble* GUIPullIn::Create() {
  auto* panel = new GUIPullIn();
  panel->ModifyEdge(EdgeRaised, 0);
  return panel;
}

Korvo::ICloneAble* GUIPullIn::Clone() {
  auto* copy = new GUIPullIn();
  CopySkinnedState(*this, *copy);
  copy->CopyPullInState(*this);
  copy->SetClassName(kFactoryName);
  return copy;
}

void GUIPullIn::DisplayOnPage(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) {
  KRenderer* renderer = displayer ? displayer->GetRenderer() : nullptr;
  if (!renderer) return;
  const GUIComponentDisplayer::Colours& theme = displayer->GetColours();
  const std::uint32_t left = theme[ColourActiveCaption] | kOpaque;
  const std::uint32_t right = theme[ColourGradientActiveCaption] | kOpaque;
  const Qor::Rect strip = GetCaptionRect();
  renderer->SetBlendPreset(BlendPreset::VertexColour);
  // The strip is relative to the panel, hence the added x and y; the corner colours alternate so
  // that the gradient runs from left to right.
  displayer->FillRect(x + strip.left, y + strip.top, strip.right - strip.left, strip.bottom - strip.top, left, right,
                      left, right);
  const std::string caption = GetCaption();
  displayer->DrawText(GetFont(), x, y, caption.c_str(), 15, theme[ColourCaptionText] | kOpaque, &strip);
  GUIComponent::DisplayOnPage(displayer, x, y);
}

}  // namespace GUI
