#pragma once
// The skinned component, base of every control: a skin of 17 image sections (eight edge
// pieces, eight sunken edge pieces, the background), custom sections by number that the
// controls draw their parts with, the theme copied from the root when it is built, and
// the drawing entry points that the root calls while it walks the tree.

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "base/plugin_border/SectionData.h"
#include "gui/core/Component.h"

class GUIComponentDisplayer;
class KRenderer;
namespace Korvo::Asset {
class IAssetLoader;
}

namespace GUI {

constexpr int kSkinSectionCount = 17;
constexpr int kBackgroundSection = 16;

// The custom sections that the theme and the component descriptions name.
enum CustomSectionId : std::uint32_t {
  SectionArrowUp = 0,
  SectionArrowDown = 1,
  SectionArrowLeft = 2,
  SectionArrowRight = 3,
  SectionToggleMinus = 4,
  SectionTogglePlus = 5,
  SectionCheckboxUnchecked = 6,
  SectionCheckboxChecked = 7,
  SectionCheckboxCheck = 8,
  SectionSlider = 9,
  SectionButton = 10,
  SectionButtonMouseOver = 11,
  SectionButtonPushed = 12,
  SectionRadioUnchecked = 14,
  SectionRadioChecked = 15,
  SectionButtonDisabled = 16,
  SectionArrowUpMouseOver = 17,
  SectionArrowUpPushed = 18,
  SectionArrowUpDisabled = 19,
  SectionArrowDownMouseOver = 20,
  SectionArrowDownPushed = 21,
  SectionArrowDownDisabled = 22,
  SectionArrowLeftMouseOver = 23,
  SectionArrowLeftPushed = 24,
  SectionArrowLeftDisabled = 25,
  SectionArrowRightMouseOver = 26,
  SectionArrowRightPushed = 27,
  SectionArrowRightDisabled = 28,
  SectionSliderTop = 29,
  SectionSliderVCenter = 30,
  SectionSliderBottom = 31,
  SectionSliderLeft = 32,
  SectionSliderHCenter = 33,
  SectionSliderRight = 34,
};

// p1 of the owner-draw output: where and with what the owner draws.
struct DrawContext {
  Component* component = nullptr;
  std::int32_t x = 0;  // the draw origin: the top-left corner of the client area
  std::int32_t y = 0;
  std::int32_t item = -1;  // -1: the whole component; a row for the row owner draw
  std::int32_t reserved[2] = {0, 0};
  std::int32_t width = 0;  // the client size
  std::int32_t height = 0;
  KRenderer* renderer = nullptr;
};

}  // namespace GUI

class GUIComponent : public GUI::Component {
 public:
  using CustomSections = std::map<std::uint32_t, Korvo::SectionData>;

  // As those of the component; then the root's default font, custom sections, theme
  // colours and default skin sections are copied in.
  explicit GUIComponent(std::int32_t id = 0);
  GUIComponent(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t id);
  explicit GUIComponent(const std::string& caption);
  ~GUIComponent() override;

  static constexpr const char* kFactoryName = "GUI.Component";

  // A copy carrying the factory name.
  Korvo::ICloneAble* Clone() override;
  // The factory's creator.
  static Korvo::ICloneAble* Create();

  // The content: the owner-draw output with a DrawContext when the component is owner
  // drawn, else DisplayContent at the root's draw origin.
  virtual void Display(GUIComponentDisplayer* displayer);
  // What the controls draw inside their client area; nothing here.
  virtual void DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) {}
  // Background and edges at the root's draw origin.
  virtual void DisplayFrame(GUIComponentDisplayer* displayer);
  virtual void DisplayOnPage(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y);
  // Alpha blending on for a colour that is not opaque, off for one that is.
  virtual void SetAlphaState(GUIComponentDisplayer* displayer, std::uint32_t colour);
  // Sets skin section index (0 to 16) here and in every descendant.
  virtual void SetSection(int index, const Korvo::SectionData& section);
  // Stores the custom section and sends event 267 with its id.
  virtual void SetCustomSection(std::uint32_t id, const Korvo::SectionData& section);
  // The background picture that a screen shows behind the tree; none here.
  virtual std::string BackgroundImage() const { return std::string(); }
  // Forgets the font and every section: their textures belonged to a renderer that is
  // going. Controls that keep more of them drop those too.
  virtual void DropRendererResources();
  // Drops what top and every component below it hold of the renderer, parents first.
  static void DropTreeRendererResources(GUI::Component* top);

  void AdjustRect(Qor::Point* size, bool grow) override;
  void RecalcClientRect() override;
  std::int32_t EdgeWidth(int piece) const override;
  std::int32_t EdgeHeight(int piece) const override;
  bool ParseXML(const Qor::Strings::XMLElement* element, Qor::IEnvironment* environment) override;
  const Korvo::SectionData* SkinSection(int index) const override;

  // A copy of the custom section, or a cleared one.
  Korvo::SectionData GetCustomSection(std::uint32_t id) const;
  const CustomSections& GetCustomSections() const { return customSections_; }
  // The section of the image-section asset of that name, or a cleared one (logged).
  static Korvo::SectionData Section(Korvo::Asset::IAssetLoader* loader, const std::string& name);

 private:
  void TakeRootDefaults();
  // The thickness of a bevel drawn for the edge in place of skin pieces; 0 when the
  // skin gives the size of the piece.
  std::int32_t BevelThickness(int piece) const;
  // The width (height) of a skin piece; 0 for an index outside the skin.
  std::int32_t PieceWidth(int index) const;
  std::int32_t PieceHeight(int index) const;
  void DrawBackground(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y);
  void ParseSkin(const Qor::Strings::XMLElement& element, Korvo::Asset::IAssetLoader* loader);

  std::array<Korvo::SectionData, GUI::kSkinSectionCount> sections_{};
  CustomSections customSections_;
};
