#pragma once
// The input plug-in's object as the program calls it. Shared by the program and the
// input plug-in: keep the operations in this order.

#include "base/events/Events.h"
#include "base/plugin_border/InputEvent.h"
#include "base/plugin_border/Service.h"

namespace Korvo {

struct InputPoint {
  int x = 0;
  int y = 0;
};

// Called once per frame, before anything reads input.
class IInputUpdate {
 public:
  virtual ~IInputUpdate() = default;
  virtual void Update(float elapsedSeconds) = 0;
};

// Key codes are DirectInput scan codes; key ids are the plug-in's own numbers. The
// events posted to the listeners (mouse moves with the buttons, keys down and up) are
// delivered in Update.
class KInput : public Qor::IService, public Qor::IEventProducer<tInputEvent>, public IInputUpdate {
 public:
  // False: the plug-in is unloaded. Called again when the console closes.
  virtual bool Init(Qor::IEnvironment* environment) = 0;
  virtual void Exit() = 0;
  // The key of a press not yet taken by this call (for rebinding), 0 when none.
  virtual int ReadKey() = 0;
  // A press of the key not yet reported: each press is reported once.
  virtual bool KeyPressed(int scanCode) = 0;
  virtual int MapScanCode(int scanCode) = 0;
  virtual bool KeyDown(int keyId) = 0;
  virtual bool ShiftDown() = 0;
  virtual int MouseX() = 0;
  virtual int MouseY() = 0;
  virtual InputPoint* MousePosition(InputPoint* out) = 0;
  virtual int MouseButtons() = 0;
  virtual const char* KeyName(int keyId) = 0;
};

}  // namespace Korvo
