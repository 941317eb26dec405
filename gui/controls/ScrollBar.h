#pragma once
// The scroll bar: two arrow buttons and a slider as its children, mapping the slider's
// position onto a range between a minimum and a maximum (the minimum may lie above the
// maximum: the bar then runs reversed). The range is set either with the visible part
// beside it (SetRange: the thumb is visible / (visible + range) of the track) or with
// the visible part inside it (SetVisibleArea and resizing: the slider covers range -
// visible and the thumb is visible / range of the track). It scrolls by the arrow
// buttons, the wheel and the cursor keys, and posts 0x6000 with its new position
// whenever the slider moves.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "base/data/XMLElement.h"
#include "base/text/NumberText.h"
#include "gui/controls/Button.h"
#include "gui/controls/ControlSupport.h"
#include "gui/controls/Slider.h"
#include "gui/core/DescribedNumbers.h"
#include "gui/core/GUIComponent.h"

namespace GUI {

// Component IDs of the parts.
constexpr std::int32_t kFirstArrowId = -16;
constexpr std::int32_t kSecondArrowId = -14;
constexpr std::int32_t kScrollSliderId = -15;

template <class Base, class Button, class Slider>
class AbstractScrollbar : public Base {
 public:
  AbstractScrollbar(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t style,
                    std::int32_t id)
      : Base(x, y, width, height, id) {
    this->SetClassName("Scrollbar");
    this->ModifyFlags(FlagTabStop, 0);
    if (style != 0) this->ModifyStyle(style, ~0u);
    this->RecalcClientRect();
    const Parts parts = Layout(width, height);
    first_ = new Button(parts.first.left, parts.first.top, Length(parts.first, true), Length(parts.first, false),
                        kFirstArrowId);
    second_ = new Button(parts.second.left, parts.second.top, Length(parts.second, true),
                         Length(parts.second, false), kSecondArrowId);
    const std::uint32_t sliderStyle = IsHorizontal() ? std::uint32_t{SliderHorizontal} : 0u;
    slider_ = new Slider(parts.slider.left, parts.slider.top, Length(parts.slider, true),
                         Length(parts.slider, false), sliderStyle, kScrollSliderId);
    for (Component* part : {static_cast<Component*>(first_), static_cast<Component*>(second_),
                            static_cast<Component*>(slider_)}) {
      // Clicking a part leaves the keyboard focus where it is.
      part->ModifyFlags(FlagCompositePart | FlagNoFocusOnClick, FlagTabStop);
      if (part == slider_) part->ModifyEdge(EdgeNoBackground, 0);
      this->Add(part);
      part->AddListener(this);
    }
    slider_->SetRange(max_ - min_, 0);
  }

  using Base::SetPosition;

  // A visible part of 0 counts as 20. The position stays where it is, clamped into the
  // new range.
  virtual void SetRange(std::int32_t min, std::int32_t max, std::int32_t visible) {
    const std::int32_t kept = GetPosition();
    max_ = max;
    visible_ = visible != 0 ? visible : kDefaultVisible;
    min_ = min;
    if (!slider_) return;
    const std::int64_t whole = std::int64_t{visible_} + Spread();
    if (whole == 0) {
      slider_->SetRange(0, 0);
    } else {
      slider_->SetRange(max_ - min_, static_cast<std::int32_t>(std::int64_t{visible_} * SliderLength() / whole));
    }
    SetPosition(kept);
  }
  // Clamped between the minimum and the maximum.
  virtual void SetPosition(std::int32_t position) {
    const std::int32_t p = std::clamp(position, std::min(min_, max_), std::max(min_, max_));
    if (slider_) slider_->SetPosition(p - min_);
  }
  virtual std::int32_t GetPosition() const { return (slider_ ? slider_->GetPosition() : 0) + min_; }
  virtual void SetWheelStep(std::int32_t step) { wheelStep_ = step; }
  virtual std::int32_t GetWheelStep() const { return wheelStep_; }
  virtual void ScrollBy(std::int32_t delta) { SetPosition(GetPosition() + delta); }
  virtual void SetVisibleArea(std::int32_t visible) {
    visible_ = visible;
    FitSliderToVisibleArea();
  }
  virtual std::int32_t GetVisibleArea() const { return visible_; }

  std::int32_t Min() const { return min_; }
  std::int32_t Max() const { return max_; }
  bool IsReversed() const { return min_ > max_; }
  bool IsHorizontal() const { return (this->Style() & SliderHorizontal) != 0; }
  Button* FirstButton() const { return first_; }
  Button* SecondButton() const { return second_; }
  Slider* GetSlider() const { return slider_; }

  // "Min", "Max" and, when present, "VisibleArea".
  bool ParseXML(const Qor::Strings::XMLElement* element, Qor::IEnvironment* environment) override {
    const bool parsed = Base::ParseXML(element, environment);
    if (!element) return parsed;
    if (IsHorizontal() && slider_) slider_->ModifyStyle(SliderHorizontal, 0);
    const DescribedRange range = DescribedRangeOf(DescribedNumber(*element, "Min"), DescribedNumber(*element, "Max"));
    SetRange(range.min, range.max, 0);
    if (element->HasAttribute("VisibleArea")) SetVisibleArea(DescribedCount(DescribedNumber(*element, "VisibleArea")));
    return parsed;
  }
  void SaveXML(Qor::Strings::XMLElement* element) const override {
    Base::SaveXML(element);
    if (!element) return;
    element->SetAttribute("Min", Qor::IntToString(min_));
    element->SetAttribute("Max", Qor::IntToString(max_));
    element->SetAttribute("VisibleArea", Qor::IntToString(visible_));
  }

  // The outputs of the parts: arrow clicks scroll by one, slider moves are reported.
  bool ProcessEvent(const OutputEvent& event) override {
    if (event.type == OutputDeleting) {
      Forget(event.sender);
      return false;
    }
    if (!slider_) return false;
    if (event.type == OutputButtonClicked && event.sender == first_) {
      slider_->ScrollBy(IsReversed() ? 1 : -1);
    } else if (event.type == OutputButtonClicked && event.sender == second_) {
      slider_->ScrollBy(IsReversed() ? -1 : 1);
    } else if (event.type == OutputSliderChanged && event.sender == slider_) {
      this->PostOutputEvent(OutputScrolled, slider_->GetPosition() + min_);
    }
    return false;
  }
  using Base::ProcessEvent;

 protected:
  bool OnEvent(const ComponentEvent& event) override {
    switch (event.type) {
      case EventWheel:
        OnWheel(static_cast<std::int32_t>(event.param));
        return true;
      case EventKeyDown:
        if (OnKey(event.key)) return true;
        break;
      case EventStyleChanged:
        // The slider follows the bar's orientation.
        if (slider_ && (slider_->Style() & SliderHorizontal) != (this->Style() & SliderHorizontal))
          slider_->ModifyStyle(this->Style() & SliderHorizontal, SliderHorizontal);
        break;
      case EventSetSize: {
        const bool handled = Base::OnEvent(event);
        PlaceParts(event.x, event.y);
        return handled;
      }
      default:
        break;
    }
    return Base::OnEvent(event);
  }

  void CopyScrollbarState(const AbstractScrollbar& from) {
    wheelStep_ = from.wheelStep_;
    SetRange(from.min_, from.max_, from.visible_);
    if (from.slider_ && slider_) {
      slider_->SetRange(from.slider_->GetRange(), from.slider_->GetThumbLength());
      slider_->SetPosition(from.slider_->GetPosition());
    }
  }

 private:
  static constexpr std::int32_t kDefaultVisible = 20;
  static constexpr std::int32_t kLargestArrow = 20;

  struct Parts {
    Qor::Rect first;
    Qor::Rect second;
    Qor::Rect slider;
  };

  static std::int32_t Length(const Qor::Rect& r, bool horizontal) {
    return horizontal ? r.right - r.left : r.bottom - r.top;
  }

  // Arrow buttons of side min(w, h, 20) at both ends, the slider between them.
  Parts Layout(std::int32_t w, std::int32_t h) const {
    const std::int32_t e = std::min({w, h, kLargestArrow});
    if (IsHorizontal()) return Parts{{0, 0, e, h}, {w - e, 0, w, h}, {e, 0, w - e, h}};
    return Parts{{0, 0, w, e}, {0, h - e, w, h}, {0, e, w, h - e}};
  }

  void Place(Component* part, const Qor::Rect& r) {
    if (!part) return;
    part->SetSize(Length(r, true), Length(r, false));
    part->SetPosition(r.left, r.top);
  }

  void PlaceParts(std::int32_t w, std::int32_t h) {
    if (!first_ && !second_ && !slider_) return;
    const Parts parts = Layout(w, h);
    Place(first_, parts.first);
    Place(second_, parts.second);
    Place(slider_, parts.slider);
    FitSliderToVisibleArea();
  }

  // The distance from the minimum to the maximum, whichever way the bar runs.
  std::int64_t Spread() const { return std::llabs(std::int64_t{max_} - min_); }

  std::int32_t SliderLength() const {
    if (!slider_) return 0;
    return IsHorizontal() ? slider_->Width() : slider_->Height();
  }

  // The slider covers the range less the visible part, in the bar's direction; the
  // thumb is the visible share of the slider, the whole slider at most. A reversed bar
  // gets the same positive thumb as a forward one.
  void FitSliderToVisibleArea() {
    const std::int64_t spread = Spread();
    if (!slider_ || spread == 0) return;
    const std::int64_t covered = std::max<std::int64_t>(0, spread - visible_);
    const std::int32_t range = static_cast<std::int32_t>(IsReversed() ? -covered : covered);
    const std::int64_t shown = std::min<std::int64_t>(visible_, spread);
    slider_->SetRange(range, static_cast<std::int32_t>(shown * SliderLength() / spread));
  }

  // A notch down (-1) moves on like the Down key, a notch up (+1) back like Up.
  void OnWheel(std::int32_t notches) {
    if (!slider_ || min_ == max_) return;
    const std::int32_t step = -wheelStep_ * notches;
    slider_->ScrollBy(IsReversed() ? -step : step);
  }

  bool OnKey(std::uint16_t key) {
    if (!slider_) return false;
    const std::int32_t forward = IsReversed() ? -1 : 1;
    switch (key) {
      case KeyPadHome:
      case KeyHome:
        SetPosition(std::min(min_, max_));
        return true;
      case KeyPadEnd:
      case KeyEnd:
        SetPosition(std::max(min_, max_));
        return true;
      case KeyPadUp:
      case KeyUp:
        slider_->ScrollBy(-forward);
        return true;
      case KeyPadDown:
      case KeyDown:
        slider_->ScrollBy(forward);
        return true;
      case KeyPadPageUp:
      case KeyPageUp:
        slider_->ScrollBy(-10 * forward);
        return true;
      case KeyPadPageDown:
      case KeyPageDown:
        slider_->ScrollBy(10 * forward);
        return true;
      default:
        return false;
    }
  }

  void Forget(const Component* part) {
    if (part == first_) first_ = nullptr;
    if (part == second_) second_ = nullptr;
    if (part == slider_) slider_ = nullptr;
  }

  Button* first_ = nullptr;
  Button* second_ = nullptr;
  Slider* slider_ = nullptr;
  std::int32_t min_ = 0;
  std::int32_t max_ = 100;
  std::int32_t wheelStep_ = 3;
  std::int32_t visible_ = 0;
};

class GUIScrollBar : public AbstractScrollbar<GUIComponent, GUIButton, GUISlider> {
 public:
  static constexpr const char* kFactoryName = "Scrollbar";

  GUIScrollBar(std::int32_t x = 0, std::int32_t y = 0, std::int32_t width = 20, std::int32_t height = 20,
               std::uint32_t style = 0, std::int32_t id = 0);

  static Korvo::ICloneAble* Create() { return new GUIScrollBar(); }
  // A copy with arrow buttons and a slider of its own.
  Korvo::ICloneAble* Clone() override;

 protected:
  bool OnEvent(const ComponentEvent& event) override;

 private:
  // The arrow pictures of the orientation go to the buttons as their overlays.
  void GiveArrowPictures();
};

}  // namespace GUI
