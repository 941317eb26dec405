#pragma once
// The root of the GUI tree and the service "GUI": the container of the top-level
// components (each game state's screen among them), the bridge from the input plug-in's
// events to component events with keyboard focus, Tab and arrow-key moves, the owner of
// the theme colours, default font and default skin that new components copy, the clip
// and draw-origin stacks with which every component is drawn (applied as the renderer's
// viewport), the class factory of the components, and the drawing operations.

#include <cstdint>
#include <map>
#include <vector>

#include "base/events/Events.h"
#include "base/math/Rect.h"
#include "base/plugin_border/InputEvent.h"
#include "base/plugin_border/KRenderer.h"
#include "base/plugin_border/SectionData.h"
#include "base/plugin_border/Service.h"
#include "engine/app/GUIRoot.h"
#include "engine/states/CloneFactory.h"
#include "engine/states/StateScreenHost.h"
#include "gui/core/ComponentContainer.h"
#include "gui/drawing/PagePicture.h"
#include "gui/drawing/Painter.h"

class GUIComponent;
namespace Korvo {
class KInput;
}
namespace Qor {
struct tRenderFrameEvent;
}

class GUIComponentDisplayer : public GUI::ComponentContainer,
                              public Qor::EventListener<Korvo::tInputEvent>,
                              public Qor::Service::Service,
                              public Korvo::CCloneFactory,
                              public GUI::Painter,
                              public Korvo::IStateScreenHost<KRenderer>,
                              public Korvo::IGUIRoot {
 public:
  using Colours = GUI::Component::Colours;
  using CustomSections = std::map<std::uint32_t, Korvo::SectionData>;

  // Registers itself as the service "GUI" and becomes the current root until it goes.
  GUIComponentDisplayer();
  // Leaves the registry and its input and frame producers, drops its listeners, then
  // deletes the remaining components.
  ~GUIComponentDisplayer() override;

  // The root that new components copy their defaults from, or null.
  static GUIComponentDisplayer* Current();

  // The clip in GUI units, cut to the back buffer; applied as the renderer's viewport
  // unless it has no area, which suppresses drawing.
  virtual void SetClipRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  virtual void SetDrawOrigin(std::int32_t x, std::int32_t y) { origin_ = Qor::Point{x, y}; }
  virtual void PushCurrentClip();
  virtual void PushClip(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                        std::int32_t originX, std::int32_t originY);
  virtual void PopClip();
  // The last pushed clip and origin; the outputs stay as they are when nothing is pushed.
  virtual void GetClip(std::int32_t* x, std::int32_t* y, std::int32_t* width, std::int32_t* height,
                       std::int32_t* originX, std::int32_t* originY) const;
  virtual void CloseComponentByID(std::int32_t id);
  // Disables and hides the component, moves the focus out of it and deletes it.
  virtual void CloseComponent(GUI::Component* component);
  virtual void DisplayComponent(GUIComponent* component);
  virtual void DisplayChildClipped(GUIComponent* child, std::int32_t originX, std::int32_t originY,
                                   std::int32_t clipX, std::int32_t clipY, std::int32_t clipWidth,
                                   std::int32_t clipHeight);
  virtual void DisplayChildren(GUIComponent* component);
  virtual void FlushDeleted() { DestroyDeleted(); }
  // The whole tree over the whole back buffer; the engine draws through DisplayTopLevel.
  virtual void Display();

  // Input and key routing: Tab and arrow keys move the focus.
  bool HandleEvent(const GUI::ComponentEvent* event) override;
  // Every queued input event is handled in the same pass.
  void ProcessQueue() override;
  bool ProcessEvent(const Korvo::tInputEvent& event) override;
  using GUI::ComponentContainer::ProcessEvent;
  using GUI::ComponentContainer::QueueEvent;

  // Service
  bool OnServiceMessage(const char* text, Qor::IService* sender) override;
  void OnServiceAdded(const char* name, Qor::IService* service) override;
  void OnServiceRemoved(const char* name, Qor::IService* service) override;
  void OnServiceInit() override;
  void OnServiceExit() override;

  // IGUIRoot: what the engine's frame does with the root.
  void Update(float elapsed) override;
  void SetRenderer(KRenderer* renderer) override { GUI::Painter::SetRenderer(renderer); }
  void Resize(std::int32_t width, std::int32_t height) override;
  // The first top-level component's picture when it is a screen that names one.
  void DisplayBackground() override;
  void ReleaseBackground(KRenderer* loaded) override { background_.Release(loaded); }
  void DisplayTopLevel(GUI::Component* component) override;
  void DisplayOtherTopLevel(const std::vector<GUI::Component*>& drawn, const Viewport& restore) override;
  void DeleteTopLevel() override { DeleteChildren(false); }
  void SetDefaultFont(KFont* font) override { defaultFont_ = font; }
  void SetDefaultSection(int index, const Korvo::SectionData& section) override;
  void DropRendererResources() override;
  Qor::IEventProducer<GUI::OutputEvent>* OutputProducer() override { return this; }

  // IStateScreenHost: the screens of the game states.
  GUI::Component* CreateScreen() override;
  void FitToFrame(GUI::Component* screen) override;
  void Add(GUI::Component* component) override;
  void RemoveAndDestroy(GUI::Component* screen) override;
  void Delete(GUI::Component* component) override;
  void MakeOwnerDrawn(GUI::Component* screen, RenderCall render) override;
  void FocusChildOf(GUI::Component* screen) override;

  // The first top-level component with the id that is not deleted, else the first match
  // inside the top-level components in order.
  GUI::Component* FindByID(std::int32_t id);
  // The component of the arrow key's direction nearest to from, or from.
  GUI::Component* MoveFocusByArrow(GUI::ComponentContainer* container, GUI::Component* from, std::uint16_t key);

  Qor::Point ScreenToVirtual(Qor::Point point) const { return Units().ScreenToVirtual(point); }
  Qor::Point VirtualToScreen(Qor::Point point) const { return Units().VirtualToScreen(point); }
  void SetScreenSize(std::int32_t width, std::int32_t height);
  // Both sizes together: the conversions divide by each.
  void SetVirtualSize(std::int32_t width, std::int32_t height);

  KFont* GetDefaultFont() const { return defaultFont_; }
  const GUI::PagePicture& Background() const { return background_; }
  Colours& GetColours() { return ThemeColours(); }
  const std::vector<Korvo::SectionData>& DefaultSections() const { return defaultSections_; }
  CustomSections& DefaultCustomSections() { return defaultCustomSections_; }
  Qor::Point DrawOrigin() const { return origin_; }
  const Qor::Rect& CurrentClip() const { return clip_; }
  bool IsClipEmpty() const { return clipEmpty_; }
  float Elapsed() const { return elapsed_; }
  Korvo::KInput* InputService() const { return input_; }
  std::size_t ClipDepth() const { return clipStack_.size(); }

 private:
  // Routes the button changes of a mouse move as their own events first.
  void RouteButtonChanges(const GUI::ComponentEvent& move);
  // Tab and arrow keys, and key routing to the focus; true when the event ends here.
  bool HandleKey(const GUI::ComponentEvent& event, bool& handled);
  void Attach(const char* name, Qor::IService* service);
  void Detach(const char* name, Qor::IService* service);
  void OnFrameResized(const Qor::tRenderFrameEvent& event);
  void DisplayClipped(GUIComponent* component, std::int32_t originX, std::int32_t originY);
  Qor::Delegate<void(const Qor::tRenderFrameEvent&)> FrameHandler();
  void OnOwnerDraw(const GUI::OutputEvent* event);
  void OnScreenDeleting(const GUI::OutputEvent* event);

  // The root that was current before this one.
  GUIComponentDisplayer* previous_;
  std::vector<Qor::Rect> clipStack_;
  std::vector<Qor::Point> originStack_;
  float elapsed_ = 0.0f;
  KFont* defaultFont_ = nullptr;
  Korvo::KInput* input_ = nullptr;
  Qor::IService* frame_ = nullptr;
  bool clipEmpty_ = false;
  Qor::Rect clip_;
  std::vector<Korvo::SectionData> defaultSections_;
  CustomSections defaultCustomSections_;
  Qor::Point origin_;
  std::int32_t lastButtons_ = 0;
  // The picture of the first top-level screen.
  GUI::PagePicture background_;
  // The render call of each owner-drawn screen.
  std::map<const GUI::Component*, RenderCall> screenRenders_;
};

// The one root, built on first use.
GUIComponentDisplayer& GetDisplayer();
