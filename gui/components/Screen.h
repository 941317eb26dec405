#pragma once
// The screen: the page component that the engine makes for every game state. It can
// carry a full-page background picture (an image asset named by "Image"), drawn through
// the large-image tiler, which loads it on the first draw that finds no tiles. The first
// top-level screen's picture is drawn by the root as the page background instead.

#include <cstdint>
#include <string>

#include "gui/core/GUIComponent.h"
#include "gui/drawing/PagePicture.h"

namespace GUI {

class GUIScreen : public GUIComponent {
 public:
  static constexpr const char* kFactoryName = "Screen";

  GUIScreen();

  Korvo::ICloneAble* Clone() override;
  // "Image" (empty when absent), then the skinned component's keys.
  bool ParseXML(const Qor::Strings::XMLElement* element, Qor::IEnvironment* environment) override;
  // The page background and frame, then the picture unless the root draws it.
  void DisplayOnPage(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) override;
  // The picture's tiles belong to the renderer that is going; they are made again with
  // the next renderer.
  void DropRendererResources() override;

  const std::string& ImageName() const { return imageName_; }
  void SetImageName(const std::string& name) { imageName_ = name; }

 private:
  // The first top-level component of the root shows its picture as the page background.
  bool IsRootBackground() const;

  std::string imageName_;
  PagePicture picture_;
};

}  // namespace GUI
