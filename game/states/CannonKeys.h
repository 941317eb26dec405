#pragma once
// The three cannon keys as the game and the text menu read them, once a frame: which
// went down since the last look (also when the key was let go again before the look)
// and which are held. A key that is down when the keys are taken up (a game starts, a
// game comes back from the options or the bonus count, a menu opens) or that was bound
// since the last look counts only once it was seen up, so that a key held over from the
// screen before neither chooses nor fires.

#include "game/states/PlayField.h"

class IGameHost;
namespace Korvo {
class KInput;
}

class CannonKeys {
 public:
  static constexpr int Count = PlayField::CannonCount;

  // Takes the keys held now as held from before and drops their presses waiting to be
  // reported.
  void TakeUp(IGameHost& host);
  // One look at the keys: what WentDown and Held answer until the next look.
  void Look(IGameHost& host);
  // The cannon's key went down since the look before.
  bool WentDown(int cannon) const { return Valid(cannon) && keys_[cannon].wentDown; }
  // The cannon's key was down at the last look, after it had been seen up.
  bool Held(int cannon) const { return Valid(cannon) && keys_[cannon].down && !keys_[cannon].heldOver; }
  // Held, and the key is still down now (between looks, as the game ticks).
  bool StillHeld(Korvo::KInput& input, int cannon);

 private:
  struct Key {
    // The bound key id as last seen, and the scan code whose presses the input reports
    // for it (0 when no scan code maps to it: then only a look that finds it down sees
    // a press).
    int id = 0;
    int scanCode = 0;
    // Down at the last look.
    bool down = false;
    // Down since before the keys were taken up or the key was bound, not yet seen up.
    bool heldOver = false;
    bool wentDown = false;
  };

  static bool Valid(int cannon) { return cannon >= 0 && cannon < Count; }
  // Takes up one key: held over when down now, its pending press dropped.
  static void TakeUpKey(Korvo::KInput& input, Key& key, int id);

  Key keys_[Count];
};

// The scan code that the input maps to the key id; 0 when none does (or for id 0).
int ScanCodeOfKey(Korvo::KInput& input, int keyId);
