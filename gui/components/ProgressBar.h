#pragma once
// The progress bar: a position out of a maximum, reported with output 0xB000 whenever
// it changes, and drawn by its owner (DrawBar) as a filled or tiled bar over the part of
// the client width that the position covers. The displayer itself draws nothing of it.
// Built by name only through the game-state factory ("GUI.ProgressBar").

#include <cstdint>

#include "base/plugin_border/KRenderer.h"
#include "base/plugin_border/SectionData.h"
#include "gui/core/GUIComponent.h"

namespace GUI {

template <class Base>
class AbstractProgressBar : public Base {
 public:
  AbstractProgressBar() : Base(std::int32_t{0}) {
    this->SetClassName("ProgressBar");
    this->RecalcClientRect();
  }

  // A position beyond the new maximum comes down to it.
  virtual void SetMaximum(std::uint32_t maximum) {
    maximum_ = maximum;
    if (position_ > maximum_) ChangePosition(maximum_);
  }
  // Cut to the maximum.
  virtual void SetPosition(std::uint32_t position) {
    if (position > maximum_) position = maximum_;
    if (position != position_) ChangePosition(position);
  }
  std::uint32_t Maximum() const { return maximum_; }
  std::uint32_t Position() const { return position_; }

 protected:
  // The part of the client width that the position covers.
  std::int32_t FilledWidth() const {
    if (maximum_ == 0) return 0;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(this->ClientWidth()) * position_ / maximum_);
  }

 private:
  void ChangePosition(std::uint32_t position) {
    position_ = position;
    this->PostOutputEvent(OutputProgressChanged, static_cast<std::intptr_t>(position_));
  }

  std::uint32_t maximum_ = 100;
  std::uint32_t position_ = 0;
};

class GUIProgressBar : public AbstractProgressBar<GUIComponent> {
 public:
  static constexpr const char* kFactoryName = "GUI.ProgressBar";

  Korvo::ICloneAble* Clone() override;

  // Without a texture the bar is filled in colour 15, otherwise tiled with this section.
  void SetBarSection(const Korvo::SectionData& section) { bar_ = section; }
  const Korvo::SectionData& BarSection() const { return bar_; }
  // The bar's section goes too: the bar is filled until it gets one again.
  void DropRendererResources() override;
  // In screen pixels at (x, y); nothing at position 0 or with maximum 0.
  void DrawBar(KRenderer* renderer, std::int32_t x, std::int32_t y) const;

 private:
  Korvo::SectionData bar_;
};

}  // namespace GUI
