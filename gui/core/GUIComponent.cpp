/*
 * Builds, skins and draws the base of the controls. A new component copies the root's font,
 * colours and sections, and its description may then replace them by asset name. The skin sections
 * decide both how the edges look and how far they inset the client rectangle, so code that changes
 * sections or the edge has to end in RecalcClientRect. The root calls DisplayFrame for background
 * and edges and then Display for the content, with its clip and draw origin already set.
 */
#include "gui/core/GUIComponent.h"

#include "base/data/XMLElement.h"
#include "base/log/DebugLog.h"
#include "base/services/ServiceNames.h"
#include "engine/assets/KAsset.h"
#include "engine/assets/KAssetLoader.h"
#include "gui/core/GUIComponentDisplayer.h"

namespace {

// A key's place is its skin section index, which ParseSkin passes straight to SetSection. The edge
// code relies on the order: within each group of eight the first piece is the top-left corner and
// the eighth the bottom-right.
constexpr const char* kSkinKeys[GUI::kSkinSectionCount] = {
    "EdgeTopLeft",          "EdgeTop",          "EdgeTopRight",          "EdgeLeft",
    "EdgeRight",            "EdgeBottomLeft",   "EdgeBottom",            "EdgeBottomRight",
    "SunkenEdgeTopLeft",    "SunkenEdgeTop",    "SunkenEdgeTopRight",    "SunkenEdgeLeft",
    "SunkenEdgeRight",      "SunkenEdgeBottomLeft", "SunkenEdgeBottom",  "SunkenEdgeBottomRight",
    "Background",
};

struct CustomKey {
  const char* key;
  std::uint32_t id;
};

// The custom sections that a component's own description may set, in the order read.
constexpr CustomKey kCustomKeys[] = {
    {"CustomSection.Button", GUI::SectionButton},
    {"CustomSection.ButtonMouseOver", GUI::SectionButtonMouseOver},
    {"CustomSection.ButtonPushed", GUI::SectionButtonPushed},
    {"CustomSection.ButtonDisabled", GUI::SectionButtonDisabled},
    {"CustomSection.ToggleMinus", GUI::SectionToggleMinus},
    {"CustomSection.TogglePlus", GUI::SectionTogglePlus},
    {"CustomSection.ArrowUp", GUI::SectionArrowUp},
    {"CustomSection.ArrowUpMouseOver", GUI::SectionArrowUpMouseOver},
    {"CustomSection.ArrowUpPushed", GUI::SectionArrowUpPushed},
    {"CustomSection.ArrowUpDisabled", GUI::SectionArrowUpDisabled},
    {"CustomSection.ArrowDown", GUI::SectionArrowDown},
    {"CustomSection.ArrowDownMouseOver", GUI::SectionArrowDownMouseOver},
    {"CustomSection.ArrowDownPushed", GUI::SectionArrowDownPushed},
    {"CustomSection.ArrowDownDisabled", GUI::SectionArrowDownDisabled},
    {"CustomSection.CheckboxChecked", GUI::SectionCheckboxChecked},
    {"CustomSection.CheckboxUnchecked", GUI::SectionCheckboxUnchecked},
    {"CustomSection.CheckboxCheck", GUI::SectionCheckboxCheck},
    {"CustomSection.RadioChecked", GUI::SectionRadioChecked},
    {"CustomSection.RadioUnchecked", GUI::SectionRadioUnchecked},
};

// The edge word also carries background options such as EdgeTiledBackground. Masking with this
// keeps a component that has only those from being given edge insets.
constexpr std::uint32_t kEdgeKinds = GUI::EdgeSunken | GUI::EdgeThin | GUI::EdgeRaised;

// The top byte is the alpha: 0xFF102030 is opaque, 0x80102030 is not.
bool IsOpaque(std::uint32_t colour) { return (colour >> 24) == 0xFF; }

}  // namespace

GUIComponent::GUIComponent(std::int32_t id) : GUI::Component(id) { TakeRootDefaults(); }

GUIComponent::GUIComponent(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t id)
    : GUI::Component(x, y, width, height, id) {
  TakeRootDefaults();
}

GUIComponent::GUIComponent(const std::string& caption) : GUI::Component(caption) { TakeRootDefaults(); }

GUIComponent::~GUIComponent() { customSections_.clear(); }

// Shared tail of the constructors. It asks Current() and not GetDisplayer(), so building a
// component never brings a root into being; without a root the defaults are simply not taken.
void GUIComponent::TakeRootDefaults() {
  if (GUIComponentDisplayer* root = GUIComponentDisplayer::Current()) {
    SetFont(root->GetDefaultFont());
    customSections_ = root->DefaultCustomSections();
    colours_ = root->GetColours();
    const std::vector<Korvo::SectionData>& defaults = root->DefaultSections();
    // The root's list may be shorter than the skin or, through SetDefaultSection, longer, so both
    // sizes bound the loop.
    for (std::size_t i = 0; i < defaults.size() && i < sections_.size(); ++i) sections_[i] = defaults[i];
  }
  // Needed even without a root: while the base class was being constructed, a virtual call could
  // not yet reach this class's RecalcClientRect.
  RecalcClientRect();
}

// The constructor first takes the root's defaults, which are then overwritten with this
// component's own look. Children are not copied, and the caller owns the result.
Korvo::ICloneAble* GUIComponent::Clone() {
  auto* copy = new GUIComponent(X(), Y(), Width(), Height(), ID());
  copy->ModifyEdge(Edge(), ~0u);
  copy->ModifyStyle(Style(), ~0u);
  // Without this mask the copy would claim the focus, the mouse or a pending deletion that belongs
  // to the original.
  copy->ModifyFlags(Flags() & ~GUI::kRuntimeFlags, ~0u);
  copy->SetCaption(GetCaption());
  copy->SetFont(GetFont());
  copy->colours_ = colours_;
  copy->sections_ = sections_;
  copy->customSections_ = customSections_;
  // The sections were assigned directly and not through SetSection, so the client rectangle still
  // has to be brought in line with them.
  copy->RecalcClientRect();
  copy->SetClassName(kFactoryName);
  return copy;
}

Korvo::ICloneAble* GUIComponent::Create() {
  auto* component = new GUIComponent();
  component->SetClassName(kFactoryName);
  return component;
}

void GUIComponent::Display(GUIComponentDisplayer* displayer) {
  if (!displayer) return;
  const Qor::Point origin = displayer->DrawOrigin();
  if (!HasFlag(GUI::FlagOwnerDraw)) {
    DisplayContent(displayer, origin.x, origin.y);
    return;
  }
  // The context lives on the stack and travels as a number in p1, so a handler must not keep the
  // pointer beyond this call.
  GUI::DrawContext context;
  context.component = this;
  context.x = origin.x;
  context.y = origin.y;
  context.width = ClientWidth();
  context.height = ClientHeight();
  context.renderer = displayer->GetRenderer();
  SendOutputEvent(GUI::OutputOwnerDraw, reinterpret_cast<std::intptr_t>(&context));
}

void GUIComponent::DisplayFrame(GUIComponentDisplayer* displayer) {
  if (!displayer) return;
  const Qor::Point origin = displayer->DrawOrigin();
  DisplayOnPage(displayer, origin.x, origin.y);
}

void GUIComponent::DisplayOnPage(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) {
  KRenderer* renderer = displayer ? displayer->GetRenderer() : nullptr;
  if (!renderer) return;
  renderer->SetBlendPreset(BlendPreset::AlphaBlendTested);
  if (!(Edge() & GUI::EdgeNoBackground)) DrawBackground(displayer, x, y);
  displayer->DrawEdges(this, Edge(), Qor::Rect{x, y, x + Width(), y + Height()}, true);
}

// Covers the client area only; the strip around it belongs to DrawEdges. A background section with
// a texture is tiled or stretched, and without one the area is filled with the button face colour.
void GUIComponent::DrawBackground(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) {
  const Qor::Rect& client = ClientRect();
  const std::int32_t left = x + client.left;
  const std::int32_t top = y + client.top;
  const std::int32_t width = ClientWidth();
  const std::int32_t height = ClientHeight();
  const std::uint32_t colour = GetColour(GUI::ColourButtonFace);
  const Korvo::SectionData& background = sections_[GUI::kBackgroundSection];
  KRenderer* renderer = displayer->GetRenderer();
  if (background.texture) {
    if (Edge() & GUI::EdgeTiledBackground) {
      displayer->TileSection(left, top, Qor::Rect{0, 0, width, height}, colour, background);
      return;
    }
    // A quarter-turned section takes its two lengths exchanged: a client area of 200 by 50 is
    // passed as 50 by 200.
    const bool quarterTurn = background.IsQuarterTurn();
    displayer->DrawSection(left, top, background, colour, quarterTurn ? height : width, quarterTurn ? width : height);
    return;
  }
  if (IsOpaque(colour)) {
    renderer->SetBlendPreset(BlendPreset::VertexColour);
  } else {
    renderer->SetBlendPreset(BlendPreset::AlphaBlend);
    // Texture stage 0 is emptied so that a texture left bound by an earlier draw takes no part in
    // the translucent fill.
    renderer->SetTexture(0, nullptr);
  }
  displayer->FillRect(left, top, width, height, colour);
}

void GUIComponent::SetAlphaState(GUIComponentDisplayer* displayer, std::uint32_t colour) {
  KRenderer* renderer = displayer ? displayer->GetRenderer() : nullptr;
  if (!renderer) return;
  const int off = static_cast<int>(RenderStateValue::StateOff);
  const int on = static_cast<int>(RenderStateValue::StateOn);
  if (IsOpaque(colour)) {
    renderer->SetState(RenderStateType::AlphaBlend, off, 0);
    return;
  }
  // The usual mix of source times alpha plus destination times one minus alpha; at alpha 0x80 both
  // count about half. The factors are left alone for an opaque colour, since blending is then off.
  renderer->SetState(RenderStateType::AlphaBlend, on, 0);
  renderer->SetState(RenderStateType::SourceBlend, static_cast<int>(RenderStateValue::BlendSourceAlpha), 0);
  renderer->SetState(RenderStateType::DestBlend, static_cast<int>(RenderStateValue::BlendInvSourceAlpha), 0);
}

// An index outside the skin is ignored. The section is stored here first and then handed down
// through the skinned children, each of which works out its own client rectangle, as a new corner
// piece can change the insets.
void GUIComponent::SetSection(int index, const Korvo::SectionData& section) {
  if (index < 0 || index >= GUI::kSkinSectionCount) return;
  sections_[static_cast<std::size_t>(index)] = section;
  for (GUI::Component* child : Children())
    if (auto* skinned = dynamic_cast<GUIComponent*>(child)) skinned->SetSection(index, section);
  RecalcClientRect();
}

void GUIComponent::SetCustomSection(std::uint32_t id, const Korvo::SectionData& section) {
  // Stored before the event goes out, so that a handler asking GetCustomSection for the id already
  // gets the new section. Unlike SetSection, this does not reach the children.
  customSections_[id] = section;
  GUI::ComponentEvent event;
  event.type = GUI::EventCustomSectionSet;
  event.param = static_cast<std::intptr_t>(id);
  HandleEvent(&event);
}

void GUIComponent::DropRendererResources() {
  SetFont(nullptr);
  sections_.fill(Korvo::SectionData());
  customSections_.clear();
  // With the pieces cleared their widths are 0, so the insets fall back to the bevel: a sunken,
  // not thin edge with corners of 6 pixels returns to 2.
  RecalcClientRect();
}

void GUIComponent::DropTreeRendererResources(GUI::Component* top) {
  if (!top) return;
  if (auto* skinned = dynamic_cast<GUIComponent*>(top)) skinned->DropRendererResources();
  // The children are visited even when top itself is not a skinned component, so skinned ones
  // below a plain one are reached too.
  for (GUI::Component* child : top->Children()) DropTreeRendererResources(child);
}

std::int32_t GUIComponent::PieceWidth(int index) const {
  return index >= 0 && index < GUI::kSkinSectionCount ? sections_[static_cast<std::size_t>(index)].width : 0;
}

std::int32_t GUIComponent::PieceHeight(int index) const {
  return index >= 0 && index < GUI::kSkinSectionCount ? sections_[static_cast<std::size_t>(index)].height : 0;
}

std::int32_t GUIComponent::BevelThickness(int piece) const {
  // No bevel without an edge kind, with a skinned first piece, or for the background. The callers
  // take 0 as the sign to use the size of the skin piece instead.
  if ((Edge() & kEdgeKinds) == 0 || sections_[0].width != 0 || piece == GUI::kBackgroundSection) return 0;
  return (Edge() & GUI::EdgeThin) ? 1 : 2;
}

std::int32_t GUIComponent::EdgeWidth(int piece) const {
  const std::int32_t bevel = BevelThickness(piece);
  return bevel != 0 ? bevel : PieceWidth(piece);
}

std::int32_t GUIComponent::EdgeHeight(int piece) const {
  const std::int32_t bevel = BevelThickness(piece);
  return bevel != 0 ? bevel : PieceHeight(piece);
}

// Converts between client size and outer size: grow adds the room of both edges, otherwise it is
// taken off. With corner pieces 6 and 8 wide, a client width of 100 grows to 114. Without a skin,
// a thin edge adds 2 in each direction and other kinds add 4.
void GUIComponent::AdjustRect(Qor::Point* size, bool grow) {
  if (!size || (Edge() & kEdgeKinds) == 0) return;
  std::int32_t dw = (Edge() & GUI::EdgeThin) ? 2 : 4;
  std::int32_t dh = dw;
  if (sections_[0].width != 0) {
    dw = sections_[0].width + sections_[7].width;
    dh = sections_[0].height + sections_[7].height;
  }
  const std::int32_t sign = grow ? 1 : -1;
  size->x += sign * dw;
  size->y += sign * dh;
}

void GUIComponent::RecalcClientRect() {
  const std::int32_t w = Width();
  const std::int32_t h = Height();
  const std::uint32_t edge = Edge() & kEdgeKinds;
  if (edge == 0) {
    SetClientRect(Qor::Rect{0, 0, w, h});
    return;
  }
  // The corner pieces of the edge in use give the insets.
  int first = -1;
  // A corner width of 0 means that the skin has no such edge; first then stays -1 and the bevel
  // thickness below gives the insets.
  if ((edge & GUI::EdgeSunken) && sections_[GUI::kSunkenEdgeFirst].width != 0) {
    first = GUI::kSunkenEdgeFirst;
  } else if (!(edge & GUI::EdgeSunken) && sections_[0].width != 0) {
    first = 0;
  }
  if (first >= 0) {
    const Korvo::SectionData& topLeft = sections_[static_cast<std::size_t>(first)];
    // The bottom-right corner is the last of the eight pieces, hence 7 past the first. With
    // corners of 6 by 5 and 8 by 7, a component of 100 by 40 gets the client rectangle 6, 5, 92,
    // 33.
    const Korvo::SectionData& bottomRight = sections_[static_cast<std::size_t>(first + 7)];
    SetClientRect(Qor::Rect{topLeft.width, topLeft.height, w - bottomRight.width, h - bottomRight.height});
    return;
  }
  const std::int32_t t = (edge & GUI::EdgeThin) ? 1 : 2;
  SetClientRect(Qor::Rect{t, t, w - t, h - t});
}

// The pointer leads into the component's own array: it lasts as long as the component, and its
// content changes with SetSection and DropRendererResources.
const Korvo::SectionData* GUIComponent::SkinSection(int index) const {
  if (index < 0 || index >= GUI::kSkinSectionCount) return nullptr;
  return &sections_[static_cast<std::size_t>(index)];
}

Korvo::SectionData GUIComponent::GetCustomSection(std::uint32_t id) const {
  auto found = customSections_.find(id);
  return found == customSections_.end() ? Korvo::SectionData() : found->second;
}

Korvo::SectionData GUIComponent::Section(Korvo::Asset::IAssetLoader* loader, const std::string& name) {
  Korvo::Asset::KAsset* asset = loader ? loader->Find(Korvo::Asset::AssetImageSection, name.c_str()) : nullptr;
  const auto* section = asset ? static_cast<const Korvo::SectionData*>(asset->GetData("Section")) : nullptr;
  if (section) return *section;
  Qor::DebugLogFOnce("GUIComponent::Section Section (%s) not found", name.c_str());
  return Korvo::SectionData();
}

bool GUIComponent::ParseXML(const Qor::Strings::XMLElement* element, Qor::IEnvironment* environment) {
  // Geometry and edge come first, because the skin read below derives the client rectangle from
  // them. Without an environment or a loader the component keeps the look it was built with, and
  // the result is still that of the base.
  const bool parsed = GUI::Component::ParseXML(element, environment);
  if (!element || !environment) return parsed;
  auto* loader =
      dynamic_cast<Korvo::Asset::IAssetLoader*>(environment->GetService(Qor::ServiceName::AssetLoader));
  if (!loader) return parsed;
  if (element->HasAttribute("Font")) {
    const std::string name = element->GetAttribute("Font");
    Korvo::Asset::KAsset* asset = loader->Find(Korvo::Asset::AssetFont, name.c_str());
    void* font = asset ? asset->GetData("Font") : nullptr;
    if (font) {
      SetFont(static_cast<KFont*>(font));
    } else {
      // A font that is not found leaves the present one in place, normally the root's default.
      Qor::DebugLogFOnce("GUIComponent::ParseXML Font (%s) not found", name.c_str());
    }
  }
  ParseSkin(*element, loader);
  return parsed;
}

// Only attributes that are present change anything. One that names an unknown image does take
// effect, though: Section returns a cleared section, and that replaces the inherited one.
void GUIComponent::ParseSkin(const Qor::Strings::XMLElement& element, Korvo::Asset::IAssetLoader* loader) {
  for (int i = 0; i < GUI::kSkinSectionCount; ++i)
    if (element.HasAttribute(kSkinKeys[i])) SetSection(i, Section(loader, element.GetAttribute(kSkinKeys[i])));
  for (const CustomKey& custom : kCustomKeys)
    if (element.HasAttribute(custom.key)) SetCustomSection(custom.id, Section(loader, element.GetAttribute(custom.key)));
}
