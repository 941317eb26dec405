#pragma once
// The widget of the GUI tree: a container with an identity (ID, class name, caption),
// geometry (position, size, client rectangle, edges), style and flag words, a colour
// table, a font, its per-type output handlers, its default handling of component
// events, and loading from and saving to XML. It draws nothing; the skinned component
// adds the skin and the drawing.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/events/Delegate.h"
#include "base/events/Events.h"
#include "engine/states/CloneAble.h"
#include "gui/core/ComponentContainer.h"

class KFont;
namespace Korvo {
struct SectionData;
}
namespace Qor {
class IEnvironment;
namespace Strings {
class XMLElement;
}
}  // namespace Qor

namespace GUI {

// Edge style bits.
enum EdgeStyle : std::uint32_t {
  EdgeSunken = 0x1,
  EdgeThin = 0x2,
  EdgeRaised = 0x4,
  EdgeNoBackground = 0x8,
  EdgeTiledBackground = 0x10,
  EdgeTiledSides = 0x20,
  EdgeNoThinBorder = 0x100,
};

// Indices of the colour table (the theme's order).
enum ColourIndex : int {
  ColourButtonFace = 15,
  ColourButtonShadow = 16,
  ColourButtonHighlight = 20,
  Colour3dDarkShadow = 21,
  Colour3dLight = 22,
  ColourNonClient = 30,
  ColourThinBorder = 31,
};
constexpr int kColourCount = 34;

// Indices of the edge pieces of a skin: top-left, top, top-right, left, right,
// bottom-left, bottom, bottom-right; the sunken pieces follow at 8 to 15.
constexpr int kEdgePieceCount = 8;
constexpr int kSunkenEdgeFirst = 8;

class Component : public ComponentContainer,
                  public Korvo::ICloneAble,
                  public Qor::EventListener<ComponentEvent> {
 public:
  using Handler = Qor::Delegate<void(const OutputEvent*)>;
  using Colours = std::array<std::uint32_t, kColourCount>;

  explicit Component(std::int32_t id = 0);
  Component(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t id);
  explicit Component(const std::string& caption);
  // Reports the deletion when nobody did, leaves every role it holds, then deletes the children.
  ~Component() override;

  Korvo::ICloneAble* Clone() override;

  // Entry rules, the routing to the children, then OnEvent. Controls override OnEvent.
  bool HandleEvent(const ComponentEvent* event) final;
  bool ProcessEvent(const ComponentEvent& event) override { return HandleEvent(&event); }
  using Qor::EventListener<OutputEvent>::ProcessEvent;

  void Add(Component* child) override;
  // Destroys every child at once.
  void RemoveAll() override;

  // Direct children first, then each child's own search; deleted ones are skipped.
  virtual Component* FindChildByID(std::int32_t id);
  bool SendOutputEvent(std::int32_t type, std::intptr_t p1 = 0, std::intptr_t p2 = 0, std::intptr_t p3 = 0,
                       std::intptr_t p4 = 0);
  void PostOutputEvent(std::int32_t type, std::intptr_t p1 = 0, std::intptr_t p2 = 0, std::intptr_t p3 = 0,
                       std::intptr_t p4 = 0);
  const std::string& GetCaption() const { return caption_; }
  // style = add | (style & ~remove); event 264, then a size event with the same size.
  virtual std::uint32_t ModifyStyle(std::uint32_t add, std::uint32_t remove);
  // flags = add | (flags & ~remove); event 265.
  virtual std::uint32_t ModifyFlags(std::uint32_t add, std::uint32_t remove);
  virtual void SetTextAlignment(std::int32_t alignment) { textAlignment_ = alignment; }
  // Adds (grow) or subtracts the edges.
  virtual void AdjustRect(Qor::Point* size, bool grow);
  virtual void RecalcClientRect();
  // Once per frame, and again while drawn.
  virtual void Update(float elapsed) {}
  virtual bool IsInsideClient(Qor::Point point) const;
  bool IsMouseInside() const { return (flags_ & FlagMouseInside) != 0; }
  // In window coordinates.
  virtual bool IsInside(Qor::Point point) const;
  void SetSize(std::int32_t width, std::int32_t height);
  void SetCaption(const std::string& caption);
  // Null is the empty caption.
  void SetCaption(const char* caption);
  // The caption is what the user entered (an edit field's text), not a text to localise.
  virtual bool CaptionIsUserText() const { return false; }
  virtual std::int32_t EdgeWidth(int piece) const;
  virtual std::int32_t EdgeHeight(int piece) const;
  virtual bool ParseXML(const Qor::Strings::XMLElement* element, Qor::IEnvironment* environment);
  virtual void SaveXML(Qor::Strings::XMLElement* element) const;
  virtual void SetFont(KFont* font) { font_ = font; }
  // Skin section index (0 to 16), or null when the component has no skin.
  virtual const Korvo::SectionData* SkinSection(int index) const { return nullptr; }

  // Appends the handler of the type unless the same one is there.
  void AddHandler(std::int32_t type, Handler handler);
  // Takes the handler of the type off; an object that goes before the component must.
  void RemoveHandler(std::int32_t type, Handler handler);
  void SetPosition(std::int32_t x, std::int32_t y);
  void SetEnabled(bool enabled);
  std::uint32_t ModifyEdge(std::uint32_t add, std::uint32_t remove);
  void SetVisible(bool show);
  // In root coordinates.
  void ScreenRect(Qor::Rect* out) const;
  // Sets FlagMoving; false when it was already set.
  bool BeginMove();
  void EndMove() { flags_ &= ~FlagMoving; }
  // Gives c the keyboard focus unless it cannot take it.
  static void Focus(Component* c);
  // a is b, b is an ancestor of a, or b owns a along the owner chain.
  static bool IsWithin(const Component* a, const Component* b);
  static bool HasBlockedAncestor(const Component* c);
  static bool IsEnabledInTree(const Component* c);
  bool IsVisible() const { return (flags_ & (FlagHidden | FlagDeleted)) == 0; }
  // This component and every ancestor are visible.
  bool IsShown() const;
  bool IsHiddenInTree() const { return !IsShown(); }
  // b is this component or one of its ancestors.
  bool HasAncestorOrSelf(const Component* b) const;

  std::int32_t ID() const { return id_; }
  void SetID(std::int32_t id) { id_ = id; }
  std::int32_t HottipID() const { return hottipId_; }
  std::int32_t X() const { return x_; }
  std::int32_t Y() const { return y_; }
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  std::uint32_t Flags() const { return flags_; }
  bool HasFlag(std::uint32_t flag) const { return (flags_ & flag) != 0; }
  std::uint32_t Style() const { return style_; }
  std::uint32_t Edge() const { return edge_; }
  std::int32_t TextAlignment() const { return textAlignment_; }
  std::int32_t DragData() const { return dragData_; }
  void SetDragData(std::int32_t data) { dragData_ = data; }
  std::uint32_t GetColour(int index) const { return colours_[static_cast<std::size_t>(index)]; }
  void SetColour(int index, std::uint32_t colour) { colours_[static_cast<std::size_t>(index)] = colour; }
  KFont* GetFont() const { return font_; }
  Component* ParentComponent() const { return parentComponent_; }
  Component* Owner() const { return owner_; }
  // The component that answers for this one (a drop-down list in the root, say).
  void SetOwner(Component* owner) { owner_ = owner; }
  Qor::Point LastMouse() const { return lastMouse_; }
  void SetLastMouse(Qor::Point point) { lastMouse_ = point; }
  Qor::Point LeftDownPoint() const { return leftDown_; }
  // The client size.
  std::int32_t ClientWidth() const { return ClientRect().right - ClientRect().left; }
  std::int32_t ClientHeight() const { return ClientRect().bottom - ClientRect().top; }

  // Update, then the children, then the queued component events; not for a deleted one.
  void UpdateTree(float elapsed);

 protected:
  // The default handling; controls handle what they need and pass the rest on here.
  virtual bool OnEvent(const ComponentEvent& event);
  // Moves the focus on and releases the capture when this component can no longer
  // take them (hidden or disabled, itself or through an ancestor).
  void LeaveRolesWhenBlocked();

  Colours colours_{};

 private:
  void Init(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t id);
  void CallHandlers(const OutputEvent& event);
  bool SendToSelf(std::int32_t type, std::int32_t x = 0, std::int32_t y = 0, std::intptr_t param = 0,
                  std::int32_t buttons = 0);
  void PostMouseOutput(std::int32_t type, const ComponentEvent& event);
  bool OnMouseMove(const ComponentEvent& event);
  bool OnLeftDown(const ComponentEvent& event);
  bool OnNcMouseMove(const ComponentEvent& event);
  bool StartDrag(const ComponentEvent& event);
  void OnClose();
  void ParseColours(const Qor::Strings::XMLElement& element);

  friend class ComponentContainer;

  std::uint32_t edge_ = 0;
  std::uint32_t style_ = 0;
  std::int32_t dragData_ = 0;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  Qor::Point lastMouse_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::uint32_t flags_ = 0;
  std::string caption_;
  std::int32_t id_ = 0;
  std::int32_t hottipId_ = -1;
  std::int32_t textAlignment_ = 15;
  bool retiring_ = false;  // its deletion is being reported
  Qor::Point leftDown_;
  Component* parentComponent_ = nullptr;
  Component* owner_ = nullptr;
  std::map<std::uint32_t, std::vector<Handler>> handlers_;
  KFont* font_ = nullptr;
};

}  // namespace GUI
