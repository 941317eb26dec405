#include "game/states/WaveSpawner.h"

#include <algorithm>

#include "game/states/PlayField.h"
#include "game/world/GameSound.h"
#include "game/world/UnitWorld.h"

namespace {

constexpr std::int32_t SalvoSpacing = 100;
constexpr std::int32_t MostSalvos = 3;
constexpr std::int32_t MostMissiles = 10;
constexpr float FirstWaveSpeed = 80.0f;
constexpr float SpeedPerWave = 4.0f;

// Every cannon still standing gets a full stock; destroyed ones keep none.
void RefillCannons(UnitWorld& world) {
  for (const Unit& unit : world.Units()) {
    if (unit.type != "Cannon" || unit.index < 0 || static_cast<std::size_t>(unit.index) >= world.cannons.size())
      continue;
    world.cannons[static_cast<std::size_t>(unit.index)].missiles = PlayField::CannonStock;
  }
}

}  // namespace

void WaveStart(UnitWorld& world, std::int32_t wave, WaveSpawner& spawner) {
  spawner.schedule.clear();
  spawner.scheduleTick = 0;
  world.ClearForWave();
  const std::int32_t salvos = std::min(MostSalvos, wave / 3 + 1);
  const std::int32_t perSalvo = std::min(MostMissiles, wave + 5) / salvos + 1;
  RefillCannons(world);
  for (std::int32_t i = 0; i < salvos; ++i) spawner.schedule[SalvoSpacing * i] = perSalvo;
  spawner.missileSpeed = static_cast<float>(wave - 1) * SpeedPerWave + FirstWaveSpeed;
  PlayGameSound("Sirene");
}

void SpawnScheduledMissiles(WaveSpawner& spawner, UnitWorld& world) {
  if (spawner.schedule.empty()) return;
  auto due = spawner.schedule.find(spawner.scheduleTick);
  if (due != spawner.schedule.end()) {
    for (std::int32_t i = 0; i < due->second; ++i) world.SpawnEnemyMissile(spawner.missileSpeed);
    spawner.schedule.erase(due);
  }
  ++spawner.scheduleTick;
}
