#pragma once
// The hot tip: a tooltip attached by ID ("AttachTo") to another component, its target.
// It listens to the target's outputs: the mouse entering the target arms it, and after
// the delay (500 ms of update time) it moves into the root and shows centred above the
// target; the mouse leaving, the target going away, hidden or disabled hide it again.
// A tip that is deleted or destroyed stops listening to its target.

#include <cstdint>
#include <string>

#include "gui/core/GUIComponent.h"

namespace GUI {

class AbstractHottip : public GUIComponent {
 public:
  explicit AbstractHottip(const std::string& caption);
  // Leaves its target's listeners.
  ~AbstractHottip() override;

  // Sized to the caption: one line (alignment 15) or several (alignment bit 0x10).
  virtual void FitToText();
  // Centred 2 pixels above the target, kept inside the root.
  virtual void Reposition();
  void SetTextAlignment(std::int32_t alignment) override;
  void SetFont(KFont* font) override;
  void Update(float elapsed) override;
  // Never under the mouse.
  bool IsInside(Qor::Point point) const override { return false; }
  // Also "AttachTo": the target's component ID.
  bool ParseXML(const Qor::Strings::XMLElement* element, Qor::IEnvironment* environment) override;
  bool ProcessEvent(const OutputEvent& event) override;
  using GUIComponent::ProcessEvent;

  std::int32_t AttachTo() const { return attachTo_; }
  void SetAttachTo(std::int32_t id) { attachTo_ = id; }
  Component* Target() const { return target_; }
  bool IsArmed() const { return armed_; }
  std::int32_t Delay() const { return delay_; }
  void SetDelay(std::int32_t milliseconds) { delay_ = milliseconds; }

 protected:
  bool OnEvent(const ComponentEvent& event) override;
  void CopyHottipState(const AbstractHottip& from);

 private:
  void Attach();
  void Detach();
  void Hide();
  void Show();
  bool TargetGone() const;

  std::int32_t attachTo_ = 0;
  Component* target_ = nullptr;
  std::int32_t waited_ = 0;
  std::int32_t delay_ = 500;
  bool armed_ = false;
};

class GUIHottip : public AbstractHottip {
 public:
  static constexpr const char* kFactoryName = "Hottip";

  explicit GUIHottip(const std::string& caption = std::string());

  static Korvo::ICloneAble* Create() { return new GUIHottip(); }
  Korvo::ICloneAble* Clone() override;
  // A translucent white box with a black frame and the caption's lines centred.
  void DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) override;
};

}  // namespace GUI
