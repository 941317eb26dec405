/*
 * Turns the window messages that the initialising thread takes from its queue into key and mouse
 * state and input events. The hook passes each removed message to the one shared instance, whose
 * OnMessage updates the state at once and posts an event; Update processes the event queues later.
 * Polling reads the same state: KeyDown gives the present level, while KeyPressed and ReadKey use
 * up a stored press.
 */
#include "plugins/grapnor/GrapnorInput.h"

#include <windows.h>
#include <windowsx.h>

#include <cstdio>

namespace Grapnor {
namespace {

// Right Ctrl is the extended form of Ctrl, 0x1D + 0x80 = 0x9D; right Shift has a scan code of its
// own.
constexpr int ScanShiftLeft = 0x2A, ScanShiftRight = 0x36, ScanCtrl = 0x1D, ScanCtrlRight = 0x9D;

LRESULT CALLBACK MessageHook(int code, WPARAM wParam, LPARAM lParam) {
  // A message only peeked at passes the hook again when it is removed, and would count twice
  // without the PM_REMOVE test.
  if (code == HC_ACTION && wParam == PM_REMOVE) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    Instance().OnMessage(message->message, message->wParam, message->lParam, message->time);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

int ScanCodeOf(LPARAM lParam) {
  // Bits 16 to 22 hold the scan code and bit 24 marks an extended key: 0x1D with bit 24 set gives
  // 0x9D.
  int scan = static_cast<int>((lParam >> 16) & 0x7F);
  if (lParam & (1 << 24)) scan += 0x80;  // extended key
  return scan;
}

}  // namespace

GrapnorInput& Instance() {
  static GrapnorInput input;
  return input;
}

bool GrapnorInput::Init(Qor::IEnvironment* environment) {
  if (hook_) return true;
  ClearState();
  // Only the thread that calls Init is observed, so it must be the one that runs the message loop.
  hook_ = SetWindowsHookExW(WH_GETMESSAGE, MessageHook, nullptr, GetCurrentThreadId());
  return hook_ != nullptr;
}

void GrapnorInput::Exit() {
  if (hook_) UnhookWindowsHookEx(static_cast<HHOOK>(hook_));
  hook_ = nullptr;
  ClearState();
}

// The mouse position is kept. A key still held afterwards counts as a new press at its next repeat
// message.
void GrapnorInput::ClearState() {
  for (int i = 0; i < KeyCount; ++i) down_[i] = pressed_[i] = false;
  lastKey_ = 0;
  buttons_ = 0;
}

void GrapnorInput::Update(float) { events_.ProcessQueues(); }

// Holds just the latest press; 0 means none, as OnKey rejects scan code 0.
int GrapnorInput::ReadKey() {
  int key = lastKey_;
  lastKey_ = 0;
  return key;
}

bool GrapnorInput::KeyPressed(int scanCode) {
  if (scanCode <= 0 || scanCode >= KeyCount || !pressed_[scanCode]) return false;
  pressed_[scanCode] = false;
  return true;
}

int GrapnorInput::MapScanCode(int scanCode) { return scanCode > 0 && scanCode < KeyCount ? scanCode : 0; }

bool GrapnorInput::KeyDown(int keyId) { return keyId > 0 && keyId < KeyCount && down_[keyId]; }

bool GrapnorInput::ShiftDown() { return down_[ScanShiftLeft] || down_[ScanShiftRight]; }

Korvo::InputPoint* GrapnorInput::MousePosition(Korvo::InputPoint* out) {
  if (out) {
    out->x = mouseX_;
    out->y = mouseY_;
  }
  return out;
}

const char* GrapnorInput::KeyName(int keyId) {
  char name[64] = {};
  // Rebuilds the layout that ScanCodeOf reads: 0x9D becomes 0x1D from bit 16 on, with bit 24 set.
  LONG lParam = static_cast<LONG>((keyId & 0x7F) << 16) | ((keyId & 0x80) ? (1 << 24) : 0);
  if (keyId <= 0 || keyId >= KeyCount || GetKeyNameTextA(lParam, name, sizeof name) <= 0)
    std::snprintf(name, sizeof name, "Key %d", keyId);
  // The returned pointer refers to this member, so the next call of KeyName overwrites the text.
  keyName_ = name;
  return keyName_.c_str();
}

int GrapnorInput::Modifiers() const {
  int bits = 0;
  if (down_[ScanCtrl] || down_[ScanCtrlRight]) bits |= Korvo::InputCtrl;
  if (down_[ScanShiftLeft] || down_[ScanShiftRight]) bits |= Korvo::InputShift;
  return bits;
}

void GrapnorInput::OnKey(int scanCode, bool down, int time) {
  if (scanCode <= 0 || scanCode >= KeyCount) return;
  // Repeat messages of a held key still post events but store no new press.
  if (down && !down_[scanCode]) {
    pressed_[scanCode] = true;
    lastKey_ = scanCode;
  }
  // Set before Modifiers is read, so the event of Shift going down already carries the Shift bit
  // and that of its release does not.
  down_[scanCode] = down;
  Korvo::tInputEvent event;
  event.type = down ? Korvo::InputKeyDown : Korvo::InputKeyUp;
  event.key = static_cast<std::int16_t>(scanCode);
  event.value = Modifiers();
  event.time = time;
  events_.PostEvent(event);
}

void GrapnorInput::OnMouse(int type, int x, int y, int value, int time) {
  Korvo::tInputEvent event;
  event.type = type;
  event.x = static_cast<std::int16_t>(x);
  // Mouse events carry y in the key field.
  event.key = static_cast<std::int16_t>(y);
  event.value = value;
  event.time = time;
  events_.PostEvent(event);
}

void GrapnorInput::OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::uint32_t time) {
  const int when = static_cast<int>(time);
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
      OnKey(ScanCodeOf(lParam), message == WM_KEYDOWN || message == WM_SYSKEYDOWN, when);
      break;
    case WM_CHAR: {
      Korvo::tInputEvent event;
      event.type = Korvo::InputCharacter;
      event.value = static_cast<int>(wParam & 0xFFFF);
      event.time = when;
      events_.PostEvent(event);
      break;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      mouseX_ = GET_X_LPARAM(lParam);
      mouseY_ = GET_Y_LPARAM(lParam);
      buttons_ = static_cast<int>(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON));
      // Button messages are posted as moves too; a change of buttons shows only in value.
      OnMouse(Korvo::InputMouseMoved, mouseX_, mouseY_, buttons_, when);
      break;
    case WM_MOUSEWHEEL:
      // The wheel message gives screen coordinates, unlike the other mouse messages, so the last
      // known position is sent instead.
      OnMouse(GET_WHEEL_DELTA_WPARAM(wParam) < 0 ? Korvo::InputWheelDown : Korvo::InputWheelUp, mouseX_, mouseY_,
              buttons_, when);
      break;
    default:
      break;
  }
}

}  // namespace Grapnor

extern "C" __declspec(dllexport) Korvo::KInput* GetInterface() { return &Grapnor::Instance(); }
