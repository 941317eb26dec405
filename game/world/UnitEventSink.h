#pragma once
// The one process-wide receiver of the unit world's game events. The in-game state binds
// it while it lives; with nothing bound the events go nowhere.


#include "base/events/Delegate.h"

struct Unit;

enum UnitEventCode : int {
  // Add value points to the score.
  UnitEventScore = 1,
  // The unit, an enemy missile, was caught by an explosion.
  UnitEventMissileHit = 2,
  // The cannon of index value was destroyed.
  UnitEventCannonLost = 4,
};

class UnitEventSink {
 public:
  using Handler = Qor::Delegate<void(int code, Unit* unit, int value)>;

  static void Bind(const Handler& handler);
  // Unbinds the handler only while it is the one bound, so that a receiver that ends
  // late never takes the binding of the one that followed it.
  static void Unbind(const Handler& handler);
  static bool IsBound();
  // Calls the bound handler; nothing when none is bound.
  static void Raise(int code, Unit* unit, int value);
};
