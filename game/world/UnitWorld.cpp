#include "game/world/UnitWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/plugin_border/KRenderer.h"
#include "base/text/NumberText.h"
#include "engine/assets/AssetBuilder.h"
#include "engine/assets/FrameAssets.h"
#include "game/world/UnitControllers.h"
#include "game/world/UnitEventSink.h"

namespace {

constexpr double DegreesToRadians = 0.017453292519444445;
constexpr KRenderer::Colour White = 0xFFFFFFFF;
// Where enemy missiles aim, along the ground line: the cannons, then the cities.
constexpr std::int32_t EnemyTargets[] = {75, 400, 725, 156, 237, 318, 481, 562, 643};

std::int32_t Parameter(const std::string& table, const char* key) {
  return static_cast<std::int32_t>(Qor::StringToNumber(Korvo::Asset::AssetBuilder::ParameterList(table, key)));
}

bool IsGroundTarget(const Unit& unit) { return unit.type == "City" || unit.type == "Cannon"; }

bool StaysForNextWave(const Unit& unit) {
  return IsGroundTarget(unit) || unit.type == "City.Destroyed" || unit.type == "Cannon.Destroyed";
}

// Whole pixels of the remainder go into the position until the remainder lies in [0, 1).
void CarryPixels(std::int32_t& position, float& remainder) {
  while (remainder < 0.0f) {
    --position;
    remainder += 1.0f;
  }
  while (remainder >= 1.0f) {
    ++position;
    remainder -= 1.0f;
  }
}

bool Contains(const Unit& target, std::int32_t x, std::int32_t y) {
  return target.x + target.rect.left <= x && x < target.x + target.rect.right && target.y + target.rect.top <= y &&
         y < target.y + target.rect.bottom;
}

}  // namespace

Unit* UnitWorld::SpawnUnit(const std::string& type, std::int32_t x, std::int32_t y, std::int32_t index) {
  Unit& unit = units_.emplace_back();
  const std::string table = "Unit." + type;
  const std::int32_t left = Parameter(table, "X");
  const std::int32_t top = Parameter(table, "Y");
  unit.index = index;
  unit.type = type;
  unit.rect = {left, top, left + Parameter(table, "W"), top + Parameter(table, "H")};
  unit.life = Parameter(table, "LifeTime");
  std::string image = Korvo::Asset::AssetBuilder::ParameterList(table, "Image");
  if (!image.empty()) {
    unit.animation.clear();
    unit.image = std::move(image);
  } else {
    SetUnitAnimation(unit, Korvo::Asset::AssetBuilder::ParameterList(table, "Animation"));
  }
  unit.x = x;
  unit.y = y;
  unit.controller = MakeUnitController(type);
  return &unit;
}

Unit* UnitWorld::SpawnEnemyMissile(float speed) {
  float vx = 0.0f, vy = 0.0f, angle = 0.0f;
  std::int32_t startX = -1, startY = 0;
  while (startX < 0 || startX >= FieldWidth) {
    const std::int32_t targetX = EnemyTargets[std::rand() % 9];
    angle = static_cast<float>(std::rand() % 136 + 180) + 22.5f;
    const double length = (std::rand() % 20) * 10.0 + 800.0;
    const double radians = angle * DegreesToRadians;
    vx = static_cast<float>(length * std::cos(radians));
    vy = static_cast<float>(length * std::sin(radians));
    startX = static_cast<std::int32_t>(static_cast<float>(targetX) - vx);
    startY = static_cast<std::int32_t>(vy + static_cast<float>(GroundLine));
  }
  Unit* missile = SpawnUnit("Missile", startX, startY, 0);
  missile->rotation = angle - 90.0f;
  const float length = std::sqrt(vx * vx + vy * vy);
  missile->vx = vx / length * speed;
  missile->vy = -vy / length * speed;
  return missile;
}

void UnitWorld::SetUnitAnimation(Unit& unit, const std::string& name) const {
  unit.image.clear();
  if (name == unit.animation) return;
  unit.animation = name;
  unit.animationPosition = Korvo::FrameAssets::AnimationPos(name.c_str());
}

void UnitWorld::Step(float elapsed) {
  while (elapsed > 0.0f) {
    if (accumulator_ + elapsed < TickSeconds) {
      accumulator_ += elapsed;
      UnitPass(elapsed);
      return;
    }
    const float piece = TickSeconds - accumulator_;
    accumulator_ = 0.0f;
    elapsed -= piece;
    UnitPass(piece);
    TickPass();
  }
}

void UnitWorld::UnitPass(float piece) {
  // The successor is read only after a unit was handled, so units spawned meanwhile
  // are reached in this same pass.
  for (auto it = units_.begin(); it != units_.end();) {
    if (it->dead) {
      it = units_.erase(it);
      continue;
    }
    AdvanceUnit(*it, piece);
    if (it->controller) it->controller->Update(*this, *it, piece);
    ++it;
  }
}

void UnitWorld::TickPass() {
  for (auto it = units_.begin(); it != units_.end();) {
    if (it->dead) {
      it = units_.erase(it);
      continue;
    }
    if (it->life > 0 && --it->life == 0) it->dead = true;
    if (it->controller) it->controller->Tick(*this, *it);
    ++it;
  }
  RemoveDead();
}

void UnitWorld::RemoveDead() {
  units_.remove_if([](const Unit& unit) { return unit.dead; });
}

void UnitWorld::AdvanceUnit(Unit& unit, float piece) const {
  if (!unit.animation.empty() && animations_ != nullptr)
    Korvo::AdvanceAnimation(*animations_, piece * 1000.0f, unit.animationPosition);
  unit.fx += unit.vx * piece;
  unit.fy += unit.vy * piece;
  CarryPixels(unit.x, unit.fx);
  CarryPixels(unit.y, unit.fy);
}

void UnitWorld::ClearForWave() {
  units_.remove_if([](const Unit& unit) { return !StaysForNextWave(unit); });
}

template <class Match>
bool UnitWorld::AnyUnit(Match match) const {
  for (const Unit& unit : units_)
    if (match(unit)) return true;
  return false;
}

bool UnitWorld::NoMissilesLeft() const {
  return !AnyUnit([](const Unit& unit) { return unit.type == "Missile"; });
}

bool UnitWorld::NoShotsLeft() const {
  return !AnyUnit([](const Unit& unit) {
    return unit.type == "Explosion" || unit.type == "HurtingExplosion" || unit.type == "PlayerMissile";
  });
}

int UnitWorld::CountCities() const {
  int count = 0;
  for (const Unit& unit : units_)
    if (unit.type == "City") ++count;
  return count;
}

void UnitWorld::ImpactAt(const Unit& missile) {
  // Units spawned here are neither cities nor cannons, so the walk may reach them safely.
  for (Unit& target : units_) {
    if (target.dead || !IsGroundTarget(target) || !Contains(target, missile.x, missile.y)) continue;
    target.dead = true;
    SpawnUnit("Explosion", target.x, target.y, 0);
    if (target.type == "City") {
      SpawnUnit("City.Destroyed", target.x, target.y, target.index);
      continue;
    }
    SpawnUnit("Cannon.Destroyed", target.x, target.y, target.index);
    if (target.index >= 0 && static_cast<std::size_t>(target.index) < cannons.size())
      cannons[static_cast<std::size_t>(target.index)].missiles = 0;
    UnitEventSink::Raise(UnitEventCannonLost, nullptr, target.index);
  }
}

void UnitWorld::Render(KRenderer& renderer) const {
  const Korvo::SectionData icon = Korvo::FrameAssets::Section("Player.Missile");
  for (const CannonRecord& cannon : cannons) {
    // A pyramid: row k holds up to k icons, 6 pixels below the row before it.
    std::int32_t remaining = cannon.missiles;
    for (std::int32_t row = 1; remaining > 0; ++row) {
      const std::int32_t count = std::min(row, remaining);
      remaining -= count;
      const std::int32_t y = cannon.y + 6 * (row - 1);
      for (std::int32_t j = 0; j < count; ++j)
        renderer.RenderTextureSectionColour2d(cannon.x - 3 - (7 * row) / 2 + 7 * j, y, &icon, White, icon.width,
                                              icon.height, icon.flags, 0.0f);
    }
  }
  for (const Unit& unit : units_) DrawUnitSprite(unit, renderer, animations_);
}

void DrawUnitSprite(const Unit& unit, KRenderer& renderer, const Korvo::AnimationTable* animations) {
  static const Korvo::AnimationTable noAnimations;
  // A unit without a look (no table, or neither key) draws nothing rather than the first
  // animation of the table, which its empty animation position would name.
  if (unit.image.empty() && unit.animation.empty()) return;
  const Korvo::SectionData section =
      !unit.image.empty() ? Korvo::FrameAssets::Section(unit.image.c_str())
                          : Korvo::FrameAssets::AnimationSection(animations ? *animations : noAnimations,
                                                                 unit.animationPosition);
  float texCoords[8];
  Korvo::SectionData::GetCornerUVs(section, &texCoords[0], &texCoords[2], &texCoords[4], &texCoords[6]);
  const double hx = section.width * 0.5 * unit.scale;
  const double hy = section.height * 0.5 * unit.scale;
  const double angle = -unit.rotation * DegreesToRadians;
  const double cosA = std::cos(angle), sinA = std::sin(angle);
  const double offsets[4][2] = {{-hx, -hy}, {hx, -hy}, {-hx, hy}, {hx, hy}};
  float corners[8];
  for (int i = 0; i < 4; ++i) {
    const double cx = offsets[i][0], cy = offsets[i][1];
    corners[2 * i] = static_cast<float>(cx * cosA - cy * sinA + unit.x);
    corners[2 * i + 1] = static_cast<float>(cy * cosA + cx * sinA + unit.y);
  }
  renderer.SetTexture(0, section.texture);
  renderer.RenderQuad2dCorners(corners, texCoords, White, White, White, White, 0.0f);
}
