#pragma once
// Labels and images. A label shows its caption inside margins, optionally scaled; an
// image shows one image section stretched over its client area. Both take no focus on
// click and report a double click (output 0x8100). Every change of the mouse buttons
// reaches a component as a move carrying the new button state, so a press is a move
// with the left button held after one without it.

#include <cstdint>
#include <string>

#include "base/plugin_border/SectionData.h"
#include "gui/components/ClickClock.h"
#include "gui/core/GUIComponent.h"

namespace GUI {

template <class Base>
class AbstractLabel : public Base {
 public:
  explicit AbstractLabel(const std::string& caption = std::string()) : Base(caption), lastPress_(ClickTicks()) {
    this->SetTextAlignment(15);
    this->SetClassName("Label");
    this->ModifyEdge(0, EdgeSunken | EdgeRaised);
    this->ModifyFlags(FlagNoFocusOnClick, FlagTabStop);
    this->RecalcClientRect();
  }

  void SetMargins(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    marginLeft_ = left;
    marginTop_ = top;
    marginRight_ = right;
    marginBottom_ = bottom;
  }
  std::int32_t MarginLeft() const { return marginLeft_; }
  std::int32_t MarginTop() const { return marginTop_; }
  std::int32_t MarginRight() const { return marginRight_; }
  std::int32_t MarginBottom() const { return marginBottom_; }
  void SetTextScale(float scale) { textScale_ = scale; }
  float TextScale() const { return textScale_; }

 protected:
  bool OnEvent(const ComponentEvent& event) override {
    if (event.type == EventMouseMove) {
      if (!(event.buttons & kLeftButton)) {
        released_ = true;
      } else if (released_) {
        OnPress();
        return true;
      }
    }
    return Base::OnEvent(event);
  }

  // The client rectangle shrunk by the margins, at (0, 0).
  Qor::Rect TextRect() const {
    return Qor::Rect{marginLeft_, marginTop_, this->ClientWidth() - marginRight_,
                     this->ClientHeight() - marginBottom_};
  }

 private:
  void OnPress() {
    released_ = false;
    const std::uint64_t now = ClickTicks();
    if (now - lastPress_ <= DoubleClickTime()) this->PostOutputEvent(OutputLabelDoubleClick);
    lastPress_ = now;
  }

  std::int32_t marginLeft_ = 0;
  std::int32_t marginTop_ = 0;
  std::int32_t marginRight_ = 0;
  std::int32_t marginBottom_ = 0;
  float textScale_ = 1.0f;
  bool released_ = false;
  std::uint64_t lastPress_;
};

class GUILabel : public AbstractLabel<GUIComponent> {
 public:
  static constexpr const char* kFactoryName = "Label";

  GUILabel() = default;
  explicit GUILabel(const std::string& caption) : AbstractLabel<GUIComponent>(caption) {}

  Korvo::ICloneAble* Clone() override;
  // The caption in colour 8 (window text); style bit 0x1 scales it by the text scale.
  void DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) override;
};

class GUIImage : public AbstractLabel<GUIComponent> {
 public:
  static constexpr const char* kFactoryName = "Image";

  GUIImage();

  Korvo::ICloneAble* Clone() override;
  // Also "Image": the image-section asset shown.
  bool ParseXML(const Qor::Strings::XMLElement* element, Qor::IEnvironment* environment) override;
  // The section stretched over the client area, tinted with colour 15.
  void DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) override;

  // The section goes with the rest; the size stays.
  void DropRendererResources() override;

  // Sizes the client area to the section's drawn size, then keeps the section.
  void SetImageSection(const Korvo::SectionData& section);
  const Korvo::SectionData& ImageSection() const { return section_; }

 private:
  Korvo::SectionData section_;
};

}  // namespace GUI
