#pragma once
// The slider: a thumb that moves along a track (vertical, or horizontal with style
// 0x80000000) and maps its pixel offset to a position from 0 to the range (from the
// range to 0 when the range is negative). The thumb is dragged with the left button
// (style 0x1 while held, the mouse captured), the track is paged by clicks before or
// after the thumb, and the wheel scrolls (a notch down moves the thumb down or right).
// Every change of the position posts 0x4002; the end of a drag sends 0x4001 to the
// slider's own handlers and listeners.

#include <algorithm>
#include <cstdint>

#include "base/data/XMLElement.h"
#include "base/text/NumberText.h"
#include "gui/controls/ControlSupport.h"
#include "gui/core/DescribedNumbers.h"
#include "gui/core/GUIComponent.h"

namespace GUI {

enum SliderStyle : std::uint32_t {
  SliderDragging = 0x1,
  SliderHorizontal = 0x80000000u,
};

template <class Base>
class AbstractSlider : public Base {
 public:
  AbstractSlider(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t style,
                 std::int32_t id)
      : Base(x, y, width, height, id),
        thumbLength_(height != 0 ? height : kDefaultThumb),
        range_(height),
        pageStep_(std::max(1, ((style & SliderHorizontal) ? width : height) / 10)) {
    this->SetClassName("Slider");
    this->ModifyFlags(FlagTabStop, 0);
    if (style != 0) this->ModifyStyle(style, ~0u);
  }

  using Base::SetPosition;

  virtual void GetThumbRect(Qor::Rect* out) const {
    if (!out) return;
    if (range_ == 0) {
      *out = Qor::Rect{0, 0, this->Width(), this->Height()};
    } else if (IsHorizontal()) {
      *out = Qor::Rect{thumbOffset_, 0, thumbOffset_ + thumbLength_, this->Height()};
    } else {
      *out = Qor::Rect{0, thumbOffset_, this->Width(), thumbOffset_ + thumbLength_};
    }
  }
  // Clamped to the range; posts 0x4002 when the position changes.
  virtual void SetPosition(std::int32_t position) { PlaceAt(position); }
  // Clamped to the track; the position follows.
  virtual void SetThumbOffset(std::int32_t offset) {
    const std::int32_t track = Track();
    std::int32_t o = std::min(std::max(offset, 0), track);
    if (track < 0) o = 0;
    const std::int32_t p = track == 0 ? 0 : static_cast<std::int32_t>(std::int64_t{range_} * o / track);
    thumbOffset_ = o;
    ChangePosition(p);
  }
  virtual void ScrollBy(std::int32_t delta) { SetPosition(position_ + delta); }
  virtual std::int32_t GetPosition() const { return position_; }
  virtual std::int32_t GetThumbLength() const { return thumbLength_; }
  virtual void SetWheelStep(std::int32_t step) { wheelStep_ = step; }
  virtual std::int32_t GetWheelStep() const { return wheelStep_; }
  // A thumb length of 0 means 20, or 0 with a range of 0. The position stays where it
  // is, clamped into the new range, and the thumb is placed from it.
  virtual void SetRange(std::int32_t range, std::int32_t thumbLength) {
    range_ = range;
    thumbLength_ = thumbLength != 0 ? thumbLength : (range != 0 ? kDefaultThumb : 0);
    PlaceAt(position_);
  }
  virtual std::int32_t GetRange() const { return range_; }

  std::int32_t ThumbOffset() const { return thumbOffset_; }
  std::int32_t PageStep() const { return pageStep_; }
  // How far a click on the track before or after the thumb moves the position.
  void SetPageStep(std::int32_t step) { pageStep_ = step; }
  bool IsDragging() const { return (this->Style() & SliderDragging) != 0; }
  bool IsHorizontal() const { return (this->Style() & SliderHorizontal) != 0; }
  // The track: the length along the slider minus the thumb.
  std::int32_t Track() const { return (IsHorizontal() ? this->Width() : this->Height()) - thumbLength_; }

  // "FullLength" and "SliderLength", each only when present.
  bool ParseXML(const Qor::Strings::XMLElement* element, Qor::IEnvironment* environment) override {
    const bool parsed = Base::ParseXML(element, environment);
    if (!element) return parsed;
    // The range runs from 0 to the full length, either way.
    const std::int32_t range =
        element->HasAttribute("FullLength") ? DescribedRangeOf(0, DescribedNumber(*element, "FullLength")).max : range_;
    const std::int32_t thumb =
        element->HasAttribute("SliderLength") ? DescribedSize(DescribedNumber(*element, "SliderLength")) : thumbLength_;
    SetRange(range, thumb);
    return parsed;
  }
  void SaveXML(Qor::Strings::XMLElement* element) const override {
    Base::SaveXML(element);
    if (!element) return;
    element->SetAttribute("FullLength", Qor::IntToString(range_));
    element->SetAttribute("SliderLength", Qor::IntToString(thumbLength_));
  }

 protected:
  bool OnEvent(const ComponentEvent& event) override {
    if (event.type == EventEnable || event.type == EventFlagsChanged) {
      const bool handled = Base::OnEvent(event);
      // A drag ends when the slider can no longer be operated.
      if (!IsOperable(this) && IsDragging()) EndDrag(true);
      return handled;
    }
    // The left button going up ends a drag and frees the mouse whatever the state.
    if (event.type == EventLeftUp) EndDrag(IsDragging());
    // Input is swallowed while it cannot be operated; other changes still apply.
    if (!IsOperable(this) && IsControlInput(event.type)) return true;
    const Qor::Point p = ClientPoint(this, event);
    const std::int32_t along = IsHorizontal() ? p.x : p.y;
    switch (event.type) {
      case EventMouseMove:
        if ((event.buttons & kLeftButton) && IsDragging()) SetThumbOffset(along - grabOffset_);
        break;
      case EventWheel:
        // Inside a composite control the wheel is the control's.
        if (!this->IsMouseInside() || this->HasFlag(FlagCompositePart)) break;
        // A notch down (-1) moves the thumb on towards the track's end, a notch up back.
        ScrollBy((range_ < 0 ? 1 : -1) * wheelStep_ * static_cast<std::int32_t>(event.param));
        Base::OnEvent(event);
        // Handled here, so that a scroll bar around it does not scroll once more.
        return true;
      case EventLeftDown:
        if (this->IsMouseInside() && !IsDragging()) OnPress(p, along);
        break;
      default:
        break;
    }
    return Base::OnEvent(event);
  }

  void CopySliderState(const AbstractSlider& from) {
    SetWheelStep(from.wheelStep_);
    pageStep_ = from.pageStep_;
    SetRange(from.range_, from.thumbLength_);
    SetPosition(from.position_);
  }

 private:
  static constexpr std::int32_t kDefaultThumb = 20;

  // The thumb offset of a position; never before the track's start.
  std::int32_t OffsetOf(std::int32_t position) const {
    if (range_ == 0) return 0;
    return std::max(0, static_cast<std::int32_t>(std::int64_t{Track()} * position / range_));
  }

  // The position clamped to the range, and the thumb where that position puts it.
  void PlaceAt(std::int32_t position) {
    const std::int32_t p = std::clamp(position, std::min(0, range_), std::max(0, range_));
    thumbOffset_ = OffsetOf(p);
    ChangePosition(p);
  }

  void ChangePosition(std::int32_t position) {
    if (position == position_) return;
    position_ = position;
    this->PostOutputEvent(OutputSliderChanged, position_);
  }

  void OnPress(Qor::Point p, std::int32_t along) {
    Qor::Rect thumb;
    GetThumbRect(&thumb);
    if (p.x >= thumb.left && p.x < thumb.right && p.y >= thumb.top && p.y < thumb.bottom) {
      TakeCapture(this);
      this->ModifyStyle(SliderDragging, 0);
      grabOffset_ = range_ == 0 ? 0 : along - thumbOffset_;
      return;
    }
    ScrollBy(along < thumbOffset_ ? -pageStep_ : pageStep_);
  }

  // Reports 0x4001 when a drag was on; the capture goes back in any case.
  void EndDrag(bool report) {
    if (report) {
      this->SendOutputEvent(OutputSliderReleased);
      this->ModifyStyle(0, SliderDragging);
    }
    ReleaseCaptureHeldBy(this);
  }

  std::int32_t thumbLength_;
  std::int32_t range_;
  std::int32_t thumbOffset_ = 0;
  std::int32_t position_ = 0;
  std::int32_t grabOffset_ = 0;
  std::int32_t wheelStep_ = 3;
  std::int32_t pageStep_;
};

class GUISlider : public AbstractSlider<GUIComponent> {
 public:
  static constexpr const char* kFactoryName = "Slider";

  GUISlider(std::int32_t x = 0, std::int32_t y = 0, std::int32_t width = 20, std::int32_t height = 20,
            std::uint32_t style = 0, std::int32_t id = 0)
      : AbstractSlider<GUIComponent>(x, y, width, height, style, id) {}

  static Korvo::ICloneAble* Create() { return new GUISlider(); }
  Korvo::ICloneAble* Clone() override;
  // The thumb from the custom sections (whole, or three parts along the track), else
  // a filled rectangle in the highlight colour.
  void DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) override;

 private:
  bool HasCustom(std::uint32_t id) const { return GetCustomSections().count(id) != 0; }
  void DrawThreeParts(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y, const Qor::Rect& r,
                      std::uint32_t first);
};

}  // namespace GUI
