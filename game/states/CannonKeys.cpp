/*
 * Combines two sources for a cannon's key: presses reported by scan code, which catch a tap
 * between two looks, and the down state by key id. TakeUp sets the state that the next Look
 * compares with.
 */
#include "game/states/CannonKeys.h"

#include "base/plugin_border/KInput.h"
#include "game/app/GameHost.h"

namespace {

// Keyboard scan codes run from 1 to 255.
constexpr int LastScanCode = 255;

}  // namespace

int ScanCodeOfKey(Korvo::KInput& input, int keyId) {
  if (keyId == 0) return 0;
  for (int scanCode = 1; scanCode <= LastScanCode; ++scanCode)
    if (input.MapScanCode(scanCode) == keyId) return scanCode;
  return 0;
}

void CannonKeys::TakeUpKey(Korvo::KInput& input, Key& key, int id) {
  key.id = id;
  key.scanCode = ScanCodeOfKey(input, id);
  // Called only to use up the waiting press; the answer is not needed.
  if (key.scanCode != 0) input.KeyPressed(key.scanCode);
  key.down = id != 0 && input.KeyDown(id);
  key.heldOver = key.down;
  key.wentDown = false;
}

void CannonKeys::TakeUp(IGameHost& host) {
  for (int cannon = 0; cannon < Count; ++cannon) TakeUpKey(host.Input(), keys_[cannon], host.GetBinding(cannon));
}

void CannonKeys::Look(IGameHost& host) {
  Korvo::KInput& input = host.Input();
  for (int cannon = 0; cannon < Count; ++cannon) {
    Key& key = keys_[cannon];
    const int id = host.GetBinding(cannon);
    if (id != key.id) TakeUpKey(input, key, id);
    // A press reported after the take-up is a new one: the key was let go in between.
    const bool pressed = key.scanCode != 0 && input.KeyPressed(key.scanCode);
    const bool down = id != 0 && input.KeyDown(id);
    // A key held over stays silent until it is seen up or a new press is reported; that same press
    // then counts in the next line.
    if (key.heldOver) key.heldOver = down && !pressed;
    key.wentDown = !key.heldOver && (pressed || (down && !key.down));
    key.down = down;
  }
}

bool CannonKeys::StillHeld(Korvo::KInput& input, int cannon) {
  if (!Held(cannon)) return false;
  Key& key = keys_[cannon];
  // Stored, so a key let go here and down again by the next Look counts as a new press.
  key.down = input.KeyDown(key.id);
  return key.down;
}
