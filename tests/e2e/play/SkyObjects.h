#pragma once
// Things in the sky of a frame (missiles, shots, explosions, the cursor, text), told
// apart from the sky's gradient; following an enemy missile over two frames, and the aim
// and the moment at which a shot meets it.

#include <vector>

#include "tests/e2e/play/Picture.h"

class PlayRun;

struct SkyObject {
  double x, y;  // the middle of its pixels
  int pixels;
};
bool operator==(const SkyObject& a, const SkyObject& b);

// Groups of touching pixels that are not sky, between the score line and the skyline.
std::vector<SkyObject> FindSkyObjects(const Picture& shot);

// An enemy missile's course: where it was at a moment, where it flies, how fast.
struct Course {
  bool found = false;
  double x = 0, y = 0, seconds = 0;
  double directionX = 0, directionY = 0;
  double speed = 0;
};

// Looks at the sky until a missile high enough to be met flies in view, and follows it
// over a second. The course heads for the enemy target nearest to the seen line.
Course FollowMissile(PlayRun& play, int milliseconds);

struct Firing {
  bool possible = false;
  int cannon = 0;
  int x = 0, y = 0;
};

// The cannon (of those at cannonX) and the aim at which a shot fired at `seconds` bursts
// just before the missile gets there: the missile then flies into the growing explosion.
Firing AimAt(const Course& course, const int (&cannonX)[3], double seconds);
