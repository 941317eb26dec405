/*
 * Gives a screen its background picture: ParseXML keeps only the name, and DisplayOnPage hands
 * that name to the picture object after the component itself is drawn. A screen that is the root's
 * first child skips this step, as the root shows its picture.
 */
#include "gui/components/Screen.h"

#include "base/data/XMLElement.h"
#include "gui/components/ComponentCopy.h"
#include "gui/core/GUIComponentDisplayer.h"

namespace GUI {

GUIScreen::GUIScreen() : GUIComponent(0, 0, 0, 0, 0) {
  SetClassName(kFactoryName);
  ModifyEdge(EdgeNoBackground, 0);
}

Korvo::ICloneAble* GUIScreen::Clone() {
  auto* copy = new GUIScreen();
  CopySkinnedState(*this, *copy);
  // Only the name is copied; the clone's own picture object starts fresh.
  copy->imageName_ = imageName_;
  copy->SetClassName(kFactoryName);
  return copy;
}

bool GUIScreen::ParseXML(const Qor::Strings::XMLElement* element, Qor::IEnvironment* environment) {
  // A null element clears the name as well.
  imageName_ = element ? element->GetAttribute("Image") : std::string();
  return GUIComponent::ParseXML(element, environment);
}

void GUIScreen::DisplayOnPage(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) {
  GUIComponent::DisplayOnPage(displayer, x, y);
  // The parent test must come before IsRootBackground, which dereferences the root once parent and
  // root compare equal, as two nulls would.
  if (!displayer || !displayer->GetRenderer() || imageName_.empty() || !GetParent() || IsRootBackground()) return;
  picture_.Show(displayer->GetRenderer(), imageName_, "GUIScreen::DisplayOnPage", x, y);
}

void GUIScreen::DropRendererResources() {
  GUIComponent::DropRendererResources();
  picture_.Drop();
}

bool GUIScreen::IsRootBackground() const {
  ComponentContainer* root = const_cast<GUIScreen*>(this)->GetRoot();
  return GetParent() == root && !root->Children().empty() && root->Children().front() == this;
}

}  // namespace GUI
