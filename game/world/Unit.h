#pragma once
// One sprite of the game's simulation (a city, a cannon, a missile, an explosion) and the
// record of a cannon's shooting point and stock. The unit world owns both.

#include <cstdint>
#include <memory>
#include <string>

#include "base/math/Rect.h"
#include "engine/assets/Animation.h"

class UnitController;

struct Unit {
  Unit();
  ~Unit();
  Unit(Unit&&) noexcept;
  Unit& operator=(Unit&&) noexcept;

  // Screen pixels of the 800 by 600 play field; the sprite is drawn centred on it.
  std::int32_t x = 0;
  std::int32_t y = 0;
  // Sub-pixel remainder of the position, in [0, 1) after every move.
  float fx = 0.0f;
  float fy = 0.0f;
  // Pixels per second; y grows downwards.
  float vx = 0.0f;
  float vy = 0.0f;
  std::string type;
  // The section drawn; empty while the unit is animated.
  std::string image;
  std::string animation;
  Korvo::AnimationPosition animationPosition;
  // Marked for removal at the world's next pass.
  bool dead = false;
  // Ticks left to live; 0 lives on.
  std::int32_t life = 0;
  // The collision rectangle relative to the position.
  Qor::Rect rect;
  std::unique_ptr<UnitController> controller;
  // Degrees.
  float rotation = 0.0f;
  float scale = 1.0f;
  // The unit's number within its kind: cannons 0 to 2, cities 0 to 5; else 0.
  std::int32_t index = 0;
};

struct CannonRecord {
  // Where the cannon's shots start and its stock is drawn.
  std::int32_t x = 0;
  std::int32_t y = 0;
  // Shots left in the current wave.
  std::int32_t missiles = 0;
};
