#pragma once
// Check boxes and radio buttons. Both keep their state in the style word (0x1 pressed,
// 0x80000000 checked; a check box's 0x2 puts its box at the right). A check box toggles
// when the left button goes up after going down on it; a radio button is selected when
// the left button is let go over it after being held there, and unchecks the other
// radio buttons of the same parent component. Neither takes the mouse capture or keys.

#include <cstdint>
#include <vector>

#include "gui/controls/ControlSupport.h"
#include "gui/core/GUIComponent.h"

namespace GUI {

enum CheckStyle : std::uint32_t {
  CheckPressed = 0x1,
  CheckBoxAtRight = 0x2,
  CheckChecked = 0x80000000u,
};

// What the check box and the radio button share: the state bits.
template <class Base>
class AbstractCheckable : public Base {
 public:
  using Base::Base;

  virtual bool IsChecked() const { return (this->Style() & CheckChecked) != 0; }
  virtual bool IsPressed() const { return (this->Style() & CheckPressed) != 0; }
  // Sends no output.
  virtual void SetCheck(bool checked) {
    if (checked == IsChecked()) return;
    if (checked) {
      this->ModifyStyle(CheckChecked, 0);
    } else {
      this->ModifyStyle(0, CheckChecked);
    }
  }

 protected:
  // Mouse left while pressed: 0x3002, no longer pressed.
  void LeaveWhilePressed() {
    if (!IsPressed()) return;
    this->PostOutputEvent(OutputButtonReleased);
    this->ModifyStyle(0, CheckPressed);
  }
  void Press() {
    if (IsPressed()) return;
    this->PostOutputEvent(OutputButtonPushed);
    this->ModifyStyle(CheckPressed, 0);
  }
};

template <class Base>
class AbstractCheckBox : public AbstractCheckable<Base> {
 public:
  AbstractCheckBox(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t id)
      : AbstractCheckable<Base>(x, y, width, height, id) {
    this->SetClassName("CheckBox");
    this->ModifyFlags(FlagTabStop, 0);
    this->SetTextAlignment(13);
    this->RecalcClientRect();
  }

 protected:
  bool OnEvent(const ComponentEvent& event) override {
    switch (event.type) {
      case EventMouseLeft:
        this->LeaveWhilePressed();
        break;
      case EventLeftDown:
        if (!IsOperable(this)) return true;
        this->Press();
        break;
      case EventLeftUp:
        if (this->IsPressed()) Toggle();
        break;
      default:
        break;
    }
    return Base::OnEvent(event);
  }

 private:
  void Toggle() {
    const bool checked = !this->IsChecked();
    this->SetCheck(checked);
    this->PostOutputEvent(OutputButtonClicked, checked ? 1 : 0);
    this->ModifyStyle(0, CheckPressed);
  }
};

template <class Base>
class AbstractRadioButton : public AbstractCheckable<Base> {
 public:
  AbstractRadioButton(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t id)
      : AbstractCheckable<Base>(x, y, width, height, id) {
    this->SetClassName("RadioButton");
    this->ModifyFlags(FlagTabStop, 0);
    this->RecalcClientRect();
  }

 protected:
  bool OnEvent(const ComponentEvent& event) override {
    // Input is swallowed while it cannot be operated; changes of size, caption and the
    // like still apply.
    if (!IsOperable(this) && IsControlInput(event.type)) return true;
    if (event.type == EventMouseLeft) this->LeaveWhilePressed();
    if (event.type == EventMouseMove && this->IsMouseInside()) {
      if (event.buttons & kLeftButton) {
        this->Press();
      } else if (this->IsPressed()) {
        Select();
      }
    }
    return Base::OnEvent(event);
  }

 private:
  void Select() {
    if (!this->IsChecked()) {
      this->ModifyStyle(CheckChecked, 0);
      UncheckSiblings();
      this->PostOutputEvent(OutputButtonClicked, 1);
    }
    this->ModifyStyle(0, CheckPressed);
  }

  // The group is the set of radio buttons that share the parent component.
  void UncheckSiblings() {
    Component* parent = this->ParentComponent();
    if (!parent) return;
    const std::vector<Component*> siblings = parent->Children();
    for (Component* sibling : siblings) {
      if (sibling == this || sibling->GetClassName() != "RadioButton") continue;
      if (auto* radio = dynamic_cast<AbstractRadioButton*>(sibling)) radio->SetCheck(false);
    }
  }
};

class GUICheckBox : public AbstractCheckBox<GUIComponent> {
 public:
  static constexpr const char* kFactoryName = "Checkbox";

  GUICheckBox(std::int32_t x = 0, std::int32_t y = 0, std::int32_t width = 0, std::int32_t height = 0,
              std::int32_t id = 0)
      : AbstractCheckBox<GUIComponent>(x, y, width, height, id) {}

  static Korvo::ICloneAble* Create() { return new GUICheckBox(); }
  Korvo::ICloneAble* Clone() override;
  void DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) override;
};

class GUIRadioButton : public AbstractRadioButton<GUIComponent> {
 public:
  static constexpr const char* kFactoryName = "RadioButton";

  GUIRadioButton(std::int32_t x = 0, std::int32_t y = 0, std::int32_t width = 20, std::int32_t height = 20,
                 std::int32_t id = 0)
      : AbstractRadioButton<GUIComponent>(x, y, width, height, id) {}

  // Its text colour is plain black.
  static Korvo::ICloneAble* Create();
  Korvo::ICloneAble* Clone() override;
  void DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) override;
};

}  // namespace GUI
