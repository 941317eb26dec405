/*
 * Picks out what differs from the sky's gradient in a frame, follows one falling missile over two
 * frames a second apart, and works out where a shot must burst to meet it. FindSkyObjects groups
 * the pixels; FollowMissile filters the groups by size and height, pairs two sightings and turns
 * them into a Course. AimAt carries that Course forward from its last sighting, so its time must
 * come from the same clock as the sightings.
 */
#include "tests/e2e/play/SkyObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "tests/e2e/play/PlayRun.h"

namespace {

constexpr int SkyTop = 40;      // below the score line
constexpr int SkyBottom = 505;  // above the skyline of cities and cannons
constexpr int SkyHeight = 530;
constexpr std::uint32_t SkyTopColour = 0x1FE2FF, SkyBottomColour = 0x4AB1BF;
constexpr int GroundLine = 550;
constexpr int Targets[] = {75, 400, 725, 156, 237, 318, 481, 562, 643};
// Pixels this far apart still belong to one object.
constexpr int Reach = 2;
// A missile sprite and its turns, not an explosion.
constexpr int LargestMissile = 160;
// Player shots fly 200 pixels a second on average; the explosion reaches its widest
// 1 s after the burst. The missile is met 0.6 s into it.
constexpr double ShotSpeed = 200;
constexpr double MeetAfterBurst = 0.6;
constexpr double FireDelay = 0.1;

// Each colour channel is interpolated on its own at the row's middle: at y = 265 the share is
// 0.501, so red goes from 31 towards 74 and gives 53.
std::uint32_t SkyAt(int y) {
  const double share = (y + 0.5) / SkyHeight;
  std::uint32_t colour = 0;
  for (int shift : {0, 8, 16}) {
    const double top = (SkyTopColour >> shift) & 0xFF, bottom = (SkyBottomColour >> shift) & 0xFF;
    colour |= static_cast<std::uint32_t>(std::lround(top + (bottom - top) * share)) << shift;
  }
  return colour;
}

}  // namespace

bool operator==(const SkyObject& a, const SkyObject& b) {
  return a.x == b.x && a.y == b.y && a.pixels == b.pixels;
}

std::vector<SkyObject> FindSkyObjects(const Picture& shot) {
  const int width = shot.Width();
  // 0 is sky or outside the scanned rows, 1 is not sky, 2 is already in a group.
  std::vector<char> marked(static_cast<std::size_t>(width) * SkyBottom, 0);
  for (int y = SkyTop; y < SkyBottom && y < shot.Height(); ++y) {
    const std::uint32_t sky = SkyAt(y);
    for (int x = 0; x < width; ++x) marked[y * width + x] = !Near(shot.Rgb(x, y), sky, 24);
  }
  std::vector<SkyObject> objects;
  std::vector<int> pending;
  for (int start = 0; start < static_cast<int>(marked.size()); ++start) {
    if (marked[start] != 1) continue;
    double sumX = 0, sumY = 0;
    int count = 0;
    marked[start] = 2;
    pending.assign(1, start);
    while (!pending.empty()) {
      const int at = pending.back();
      pending.pop_back();
      const int x = at % width, y = at / width;
      sumX += x, sumY += y, ++count;
      for (int ny = std::max(y - Reach, SkyTop); ny <= std::min(y + Reach, SkyBottom - 1); ++ny)
        for (int nx = std::max(x - Reach, 0); nx <= std::min(x + Reach, width - 1); ++nx)
          if (marked[ny * width + nx] == 1) {
            // Marked when pushed, not when popped, so that a pixel reached from several neighbours
            // is counted once.
            marked[ny * width + nx] = 2;
            pending.push_back(ny * width + nx);
          }
    }
    objects.push_back({sumX / count, sumY / count, count});
  }
  return objects;
}

namespace {

std::vector<SkyObject> Missiles(const Picture& shot, double highest, double lowest) {
  std::vector<SkyObject> missiles;
  for (const SkyObject& object : FindSkyObjects(shot))
    if (object.pixels <= LargestMissile && object.pixels >= 8 && object.y >= highest && object.y <= lowest)
      missiles.push_back(object);
  return missiles;
}

// The course from two sightings of one missile, turned to the target its line leads to.
Course CourseOf(const SkyObject& before, const SkyObject& after, double secondsBefore, double secondsAfter) {
  Course course;
  const double dx = after.x - before.x, dy = after.y - before.y;
  const double length = std::hypot(dx, dy);
  // A missile must have fallen; this also keeps dy from being zero in the division below.
  if (dy <= 0 || length < 10) return course;
  // Sightings at (300, 100) and (310, 150) lead to 310 + 0.2 * 400 = 390, which is taken as the
  // target at 400.
  const double landX = after.x + dx / dy * (GroundLine - after.y);
  const int* target = std::min_element(std::begin(Targets), std::end(Targets), [&](int a, int b) {
    return std::abs(a - landX) < std::abs(b - landX);
  });
  // Targets lie 81 or 82 pixels apart, so this mostly rejects lines that land beyond the outermost
  // ones.
  if (std::abs(*target - landX) > 40) return course;
  // Aiming from the last sighting at the target itself keeps small errors in the two centres from
  // growing on the way down.
  const double toX = *target - after.x, toY = GroundLine - after.y, toLength = std::hypot(toX, toY);
  course.found = true;
  course.x = after.x;
  course.y = after.y;
  course.seconds = secondsAfter;
  course.directionX = toX / toLength;
  course.directionY = toY / toLength;
  course.speed = length / (secondsAfter - secondsBefore);
  return course;
}

}  // namespace

Course FollowMissile(PlayRun& play, int milliseconds) {
  const double end = play.Seconds() + milliseconds / 1000.0;
  while (play.Seconds() < end) {
    const Picture first = play.Shot();
    const double firstSeconds = play.LastShotSeconds();
    const std::vector<SkyObject> seen = Missiles(first, SkyTop + 10, 250);
    if (seen.empty()) continue;
    play.Wait(1000);
    const Picture second = play.Shot();
    const double secondSeconds = play.LastShotSeconds();
    const std::vector<SkyObject> later = Missiles(second, SkyTop, 350);
    for (const SkyObject& before : seen) {
      // The one sighting a second later that lies below it, no further than 150 pixels.
      const SkyObject* match = nullptr;
      int matches = 0;
      for (const SkyObject& after : later)
        if (after.y > before.y && std::hypot(after.x - before.x, after.y - before.y) < 150) match = &after, ++matches;
      // With two candidates the sightings could belong to different missiles, so the pair is
      // dropped.
      if (matches != 1) continue;
      const Course course = CourseOf(before, *match, firstSeconds, secondSeconds);
      if (course.found) return course;
    }
  }
  return Course();
}

Firing AimAt(const Course& course, const int (&cannonX)[3], double seconds) {
  Firing firing;
  double x = course.x, y = course.y;
  // The flight time depends on the aim and the aim on the flight time, so both are refined in
  // turn. For a missile falling straight at 50 pixels a second, seen at (400, 150) 0.1 s ago, y
  // goes 293, 257, 266, 264. The error shrinks each round as long as the missile is slower than
  // the shot.
  for (int round = 0; round < 4; ++round) {
    firing.cannon = static_cast<int>(
        std::min_element(std::begin(cannonX), std::end(cannonX),
                         [&](int a, int b) { return std::abs(a - x) < std::abs(b - x); }) -
        std::begin(cannonX));
    const double flight = std::hypot(x - cannonX[firing.cannon], y - 560) / ShotSpeed;
    const double travel = (seconds + FireDelay + flight + MeetAfterBurst - course.seconds) * course.speed;
    x = course.x + course.directionX * travel;
    y = course.y + course.directionY * travel;
  }
  firing.x = static_cast<int>(std::lround(x));
  firing.y = static_cast<int>(std::lround(y));
  // Only the height is judged here: the caller must check course.found first, since a default
  // Course also yields a possible aim, at (0, 0).
  firing.possible = firing.y < SkyBottom - 40;
  return firing;
}
