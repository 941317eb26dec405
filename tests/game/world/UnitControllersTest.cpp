/*
 * Runs enemy missiles, player missiles and both kinds of explosion in a small world and checks
 * where and when they end. Tests spawn units, advance the world by chosen pieces of time and read
 * positions, scales, dead flags and raised events; two call an explosion's Update directly so that
 * nothing else moves. A unit that ends is first marked dead and leaves the list in a later pass,
 * so it matters when a count is taken.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/UnitControllers.h"
#include "tests/game/world/WorldTestSupport.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

using WorldTest::EventLog;
using WorldTest::WorldFixture;

class UnitControllersTest : public WorldFixture {
 protected:
  void SetUpGround() {
    // The index ties a unit to its stock: cannon unit i belongs to cannons[i], whose last number
    // is the missiles left. Units stand at y 530, so their rectangles run from 540 to 580, across
    // the ground line at 550.
    world.cannons = {{75, 560, 10}, {400, 560, 10}, {725, 560, 10}};
    for (int i = 0; i < 3; ++i) world.SpawnUnit("Cannon", 75 + 325 * i, 530, i);
    const int cities[] = {156, 237, 318, 481, 562, 643};
    for (int i = 0; i < 6; ++i) world.SpawnUnit("City", cities[i], 530, i);
  }
  Unit* Launch(int fromX, int fromY, int toX, int toY) {
    Unit* missile = world.SpawnUnit("PlayerMissile", fromX, fromY, 0);
    static_cast<PlayerMissileController*>(missile->controller.get())->Launch(fromX, fromY, toX, toY);
    return missile;
  }
  // A player's explosion at the point whose radius stays at radius.
  HurtingExplosionController& SteadyExplosion(int x, int y, float radius) {
    auto& controller =
        static_cast<HurtingExplosionController&>(*world.SpawnUnit("HurtingExplosion", x, y, 0)->controller);
    // Running from radius to the same radius keeps the value constant, and a length of 10 far
    // outlasts the 0.001 updates used here.
    Qor::math::Iterator::AddToChain(controller.chain, new Qor::math::Iterator::Linear(radius, radius, 10.0f));
    return controller;
  }
};

TEST_F(UnitControllersTest, AnEnemyMissileExplodesWhenItReachesTheGroundLine) {
  Unit* missile = world.SpawnUnit("Missile", 30, 549, 0);
  missile->vy = 100.0f;
  world.Step(0.0099f);  // 0.99 pixels: still above
  EXPECT_EQ(missile->y, 549);
  EXPECT_FALSE(missile->dead);
  EXPECT_EQ(CountType("Explosion"), 0);
  // Both pieces add up to 1.01 pixels in 0.0101 seconds, about half a tick, so a landing does not
  // wait for a tick boundary.
  world.Step(0.0002f);  // crosses 550 in this piece and explodes in it
  EXPECT_TRUE(missile->dead);
  Unit* explosion = FindType("Explosion");
  ASSERT_NE(explosion, nullptr);
  EXPECT_EQ(explosion->x, 30);
  EXPECT_EQ(explosion->y, 550);
}

TEST_F(UnitControllersTest, AMissileLandingOnACannonDestroysItOnce) {
  SetUpGround();
  EventLog events;
  // Both missiles are past the ground line inside the same cannon. Whichever is updated second
  // meets a cannon already destroyed and must not raise the loss again.
  for (int i = 0; i < 2; ++i) world.SpawnUnit("Missile", 400, 552, 0);
  world.Step(0.001f);

  EXPECT_EQ(events.Count(UnitEventCannonLost), 1);
  ASSERT_EQ(events.events.size(), 1u);
  EXPECT_EQ(events.events[0].value, 1);
  EXPECT_EQ(world.cannons[1].missiles, 0);
  EXPECT_EQ(world.cannons[0].missiles, 10);
  Unit* remains = FindType("Cannon.Destroyed");
  ASSERT_NE(remains, nullptr);
  EXPECT_EQ(remains->index, 1);
  EXPECT_EQ(remains->x, 400);
  EXPECT_EQ(remains->y, 530);
  // One explosion for the cannon and one for each missile.
  EXPECT_EQ(CountType("Explosion"), 3);
  // Dead units still count until a later pass removes them, hence the second step.
  world.Step(0.001f);
  EXPECT_EQ(CountType("Cannon"), 2);
  EXPECT_EQ(CountType("Missile"), 0);
}

TEST_F(UnitControllersTest, AMissileLandingOnACityLeavesItsRemainsAndRaisesNothing) {
  SetUpGround();
  EventLog events;
  // Fast missiles overshoot the ground line by several pixels before they are seen there.
  world.SpawnUnit("Missile", 237 + 31, 578, 0);
  // The missile covers x 355 to 361, while the city at 318 ends at 350 and the cannon at 400
  // begins at 368.
  world.SpawnUnit("Missile", 318 + 40, 552, 0);  // between two cities: lands on nothing
  world.Step(0.001f);
  world.Step(0.001f);
  EXPECT_TRUE(events.events.empty());
  EXPECT_EQ(world.CountCities(), 5);
  Unit* remains = FindType("City.Destroyed");
  ASSERT_NE(remains, nullptr);
  EXPECT_EQ(remains->index, 1);
  EXPECT_EQ(remains->x, 237);
}

TEST_F(UnitControllersTest, APlayerMissileSlowsTowardsItsTargetAndExplodesThere) {
  Unit* missile = Launch(400, 560, 400, 160);  // 400 pixels: 2 seconds
  Run(1.0f);
  // Progress follows a quarter sine: half the time gives sin(45 degrees) = 0.707 of the way, about
  // 283 of 400 pixels, where even speed would give 200.
  EXPECT_NEAR(560 - missile->y, 400 * std::sin(Pi / 4), 1.5);
  EXPECT_EQ(missile->x, 400);
  Run(0.98f);
  EXPECT_EQ(CountType("HurtingExplosion"), 0);
  // Flight time goes from 1.98 to 2.02 seconds in at least two steps, so one can end the flight
  // and the next remove the missile.
  Run(0.04f);
  EXPECT_EQ(CountType("PlayerMissile"), 0);
  Unit* explosion = FindType("HurtingExplosion");
  ASSERT_NE(explosion, nullptr);
  EXPECT_EQ(explosion->x, 400);
  EXPECT_EQ(explosion->y, 160);
}

TEST_F(UnitControllersTest, AShotAtItsOwnStartExplodesInTheSamePass) {
  Unit* missile = Launch(75, 560, 75, 560);
  world.Step(0.01f);
  EXPECT_TRUE(missile->dead);
  // The explosion spawned in the pass was updated in it with the same piece.
  Unit* explosion = FindType("HurtingExplosion");
  ASSERT_NE(explosion, nullptr);
  auto& controller = static_cast<HurtingExplosionController&>(*explosion->controller);
  // Growth to 2.5 is a quarter sine over one second, so 0.01 seconds gives about 0.039.
  EXPECT_NEAR(controller.radius, 2.5f * std::sin(0.01f * Pi / 2), 1e-4f);
  EXPECT_FLOAT_EQ(explosion->scale, controller.radius);
}

TEST_F(UnitControllersTest, APlayersExplosionGrowsShrinksAndEndsAfterTwoSeconds) {
  Launch(75, 560, 75, 560);
  world.Step(0.001f);
  Unit* explosion = FindType("HurtingExplosion");
  ASSERT_NE(explosion, nullptr);
  // The explosion already aged 0.001 in the step that spawned it, so this brings it to one second,
  // its peak.
  Run(0.999f);
  EXPECT_NEAR(explosion->scale, 2.5f, 1e-3f);
  Run(0.5f);
  // Shrinking is even: half a second after the peak, half of 2.5 is left.
  EXPECT_NEAR(explosion->scale, 1.25f, 1e-3f);
  Run(0.48f);
  EXPECT_EQ(CountType("HurtingExplosion"), 1);
  Run(0.04f);
  EXPECT_EQ(CountType("HurtingExplosion"), 0);
}

TEST_F(UnitControllersTest, APlayersExplosionReportsTheMissilesWithinItsReach) {
  EventLog events;
  // Rectangles 6 by 6 around the point: (107..113) lies 7 from (100, 100) on each axis.
  const struct {
    int x, y;
    bool hit;
  } cases[] = {
      {113, 113, true},    // placed (110,110)-(116,116): d = 200 < 19.5^2
      {118, 118, false},   // (115,115)-(121,121): d = 450
      {100, 100, true},    // contains the point: d = 0
      {100, 122, true},    // 19 below
      {100, 123, false},   // 20 below
      {80, 100, true},     // left edge 83: 17 away
  };
  // These pointers are compared after further spawns, so the world must not move its units when it
  // adds one.
  std::vector<Unit*> missiles;
  for (const auto& c : cases) missiles.push_back(world.SpawnUnit("Missile", c.x, c.y, 0));
  world.SpawnUnit("Missile", 101, 101, 0)->dead = true;  // a dead missile is never reported
  auto& explosion = SteadyExplosion(100, 100, 1.0f);
  // Calling Update directly leaves the missiles where they were placed and removes none of them.
  explosion.Update(world, *FindType("HurtingExplosion"), 0.001f);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    bool reported = false;
    for (const auto& event : events.events) reported = reported || event.unit == missiles[i];
    EXPECT_EQ(reported, cases[i].hit) << cases[i].x << "," << cases[i].y;
  }
  for (const auto& event : events.events) EXPECT_EQ(event.code, UnitEventMissileHit);
}

TEST_F(UnitControllersTest, WithoutAReceiverHitsGoNowhere) {
  Unit* missile = world.SpawnUnit("Missile", 100, 100, 0);
  auto& explosion = SteadyExplosion(100, 100, 1.0f);
  explosion.Update(world, *FindType("HurtingExplosion"), 0.001f);
  // An explosion only reports a hit; marking the missile dead is left to the receiver.
  EXPECT_FALSE(missile->dead);
}

TEST_F(UnitControllersTest, APlainExplosionShrinksAwayInOnePointOneSeconds) {
  Unit* explosion = world.SpawnUnit("Explosion", 10, 10, 0);
  Run(0.5f);
  // The scale equals the seconds left: 1.1 - 0.5 = 0.6.
  EXPECT_NEAR(explosion->scale, 0.6f, 1e-4f);
  Run(0.55f);
  EXPECT_EQ(CountType("Explosion"), 1);
  // Dead once its time is out, removed by the next pass.
  Run(0.06f);
  world.Step(UnitWorld::TickSeconds);
  EXPECT_EQ(CountType("Explosion"), 0);
}

}  // namespace
