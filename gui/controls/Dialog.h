#pragma once
// The dialog: a window with an optional caption bar (style 0x1) above its client area,
// by which it is dragged (the component's window move of a movable component), and
// kept inside the root while moved: with style 0x2 until only the part above the
// client area stays visible, with style 0x4 wholly.

#include <algorithm>
#include <cstdint>
#include <string>

#include "gui/controls/ControlSupport.h"
#include "gui/core/GUIComponent.h"

namespace GUI {

enum DialogStyle : std::uint32_t {
  DialogCaptionBar = 0x1,
  DialogKeepCaptionInside = 0x2,
  DialogKeepInside = 0x4,
};

template <class Base>
class AbstractDialog : public Base {
 public:
  explicit AbstractDialog(const std::string& caption) : Base(caption) {
    this->SetClassName("Dialog");
    this->ModifyFlags(FlagNoFocusOnClick, 0);
    this->RecalcClientRect();
  }

  // The caption bar above the client area, in window coordinates; false without one.
  bool GetCaptionRect(Qor::Rect* out) const {
    if (!out) return false;
    if (!(this->Style() & DialogCaptionBar)) {
      *out = Qor::Rect{};
      return false;
    }
    const Qor::Rect& client = this->ClientRect();
    const std::int32_t top = client.top - captionHeight_;
    *out = Qor::Rect{client.left, top, client.right, top + captionHeight_};
    return true;
  }
  std::int32_t CaptionHeight() const { return captionHeight_; }

  void RecalcClientRect() override {
    Base::RecalcClientRect();
    if (!(this->Style() & DialogCaptionBar)) return;
    Qor::Rect client = this->ClientRect();
    client.top += captionHeight_;
    this->SetClientRect(client);
  }

 protected:
  bool OnEvent(const ComponentEvent& event) override {
    if (IsDormant(this)) return false;
    if (event.type == EventStyleChanged) {
      const bool movable = (this->Style() & DialogCaptionBar) != 0;
      const std::uint32_t add = movable ? std::uint32_t{FlagMovable} : 0u;
      if (movable != this->HasFlag(FlagMovable)) this->ModifyFlags(add, FlagMovable);
    }
    if (event.type == EventSetPosition && (this->Style() & (DialogKeepCaptionInside | DialogKeepInside)))
      return Base::OnEvent(KeptInside(event));
    return Base::OnEvent(event);
  }

 private:
  // The requested place clamped against the root's client size.
  ComponentEvent KeptInside(const ComponentEvent& event) {
    ComponentContainer* root = this->GetRoot();
    if (root == this) return event;
    const Qor::Rect& area = root->ClientRect();
    const std::int32_t w = area.right - area.left;
    const std::int32_t h = area.bottom - area.top;
    const std::int32_t kept = (this->Style() & DialogKeepCaptionInside) ? this->ClientRect().top : this->Height();
    ComponentEvent clamped = event;
    clamped.x = std::max(clamped.x, 0);
    if (clamped.x + this->Width() >= w) clamped.x = w - this->Width();
    clamped.y = std::max(clamped.y, 0);
    if (clamped.y + kept >= h) clamped.y = h - kept;
    return clamped;
  }

  std::int32_t captionHeight_ = 20;
};

class GUIDialog : public AbstractDialog<GUIComponent> {
 public:
  static constexpr const char* kFactoryName = "Dialog";

  explicit GUIDialog(const std::string& caption = std::string());

  static Korvo::ICloneAble* Create() { return new GUIDialog(); }
  Korvo::ICloneAble* Clone() override;
  // The caption bar as a gradient with the caption centred, then the frame.
  void DisplayOnPage(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) override;
};

}  // namespace GUI
