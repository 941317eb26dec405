#pragma once
// The pull-in: a panel docked at one edge of the root (style & 0x3: 0 bottom, 1 top,
// 2 left, 3 right) that shows only a caption strip along its inner side and slides out
// while the mouse is over it (800 pixels a second) and back when it leaves (200 pixels
// a second). With style 0x4 it is placed fully out and never slides.

#include <cstdint>
#include <string>

#include "gui/core/GUIComponent.h"

namespace GUI {

enum PullInStyle : std::uint32_t {
  PullInEdgeMask = 0x3,
  PullInBottom = 0,
  PullInTop = 1,
  PullInLeft = 2,
  PullInRight = 3,
  PullInFixed = 0x4,
};

class AbstractPullIn : public GUIComponent {
 public:
  AbstractPullIn();

  // The caption strip in window coordinates.
  Qor::Rect GetCaptionRect() const;
  void RecalcClientRect() override;
  void Update(float elapsed) override;
  // Also "CaptionSize", only when present.
  bool ParseXML(const Qor::Strings::XMLElement* element, Qor::IEnvironment* environment) override;

  std::int32_t CaptionSize() const { return captionSize_; }
  void SetCaptionSize(std::int32_t size);
  float Progress() const { return progress_; }

 protected:
  bool OnEvent(const ComponentEvent& event) override;
  void CopyPullInState(const AbstractPullIn& from);

 private:
  std::uint32_t DockEdge() const { return Style() & PullInEdgeMask; }
  // Placed retracted, or fully out when fixed.
  void Place();
  // The mouse is over the panel or over a component inside it.
  bool IsHovered() const;
  void Slide(bool out, float elapsed);
  // Moves to (x, y) in root coordinates.
  void MoveInRoot(std::int32_t x, std::int32_t y);
  Qor::Point RootSize() const;

  std::int32_t captionSize_ = 20;
  float retractSpeed_ = 200.0f;
  float extendSpeed_ = 800.0f;
  float progress_ = 0.0f;
  float slideX_ = 0.0f;
};

class GUIPullIn : public AbstractPullIn {
 public:
  static constexpr const char* kFactoryName = "PullIn";

  GUIPullIn() = default;

  // With a raised frame.
  static Korvo::ICloneAble* Create();
  Korvo::ICloneAble* Clone() override;
  // The caption strip as a gradient with the caption centred, then the frame.
  void DisplayOnPage(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) override;
};

}  // namespace GUI
