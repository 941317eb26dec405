#pragma once
// The salvos of a wave: how many enemy missiles start at which tick of the wave, and how
// fast they fly. A wave's salvos come 100 ticks (2.5 seconds) apart.

#include <cstdint>
#include <map>

class UnitWorld;

struct WaveSpawner {
  // Schedule tick -> missiles that start then.
  std::map<std::int32_t, std::int32_t> schedule;
  // Ticks since the wave started, counted while salvos are still to come.
  std::int32_t scheduleTick = 0;
  // Pixels per second of this wave's enemy missiles.
  float missileSpeed = 0.0f;
};

// Sets up wave w (from 1): clears the field of everything but the cities, the cannons and
// their remains, refills the intact cannons, plans the salvos and sounds the siren.
void WaveStart(UnitWorld& world, std::int32_t wave, WaveSpawner& spawner);
// One tick of the wave: launches the salvo due at this tick, if any.
void SpawnScheduledMissiles(WaveSpawner& spawner, UnitWorld& world);
