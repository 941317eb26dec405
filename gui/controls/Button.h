#pragma once
// The push button: pressed by the left button (taking the mouse capture until the
// button goes up) or by Space, clicked by a release inside, Space going up, Enter, or
// event 0x10000. It reports push (0x3001), click (0x3000) and release (0x3002) with its
// user value as p1. Its state lives in the style word: 0x1 pushed, 0x2 hot, 0x4 armed,
// 0x80000000 flat (no 3-D edge). GUIButton draws the faces from the custom sections.

#include <cstdint>

#include "gui/controls/ControlSupport.h"
#include "gui/core/GUIComponent.h"
#include "gui/core/GUIComponentDisplayer.h"

namespace GUI {

enum ButtonStyle : std::uint32_t {
  ButtonPushed = 0x1,
  ButtonHot = 0x2,
  ButtonArmed = 0x4,
  ButtonFlat = 0x80000000u,
};

// The overlay picture drawn over a button's face; only the program sets it.
constexpr std::uint32_t kSectionButtonOverlay = 10000;

template <class Base>
class AbstractButton : public Base {
 public:
  AbstractButton(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t id)
      : Base(x, y, width, height, id) {
    this->SetClassName("Button");
    this->ModifyFlags(FlagTabStop, 0);
    this->SetTextAlignment(15);
    this->RecalcClientRect();
    if (GUIComponentDisplayer* root = GUIComponentDisplayer::Current())
      this->SetColour(1, root->GetColours()[ColourButtonFace] | kOpaque);
  }

  virtual bool IsPushed() const { return (this->Style() & ButtonPushed) != 0; }
  bool IsArmed() const { return (this->Style() & ButtonArmed) != 0; }
  std::int32_t UserValue() const { return userValue_; }
  void SetUserValue(std::int32_t value) { userValue_ = value; }

 protected:
  bool OnEvent(const ComponentEvent& event) override {
    switch (event.type) {
      case EventMouseEntered:
        OnEntered(event);
        break;
      case EventMouseLeft:
        if (IsPushed()) Release();
        break;
      case EventLeftDown:
      case EventNcLeftDown:
        OnPress();
        break;
      case EventLeftUp:
      case EventNcLeftUp:
        OnLeftUp();
        break;
      case EventKeyDown:
        OnKeyDown(event.key);
        break;
      case EventKeyUp:
        if (IsOperable(this) && event.key == KeySpace && IsPushed()) {
          Click();
          this->ModifyStyle(0, ButtonPushed | ButtonArmed);
        }
        break;
      case EventStyleChanged:
        if (this->Style() & ButtonFlat) this->ModifyEdge(0, EdgeSunken | EdgeThin | EdgeRaised);
        break;
      case EventClick:
        Post(OutputButtonClicked);
        break;
      case EventEnable:
      case EventFlagsChanged: {
        const bool handled = Base::OnEvent(event);
        // A button that can no longer be operated does not stay pushed or armed.
        if (!IsOperable(this) && (this->Style() & (ButtonPushed | ButtonArmed)))
          this->ModifyStyle(0, ButtonPushed | ButtonArmed);
        return handled;
      }
      default:
        break;
    }
    return Base::OnEvent(event);
  }

  void CopyButtonState(const AbstractButton& from) { userValue_ = from.userValue_; }

 private:
  void Post(std::int32_t type) { this->PostOutputEvent(type, userValue_); }

  void Click() {
    ComponentEvent click;
    click.type = EventClick;
    this->HandleEvent(&click);
  }

  void Release() {
    Post(OutputButtonReleased);
    this->ModifyStyle(0, ButtonPushed);
  }

  void OnEntered(const ComponentEvent& event) {
    if (event.buttons & kLeftButton) {
      this->ModifyStyle(0, ButtonHot);
    } else {
      this->ModifyStyle(ButtonHot, 0);
    }
    if (IsArmed() && IsOperable(this) && !IsPushed()) {
      Post(OutputButtonPushed);
      this->ModifyStyle(ButtonPushed | ButtonHot | ButtonArmed, 0);
    }
  }

  void OnPress() {
    if (!IsOperable(this) || IsPushed()) return;
    Post(OutputButtonPushed);
    this->ModifyStyle(ButtonPushed | ButtonArmed, 0);
    TakeCapture(this);
  }

  // The capture goes back whatever the state: a button hidden or disabled while held
  // must not keep the mouse.
  void OnLeftUp() {
    ReleaseCaptureHeldBy(this);
    if (IsOperable(this) && IsPushed()) {
      if (this->IsMouseInside()) {
        Click();
      } else {
        Post(OutputButtonReleased);
      }
    }
    this->ModifyStyle(0, ButtonPushed | ButtonArmed);
  }

  void OnKeyDown(std::uint16_t key) {
    if (!IsOperable(this)) return;
    if (key == KeyEnter || key == KeyPadEnter) {
      Click();
    } else if (key == KeySpace && !IsPushed()) {
      Post(OutputButtonPushed);
      this->ModifyStyle(ButtonPushed, 0);
    }
  }

  std::int32_t userValue_ = 0;
};

class GUIButton : public AbstractButton<GUIComponent> {
 public:
  static constexpr const char* kFactoryName = "Button";

  GUIButton(std::int32_t x = 0, std::int32_t y = 0, std::int32_t width = 20, std::int32_t height = 20,
            std::int32_t id = 0);

  static Korvo::ICloneAble* Create();
  Korvo::ICloneAble* Clone() override;
  void DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) override;

  void SetPushOffset(std::int32_t x, std::int32_t y) {
    pushX_ = x;
    pushY_ = y;
  }
  std::int32_t PushOffsetX() const { return pushX_; }
  std::int32_t PushOffsetY() const { return pushY_; }

 private:
  bool HasCustom(std::uint32_t id) const { return GetCustomSections().count(id) != 0; }
  // The face section to draw, or null for none.
  const Korvo::SectionData* Face() const;
  std::uint32_t CaptionColour() const;

  std::int32_t pushX_ = 1;
  std::int32_t pushY_ = 1;
};

}  // namespace GUI
