/*
 * Draws captions and single pictures, and fetches the picture that an image shows. An image gets
 * its section from ParseXML or SetImageSection, both of which size the component to it, and
 * DisplayContent then stretches it over whatever the client area is at that time. Both classes
 * clone through one template, which relies on the margins, text scale and factory name they have
 * in common.
 */
#include "gui/components/Label.h"

#include "base/data/XMLElement.h"
#include "base/log/DebugLog.h"
#include "base/services/ServiceNames.h"
#include "engine/assets/KAssetLoader.h"
#include "gui/components/ComponentCopy.h"
#include "gui/core/GUIComponentDisplayer.h"

namespace GUI {

namespace {

constexpr int kColourWindowText = 8;
constexpr std::uint32_t kStyleScaledText = 0x1;

template <class T>
T* CopyLabel(const T& original) {
  auto* copy = new T();
  CopySkinnedState(original, *copy);
  copy->SetMargins(original.MarginLeft(), original.MarginTop(), original.MarginRight(), original.MarginBottom());
  copy->SetTextScale(original.TextScale());
  // The shared constructor names every instance "Label", so a cloned image becomes "Image" only
  // through this call.
  copy->SetClassName(T::kFactoryName);
  return copy;
}

}  // namespace

Korvo::ICloneAble* GUILabel::Clone() { return CopyLabel(*this); }

void GUILabel::DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) {
  if (!displayer || !displayer->GetRenderer()) return;
  displayer->GetRenderer()->SetBlendPreset(BlendPreset::AlphaTested);
  if (!GetFont()) return;
  // The rectangle is relative to the component, as x and y go separately: a 100 by 20 client area
  // with margins of 4, 2, 4, 2 gives (4, 2) to (96, 18).
  const Qor::Rect rect = TextRect();
  const std::string& caption = GetCaption();
  if (Style() & kStyleScaledText) {
    displayer->DrawTextScaled(GetFont(), x, y, caption.c_str(), TextAlignment(), GetColour(kColourWindowText), &rect,
                              TextScale());
  } else {
    displayer->DrawText(GetFont(), x, y, caption.c_str(), TextAlignment(), GetColour(kColourWindowText), &rect);
  }
}

GUIImage::GUIImage() { ModifyEdge(EdgeNoBackground, 0); }

Korvo::ICloneAble* GUIImage::Clone() {
  GUIImage* copy = CopyLabel(*this);
  // Assigned directly, because SetImageSection would resize the copy to the section's drawn size
  // and lose the size just copied.
  copy->section_ = section_;
  return copy;
}

bool GUIImage::ParseXML(const Qor::Strings::XMLElement* element, Qor::IEnvironment* environment) {
  // The base parses first, so a section found below overrides the size it set. A missing loader,
  // name or section leaves the base's result unchanged.
  const bool parsed = GUIComponent::ParseXML(element, environment);
  if (!element || !environment) return parsed;
  auto* loader = dynamic_cast<Korvo::Asset::IAssetLoader*>(environment->GetService(Qor::ServiceName::AssetLoader));
  const std::string name = element->GetAttribute("Image");
  if (!loader || name.empty()) return parsed;
  Korvo::Asset::KAsset* asset = loader->Find(Korvo::Asset::AssetImageSection, name.c_str());
  auto* section = asset ? static_cast<Korvo::SectionData*>(asset->GetData("Section")) : nullptr;
  if (!section) {
    Qor::DebugLogFOnce("GUIImage::ParseXML Section (%s) not found", name.c_str());
    return parsed;
  }
  SetImageSection(*section);
  return parsed;
}

void GUIImage::SetImageSection(const Korvo::SectionData& section) {
  const std::int32_t width = section.DisplayWidth();
  const std::int32_t height = section.DisplayHeight();
  SetSize(width, height);
  // SetSize gives the outer size; this event then asks for the same size as client area, so that
  // an edge takes nothing from the picture.
  ComponentEvent clientSize;
  clientSize.type = EventSetClientSize;
  clientSize.x = width;
  clientSize.y = height;
  HandleEvent(&clientSize);
  section_ = section;
}

void GUIImage::DropRendererResources() {
  GUIComponent::DropRendererResources();
  // The section refers to a texture of the departing renderer. DisplayContent draws no picture
  // until SetImageSection supplies a new one.
  section_ = Korvo::SectionData();
}

void GUIImage::DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) {
  if (!displayer || !displayer->GetRenderer()) return;
  displayer->GetRenderer()->SetBlendPreset(BlendPreset::AlphaBlendTested);
  if (!section_.texture) return;
  const std::uint32_t colour = GetColour(ColourButtonFace);
  // A quarter turn swaps the sides, so a 100 by 40 client area is passed as 40 by 100, together
  // with the section's own flags.
  if (section_.IsQuarterTurn()) {
    displayer->DrawSection(x, y, section_, colour, ClientHeight(), ClientWidth(), section_.flags);
  } else {
    displayer->DrawSection(x, y, section_, colour, ClientWidth(), ClientHeight(), KRenderer::FromSection);
  }
}

}  // namespace GUI
