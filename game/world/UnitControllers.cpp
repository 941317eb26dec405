#include "game/world/UnitControllers.h"

#include <cmath>

#include "game/world/GameSound.h"
#include "game/world/UnitEventSink.h"
#include "game/world/UnitWorld.h"

namespace {

using Qor::math::Iterator::AddToChain;
using Qor::math::Iterator::Linear;
using Qor::math::Iterator::SlowingIterator;

// The player's explosion grows to this radius in its first second and shrinks in the next.
constexpr float PeakRadius = 2.5f;

// Every live enemy missile whose placed rectangle comes nearer than reach to the point.
void CatchMissiles(UnitWorld& world, float ex, float ey, float reach) {
  for (Unit& unit : world.Units()) {
    if (unit.dead || unit.type != "Missile") continue;
    const float left = static_cast<float>(unit.x + unit.rect.left);
    const float right = static_cast<float>(unit.x + unit.rect.right);
    const float top = static_cast<float>(unit.y + unit.rect.top);
    const float bottom = static_cast<float>(unit.y + unit.rect.bottom);
    float distance = 0.0f;
    if (left > ex)
      distance = (ex - left) * (ex - left);
    else if (ex > right)
      distance = (ex - right) * (ex - right);
    if (ey < top)
      distance += (ey - top) * (ey - top);
    else if (ey > bottom)
      distance += (ey - bottom) * (ey - bottom);
    if (distance < reach * reach) UnitEventSink::Raise(UnitEventMissileHit, &unit, 0);
  }
}

}  // namespace

std::unique_ptr<UnitController> MakeUnitController(const std::string& type) {
  if (type == "Missile") return std::make_unique<MissileController>();
  if (type == "PlayerMissile") return std::make_unique<PlayerMissileController>();
  if (type == "Explosion") return std::make_unique<ExplosionController>();
  if (type == "HurtingExplosion") return std::make_unique<HurtingExplosionController>();
  return nullptr;
}

void MissileController::Update(UnitWorld& world, Unit& unit, float) {
  if (unit.y < UnitWorld::GroundLine) return;
  world.ImpactAt(unit);
  world.SpawnUnit("Explosion", unit.x, unit.y, 0);
  unit.dead = true;
  PlayGameSound("Missile.Impact");
}

void PlayerMissileController::Launch(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY) {
  startX = fromX;
  startY = fromY;
  targetX = toX;
  targetY = toY;
  const std::int32_t dx = fromX - toX, dy = fromY - toY;
  path = SlowingIterator(0.0f, 1.0f, std::sqrt(static_cast<float>(dx * dx + dy * dy)) / Speed);
  path.Reset();
}

void PlayerMissileController::Update(UnitWorld& world, Unit& unit, float elapsed) {
  path.Advance(elapsed);
  const float along = path.Value();
  unit.x = static_cast<std::int32_t>(static_cast<float>(startX) + along * static_cast<float>(targetX - startX));
  unit.y = static_cast<std::int32_t>(static_cast<float>(startY) + along * static_cast<float>(targetY - startY));
  if (!path.IsDone()) return;
  Unit* explosion = world.SpawnUnit("HurtingExplosion", unit.x, unit.y, 0);
  if (auto* hurting = dynamic_cast<HurtingExplosionController*>(explosion->controller.get())) {
    AddToChain(hurting->chain, new SlowingIterator(0.0f, PeakRadius, 1.0f));
    AddToChain(hurting->chain, new Linear(PeakRadius, 0.0f, 1.0f));
  }
  unit.dead = true;
  PlayGameSoundVariant("Explosion.%1%");
}

void ExplosionController::Update(UnitWorld&, Unit& unit, float elapsed) {
  life -= elapsed;
  if (life <= 0.0f) unit.dead = true;
  unit.scale = life;
}

void HurtingExplosionController::Update(UnitWorld& world, Unit& unit, float elapsed) {
  chain.Advance(elapsed, cursor);
  radius = chain.Value(cursor);
  if (radius <= 0.0f) unit.dead = true;
  CatchMissiles(world, static_cast<float>(unit.x), static_cast<float>(unit.y), ReachPerRadius * radius);
  unit.scale = radius;
}
