/*
 * Runs a tooltip from two inputs: ProcessEvent takes the target's outputs, which arm and disarm
 * the tip, and Update takes the passing time, which shows it and keeps it in place. Attach looks
 * up the target by ID when the tip is added to a parent, and Detach ends that link; the tip does
 * not own target_, so it must be cleared before the target goes. Reposition centres with the
 * current width and height, so FitToText runs first.
 */
#include "gui/controls/Hottip.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/data/XMLElement.h"
#include "gui/components/ComponentCopy.h"
#include "gui/controls/ControlSupport.h"
#include "gui/core/GUIComponentDisplayer.h"
#include "gui/drawing/TextLayout.h"

namespace GUI {

namespace {

constexpr std::int32_t kGapAbove = 2;
constexpr std::int32_t kMargin = 10;
constexpr std::int32_t kBottomTest = 30;
constexpr std::int32_t kBottomPlace = 20;
constexpr std::int32_t kPadding = 4;
constexpr std::uint32_t kBoxColour = 0xC0FFFFFFu;
constexpr std::uint32_t kFrameColour = 0xFF000000u;

// The first component with the id below root (not skipped), direct children first.
Component* FindUnder(ComponentContainer* root, std::int32_t id, const Component* skipped) {
  // Two passes make a direct child win over a deeper component with the same ID, even when the
  // deeper one sits under an earlier child.
  for (Component* child : root->Children())
    if (child != skipped && !child->HasFlag(FlagDeleted) && child->ID() == id) return child;
  for (Component* child : root->Children()) {
    if (child->HasFlag(FlagDeleted)) continue;
    Component* found = child->FindChildByID(id);
    if (found && found != skipped) return found;
  }
  return nullptr;
}

}  // namespace

AbstractHottip::AbstractHottip(const std::string& caption) : GUIComponent(caption) {
  SetClassName("Hottip");
  GUIComponent::SetTextAlignment(TextMultiLine);
  RecalcClientRect();
  ModifyFlags(FlagHidden, 0);
}

AbstractHottip::~AbstractHottip() { Detach(); }

void AbstractHottip::FitToText() {
  KFont* font = GetFont();
  if (!font) return;
  const std::string caption = GetCaption();
  if (TextAlignment() == 15) {
    SetSize(font->TextWidth(caption.c_str()) + kPadding, font->TextHeight(caption.c_str()) + kPadding);
    return;
  }
  if (!(TextAlignment() & TextMultiLine)) return;
  std::int32_t width = 0;
  std::int32_t height = 2;
  for (const std::string& line : SplitLines(caption)) {
    width = std::max(width, font->TextWidth(line.c_str()));
    height += font->TextHeight(line.c_str()) + 2;
  }
  SetSize(width + kPadding, height);
}

// Works in screen coordinates and converts to the parent's at the end. Without a target the tip
// starts from where it is, so just the margins can move it.
void AbstractHottip::Reposition() {
  ComponentContainer* root = GetRoot();
  Qor::Rect self;
  ScreenRect(&self);
  Qor::Point at{self.left, self.top};
  if (target_) {
    Qor::Rect target;
    target_->ScreenRect(&target);
    // A target from 100 to 180 and a tip 40 wide give 100 + (80 - 40) / 2 = 120.
    at.x = target.left + (target.right - target.left - Width()) / 2;
    at.y = target.top - Height() - kGapAbove;
  }
  if (root != this) {
    const Qor::Rect& area = root->ClientRect();
    const std::int32_t w = area.right - area.left;
    const std::int32_t h = area.bottom - area.top;
    at.x = std::max(at.x, kMargin);
    at.y = std::max(at.y, kMargin);
    if (at.x + Width() > w - kMargin) at.x = w - Width() - kMargin;
    if (at.y + Height() > h - kBottomTest) at.y = h - Height() - kBottomPlace;
  }
  if (Component* parent = ParentComponent()) ComponentContainer::ScreenToClient(&at, parent);
  // Update comes here again and again while the tip shows, so an unchanged place is not set anew.
  if (at.x != X() || at.y != Y()) SetPosition(at.x, at.y);
}

void AbstractHottip::SetTextAlignment(std::int32_t alignment) {
  GUIComponent::SetTextAlignment(alignment);
  FitToText();
  Reposition();
}

void AbstractHottip::SetFont(KFont* font) {
  GUIComponent::SetFont(font);
  if (!font) return;
  FitToText();
  Reposition();
}

// A disabled tip hides but stays armed with its waited time, so it can show again once enabled. A
// lost target disarms it, and the mouse must enter again.
void AbstractHottip::Update(float elapsed) {
  if (HasFlag(FlagDisabled)) {
    if (IsVisible()) Hide();
    return;
  }
  if (armed_ && TargetGone()) {
    Hide();
    armed_ = false;
  }
  if (armed_ && HasFlag(FlagHidden)) {
    // Seconds become whole milliseconds: with a delay of 500, two updates of 0.25 s add 250 each
    // and the second one shows the tip.
    waited_ += static_cast<std::int32_t>(elapsed * 1000.0f);
    if (waited_ >= delay_) Show();
  }
  if (IsVisible()) Reposition();
}

bool AbstractHottip::TargetGone() const {
  return !target_ || !target_->IsShown() || !IsEnabledInTree(target_);
}

void AbstractHottip::Show() {
  ComponentContainer* root = GetRoot();
  // OnEvent drops the target on EventRemoved and looks it up again on EventAdded; neither step
  // touches armed_ or waited_, so changing the parent does not restart the wait.
  if (GetParent() && GetParent() != root) {
    GetParent()->Remove(this);
    root->Add(this);
  }
  ModifyFlags(0, FlagHidden);
}

void AbstractHottip::Hide() {
  if (!HasFlag(FlagHidden)) ModifyFlags(FlagHidden, 0);
}

bool AbstractHottip::ParseXML(const Qor::Strings::XMLElement* element, Qor::IEnvironment* environment) {
  const bool parsed = GUIComponent::ParseXML(element, environment);
  // The ID is just stored here; Attach uses it later. Text without a leading number gives 0, which
  // Attach takes as no target.
  if (element) attachTo_ = std::atoi(element->GetAttribute("AttachTo").c_str());
  return parsed;
}

bool AbstractHottip::ProcessEvent(const OutputEvent& event) {
  if (event.sender != target_) return false;
  // A deleted tip waits to be destroyed; it no longer follows anyone.
  if (HasFlag(FlagDeleted)) {
    Detach();
    return false;
  }
  switch (event.type) {
    case OutputMouseEntered:
      armed_ = true;
      waited_ = 0;
      break;
    case OutputMouseLeft:
      Hide();
      armed_ = false;
      break;
    case OutputMoved:
      Reposition();
      break;
    // target_ would dangle after this, so the link is dropped along with the display.
    case OutputDeleting:
      Hide();
      armed_ = false;
      Detach();
      break;
    default:
      break;
  }
  return false;
}

bool AbstractHottip::OnEvent(const ComponentEvent& event) {
  const bool handled = GUIComponent::OnEvent(event);
  switch (event.type) {
    case EventAdded:
      Attach();
      break;
    case EventRemoved:
      Detach();
      break;
    case EventSetCaption:
      FitToText();
      Reposition();
      break;
    default:
      break;
  }
  return handled;
}

// An ID of 0 leaves the present link alone. Otherwise the old target is left before the new one is
// joined, and an ID that is not found ends with no target.
void AbstractHottip::Attach() {
  if (attachTo_ == 0) return;
  Component* target = FindUnder(GetRoot(), attachTo_, this);
  Detach();
  target_ = target;
  if (target_) target_->AddListener(this);
  // Setting the tip's own font again runs FitToText and Reposition for the new target.
  SetFont(GetFont());
}

void AbstractHottip::Detach() {
  if (target_) target_->RemoveListener(this);
  target_ = nullptr;
}

// The link and the timer are not copied; the copy finds its own target when it is added.
void AbstractHottip::CopyHottipState(const AbstractHottip& from) {
  attachTo_ = from.attachTo_;
  delay_ = from.delay_;
}

GUIHottip::GUIHottip(const std::string& caption) : AbstractHottip(caption) { ModifyEdge(EdgeNoBackground, 0); }

Korvo::ICloneAble* GUIHottip::Clone() {
  auto* copy = new GUIHottip();
  CopySkinnedState(*this, *copy);
  copy->CopyHottipState(*this);
  copy->SetClassName(kFactoryName);
  return copy;
}

void GUIHottip::DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) {
  KRenderer* renderer = displayer ? displayer->GetRenderer() : nullptr;
  if (!renderer) return;
  const std::int32_t w = ClientWidth();
  const std::int32_t h = ClientHeight();
  renderer->SetBlendPreset(BlendPreset::AlphaBlend);
  displayer->FillRect(x, y, w, h, kBoxColour);
  renderer->SetBlendPreset(BlendPreset::VertexColour);
  displayer->FillRect(x, y, w, 1, kFrameColour);
  displayer->FillRect(x, y + h - 1, w, 1, kFrameColour);
  displayer->FillRect(x, y, 1, h, kFrameColour);
  displayer->FillRect(x + w - 1, y, 1, h, kFrameColour);
  KFont* font = GetFont();
  if (!font) return;
  const std::string caption = GetCaption();
  const std::int32_t lineHeight = font->TextHeight(nullptr);
  std::int32_t top = 2;
  for (const std::string& line : WrapText(font, caption, Qor::Rect{0, 0, w, h})) {
    const Qor::Rect rect{0, top, w, top + lineHeight + 2};
    displayer->DrawText(font, x, y, line.c_str(), TextCentre, GetColour(ColourWindowText), &rect);
    top += lineHeight;
  }
}

}  // namespace GUI
