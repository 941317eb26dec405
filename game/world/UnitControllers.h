#pragma once
// The behaviours of units, made by the unit world by the unit's type: the enemy missile
// that explodes on the ground line, the player's missile that flies to the aimed point,
// the plain explosion that shrinks away, and the player's explosion that grows and
// shrinks and catches the enemy missiles within its reach.

#include <cstdint>
#include <memory>
#include <string>

#include "base/math/MathIterator.h"

class UnitWorld;
struct Unit;

class UnitController {
 public:
  virtual ~UnitController() = default;
  // Every time piece of the world's unit pass.
  virtual void Update(UnitWorld&, Unit&, float /*elapsed*/) {}
  // Every 0.02-second tick of the world's tick pass.
  virtual void Tick(UnitWorld&, Unit&) {}
};

// The controller for units of that type; null for the inert kinds.
std::unique_ptr<UnitController> MakeUnitController(const std::string& type);

class MissileController : public UnitController {
 public:
  void Update(UnitWorld& world, Unit& unit, float elapsed) override;
};

class PlayerMissileController : public UnitController {
 public:
  // Average speed in pixels per second.
  static constexpr float Speed = 200.0f;

  // Flies from (fromX, fromY) to (toX, toY) at the average speed.
  void Launch(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY);
  void Update(UnitWorld& world, Unit& unit, float elapsed) override;

  std::int32_t startX = 0;
  std::int32_t startY = 0;
  std::int32_t targetX = 0;
  std::int32_t targetY = 0;
  // From 0 to 1 along the way, fast at first and slowing towards the target.
  Qor::math::Iterator::SlowingIterator path{0.0f, 1.0f, 1.0f};
};

class ExplosionController : public UnitController {
 public:
  void Update(UnitWorld& world, Unit& unit, float elapsed) override;

  // Seconds left; also the sprite's scale.
  float life = 1.1f;
};

class HurtingExplosionController : public UnitController {
 public:
  // Pixels of reach per unit of radius.
  static constexpr float ReachPerRadius = 19.5f;

  void Update(UnitWorld& world, Unit& unit, float elapsed) override;

  float radius = 0.0f;
  Qor::math::Iterator::Chain chain;
  Qor::math::Iterator::Chain::Cursor cursor;
};
