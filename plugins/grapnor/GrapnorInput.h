#pragma once
// The input plug-in: keyboard and mouse state of the program's thread, read from the
// messages that thread retrieves (a thread-local message hook), and input events for
// the GUI. Key ids are DirectInput scan codes; extended keys are the scan code + 0x80.

#include <cstdint>
#include <string>

#include "base/plugin_border/KInput.h"

namespace Grapnor {

class GrapnorInput : public Qor::Service::ServiceImpl<Korvo::KInput> {
 public:
  static constexpr int KeyCount = 256;

  // KInput
  bool Init(Qor::IEnvironment* environment) override;
  void Exit() override;
  int ReadKey() override;
  bool KeyPressed(int scanCode) override;
  int MapScanCode(int scanCode) override;
  bool KeyDown(int keyId) override;
  bool ShiftDown() override;
  int MouseX() override { return mouseX_; }
  int MouseY() override { return mouseY_; }
  Korvo::InputPoint* MousePosition(Korvo::InputPoint* out) override;
  int MouseButtons() override { return buttons_; }
  const char* KeyName(int keyId) override;

  // IInputUpdate
  void Update(float elapsedSeconds) override;

  // IEventProducer<tInputEvent>
  void AddListener(Qor::IEventListener<Korvo::tInputEvent>* l) override { events_.AddListener(l); }
  void RemoveListener(Qor::IEventListener<Korvo::tInputEvent>* l) override { events_.RemoveListener(l); }
  void RemoveAllListeners() override { events_.RemoveAllListeners(); }
  void PostEvent(const Korvo::tInputEvent& e) override { events_.PostEvent(e); }
  bool SendEvent(const Korvo::tInputEvent& e) override { return events_.SendEvent(e); }
  void ProcessQueues() override { events_.ProcessQueues(); }

  // Feeds one retrieved window message (message, wParam, lParam) into the state.
  void OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::uint32_t time);

  bool IsInitialised() const { return hook_ != nullptr; }

 private:
  void OnKey(int scanCode, bool down, int time);
  void OnMouse(int type, int x, int y, int value, int time);
  int Modifiers() const;
  void ClearState();

  Qor::EventProducer<Korvo::tInputEvent> events_;
  void* hook_ = nullptr;
  bool down_[KeyCount] = {};
  bool pressed_[KeyCount] = {};  // a press not yet reported by KeyPressed
  int lastKey_ = 0;               // a press not yet taken by ReadKey
  int mouseX_ = 0, mouseY_ = 0, buttons_ = 0;
  std::string keyName_;
};

GrapnorInput& Instance();

}  // namespace Grapnor
