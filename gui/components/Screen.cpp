#include "gui/components/Screen.h"

#include "base/data/XMLElement.h"
#include "base/log/DebugLog.h"
#include "base/plugin_border/KTexture.h"
#include "base/services/ServiceNames.h"
#include "engine/assets/KAssetLoader.h"
#include "gui/components/ComponentCopy.h"
#include "gui/core/GUIComponentDisplayer.h"

namespace GUI {

namespace {

// The application's frame events, which tell the tiler when the renderer goes.
Korvo::KHugeTexture::Producer* FrameEvents() {
  return dynamic_cast<Korvo::KHugeTexture::Producer*>(Qor::GetEnvironment()->GetService(Qor::ServiceName::Application));
}

}  // namespace

GUIScreen::GUIScreen() : GUIComponent(0, 0, 0, 0, 0) {
  SetClassName(kFactoryName);
  ModifyEdge(EdgeNoBackground, 0);
}

Korvo::ICloneAble* GUIScreen::Clone() {
  auto* copy = new GUIScreen();
  CopySkinnedState(*this, *copy);
  copy->imageName_ = imageName_;
  copy->SetClassName(kFactoryName);
  return copy;
}

bool GUIScreen::ParseXML(const Qor::Strings::XMLElement* element, Qor::IEnvironment* environment) {
  imageName_ = element ? element->GetAttribute("Image") : std::string();
  return GUIComponent::ParseXML(element, environment);
}

void GUIScreen::DisplayOnPage(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) {
  GUIComponent::DisplayOnPage(displayer, x, y);
  if (!displayer || !displayer->GetRenderer() || imageName_.empty() || !GetParent() || IsRootBackground()) return;
  if (picture_.Tiles().empty()) LoadPicture(displayer);
  picture_.Draw(displayer->GetRenderer(), x, y);
}

void GUIScreen::DropRendererResources() {
  GUIComponent::DropRendererResources();
  // Gives the tiles back and forgets the file, so that the next draw loads it again.
  picture_ = Korvo::KHugeTexture();
}

bool GUIScreen::IsRootBackground() const {
  ComponentContainer* root = const_cast<GUIScreen*>(this)->GetRoot();
  return GetParent() == root && !root->Children().empty() && root->Children().front() == this;
}

void GUIScreen::LoadPicture(GUIComponentDisplayer* displayer) {
  auto* loader =
      dynamic_cast<Korvo::Asset::IAssetLoader*>(Qor::GetEnvironment()->GetService(Qor::ServiceName::AssetLoader));
  if (!loader) return;
  Korvo::Asset::KAsset* asset = loader->Find(Korvo::Asset::AssetImage, imageName_.c_str());
  if (!asset) {
    Qor::DebugLogF("GUIScreen::DisplayOnPage Image (%s) not found", imageName_.c_str());
    return;
  }
  auto* texture = static_cast<KTexture*>(asset->GetData("Texture"));
  const std::string file = texture ? texture->FileName() : "";
  if (!picture_.Renderer()) picture_.SetRenderer(displayer->GetRenderer(), FrameEvents());
  if (file == picture_.FileName()) return;
  picture_.ReleaseTiles();
  picture_.LoadFile(file.c_str());
}

}  // namespace GUI
