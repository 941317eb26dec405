#pragma once
// The game's sprite simulation: units in creation order, moved by elapsed time in ticks
// of 0.02 seconds, spawned from the parameter tables "Unit." + type of the asset project,
// drawn as rotated and scaled sprites, and the three cannon records.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "engine/assets/Animation.h"
#include "game/world/Unit.h"

class KRenderer;

class UnitWorld {
 public:
  static constexpr float TickSeconds = 0.02f;
  // Where enemy missiles land and explode.
  static constexpr std::int32_t GroundLine = 550;
  static constexpr std::int32_t FieldWidth = 800;

  UnitWorld() = default;
  UnitWorld(const UnitWorld&) = delete;
  UnitWorld& operator=(const UnitWorld&) = delete;

  // The table the animated units run over (the application's); none: animations stand.
  void SetAnimationTable(const Korvo::AnimationTable* table) { animations_ = table; }

  // A new unit of the type at the position, appended to the list; the pointer stays
  // valid until the unit is removed. Also while a pass runs: the pass reaches it.
  Unit* SpawnUnit(const std::string& type, std::int32_t x, std::int32_t y, std::int32_t index);
  // Launches one enemy missile at speed pixels per second from above the field towards
  // one of the nine targets on the ground line (random choices through rand).
  Unit* SpawnEnemyMissile(float speed);
  // Advances the world by the elapsed seconds; nothing for elapsed <= 0.
  void Step(float elapsed);
  // The cannons' stocks, then every unit in list order.
  void Render(KRenderer& renderer) const;
  // Removes every unit that is not a city, a cannon or the remains of one.
  void ClearForWave();
  // Dead units that are not removed yet count too.
  bool NoMissilesLeft() const;
  bool NoShotsLeft() const;
  int CountCities() const;
  // An enemy missile reached the ground: every live city and cannon whose rectangle holds
  // its position explodes and leaves its remains; a cannon loses its stock and reports.
  void ImpactAt(const Unit& missile);
  // Gives the unit the animation; the same name again leaves it running.
  void SetUnitAnimation(Unit& unit, const std::string& name) const;

  std::list<Unit>& Units() { return units_; }
  const std::list<Unit>& Units() const { return units_; }
  std::vector<CannonRecord> cannons;

 private:
  void UnitPass(float piece);
  void TickPass();
  void RemoveDead();
  void AdvanceUnit(Unit& unit, float piece) const;
  template <class Match>
  bool AnyUnit(Match match) const;

  std::list<Unit> units_;
  // Time already spent in the current tick, in [0, TickSeconds).
  float accumulator_ = 0.0f;
  const Korvo::AnimationTable* animations_ = nullptr;
};

// Draws one unit centred on its position, turned by its rotation and scaled.
void DrawUnitSprite(const Unit& unit, KRenderer& renderer, const Korvo::AnimationTable* animations);
