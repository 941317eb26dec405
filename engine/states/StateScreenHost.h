#pragma once
// What the game-state manager needs from the GUI root (the service "GUI") to give each
// state its owner-drawn "Screen" component. The GUI root implements it.

#include "base/events/Delegate.h"

namespace GUI {
class Component;
}  // namespace GUI

namespace Korvo {

template <class Renderer>
class IStateScreenHost {
 public:
  // Has the state of the screen render with the renderer of the drawing.
  using RenderCall = Qor::Delegate<void(Renderer*, GUI::Component*)>;

  virtual ~IStateScreenHost() = default;
  // A new component of the registered GUI class "Screen"; null when there is none.
  virtual GUI::Component* CreateScreen() = 0;
  // Sizes the screen to the render frame's client area in virtual coordinates; nothing
  // without a render frame.
  virtual void FitToFrame(GUI::Component* screen) = 0;
  // Adds the screen as a top-level component.
  virtual void Add(GUI::Component* screen) = 0;
  // Removes the screen from the top level and deletes it at once.
  virtual void RemoveAndDestroy(GUI::Component* screen) = 0;
  // Deletes the screen once no event is being delivered.
  virtual void Delete(GUI::Component* screen) = 0;
  // Marks the screen owner-drawn and has its owner-draw event call render with the
  // renderer of the drawing and the screen.
  virtual void MakeOwnerDrawn(GUI::Component* screen, RenderCall render) = 0;
  // Gives the GUI focus to the screen's focused child, if it has one.
  virtual void FocusChildOf(GUI::Component* screen) = 0;
};

}  // namespace Korvo
