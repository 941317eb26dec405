/*
 * Checks the world that holds the units: spawning from parameter tables, stepping, removal,
 * queries, drawing and the launch of enemy missiles. Step splits elapsed time at tick boundaries,
 * so movement and animation follow the exact time while life times count whole ticks. Drawing is
 * checked through a recording renderer, which keeps icons and sprites in separate lists. The last
 * test needs no world and covers how event receivers replace each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "game/world/UnitControllers.h"
#include "tests/game/world/WorldTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using WorldTest::WorldFixture;
using WorldTest::WorldRenderer;

using UnitWorldTest = WorldFixture;

TEST_F(UnitWorldTest, SpawnsUnitsFromTheirParameterTables) {
  Unit* city = world.SpawnUnit("City", 156, 530, 3);
  EXPECT_EQ(city->type, "City");
  EXPECT_EQ(city->image, "City");
  EXPECT_EQ(city->index, 3);
  EXPECT_EQ(city->x, 156);
  EXPECT_EQ(city->y, 530);
  // The rectangle is relative to the unit's position: X -32 with W 64 gives -32 to 32, and Y 10
  // with H 40 gives 10 to 50.
  EXPECT_EQ(city->rect.left, -32);
  EXPECT_EQ(city->rect.top, 10);
  EXPECT_EQ(city->rect.right, 32);
  EXPECT_EQ(city->rect.bottom, 50);
  EXPECT_EQ(city->controller, nullptr);
  EXPECT_EQ(city->scale, 1.0f);
  EXPECT_EQ(world.SpawnUnit("Spark", 0, 0, 0)->life, 50);

  // Each kind with a behaviour gets its own controller.
  EXPECT_NE(dynamic_cast<MissileController*>(world.SpawnUnit("Missile", 0, 0, 0)->controller.get()), nullptr);
  EXPECT_NE(dynamic_cast<PlayerMissileController*>(world.SpawnUnit("PlayerMissile", 0, 0, 0)->controller.get()),
            nullptr);
  EXPECT_NE(dynamic_cast<ExplosionController*>(world.SpawnUnit("Explosion", 0, 0, 0)->controller.get()), nullptr);
  EXPECT_NE(dynamic_cast<HurtingExplosionController*>(world.SpawnUnit("HurtingExplosion", 0, 0, 0)->controller.get()),
            nullptr);

  // A type without a table is an inert unit with an empty rectangle; the asset layer says why.
  LogCapture log;
  // The capture has to exist before this spawn, because the message about the absent table is
  // logged during it.
  Unit* ghost = world.SpawnUnit("Ghost", 5, 6, 0);
  EXPECT_EQ(ghost->rect.right - ghost->rect.left, 0);
  EXPECT_EQ(ghost->life, 0);
  EXPECT_TRUE(ghost->image.empty());
  EXPECT_EQ(ghost->controller, nullptr);
  EXPECT_TRUE(log.Contains("Unit.Ghost"));
  // It has no look: it is not drawn as the first animation of the table.
  WorldRenderer renderer;
  // The animation table is passed on purpose: with no image and no animation name, the unit must
  // not fall back on an entry of it.
  DrawUnitSprite(*ghost, renderer, &builder.Animations());
  EXPECT_TRUE(renderer.sprites.empty());
}

TEST_F(UnitWorldTest, AnimatedUnitsRunTheirAnimationWithTheWorld) {
  Unit* flash = world.SpawnUnit("Flash", 10, 10, 0);
  EXPECT_TRUE(flash->image.empty());
  EXPECT_EQ(flash->animation, "Flash");
  world.Step(0.05f);
  world.Step(0.06f);
  // The steps total 110 ms. The first frame takes 100, which leaves 10 ms spent in the second; the
  // position's time counts from the start of the current frame.
  EXPECT_EQ(flash->animationPosition.frame, 1);
  EXPECT_NEAR(flash->animationPosition.time, 10.0f, 0.01f);
  // The same animation again keeps running; an image clears it.
  world.SetUnitAnimation(*flash, "Flash");
  EXPECT_EQ(flash->animationPosition.frame, 1);

  WorldRenderer renderer;
  world.Render(renderer);
  ASSERT_EQ(renderer.sprites.size(), 1u);
  EXPECT_FLOAT_EQ(renderer.sprites[0].corners[0], 10 - 15.0f);  // "Flash.B" is 30 wide
}

TEST_F(UnitWorldTest, TickPassesRunAtEveryTickBoundaryHoweverTheFramesFall) {
  const struct {
    std::vector<float> steps;
    int ticks;
  } cases[] = {
      {{0.05f}, 2}, {{0.01f, 0.01f, 0.01f}, 1}, {{0.019f}, 0}, {{0.02f}, 1}, {{0.0f, -1.0f}, 0}, {{0.03f, 0.03f}, 3},
  };
  for (const auto& c : cases) {
    // A new world for each case, since a fraction of a tick left by one case would shift the
    // boundaries of the next.
    UnitWorld fresh;
    // A spark loses one life per tick pass, so its life serves as the tick counter. In the last
    // case 0.03 + 0.03 crosses 0.02, 0.04 and 0.06: the 0.01 left after the first step is carried
    // over. Zero and negative steps pass no tick.
    Unit* spark = fresh.SpawnUnit("Spark", 0, 0, 0);
    for (float step : c.steps) fresh.Step(step);
    EXPECT_EQ(spark->life, 50 - c.ticks) << c.steps.size() << " steps from " << c.steps[0];
  }
}

TEST_F(UnitWorldTest, ALifeTimeOfFiftyLastsExactlyFiftyTicks) {
  world.SpawnUnit("Spark", 0, 0, 0);
  for (int tick = 1; tick < 50; ++tick) world.Step(UnitWorld::TickSeconds);
  ASSERT_EQ(CountType("Spark"), 1);
  // The spark is gone as soon as the fiftieth step returns; an expired life time needs no further
  // pass for the removal.
  world.Step(UnitWorld::TickSeconds);
  EXPECT_EQ(CountType("Spark"), 0);
}

// Position is a whole pixel plus a remainder in [0, 1), so it rounds down and not towards zero. At
// -30 pixels a second, 0.02 seconds gives -0.6, stored as x = -1 and fx = 0.4.
TEST_F(UnitWorldTest, UnitsMoveByExactlyTheElapsedTimeWithASubPixelRemainder) {
  const struct {
    float vx, vy;
    int x, y;
    float fx, fy;
  } cases[] = {
      {100.0f, 0.0f, 2, 0, 0.0f, 0.0f},
      {-30.0f, 0.0f, -1, 0, 0.4f, 0.0f},
      {0.0f, 175.0f, 0, 3, 0.0f, 0.5f},
      {-250.0f, -50.0f, -5, -1, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    world.Units().clear();
    // A city has no controller, so nothing but its velocity moves it.
    Unit* unit = world.SpawnUnit("City", 0, 0, 0);
    unit->vx = c.vx;
    unit->vy = c.vy;
    world.Step(0.02f);
    EXPECT_EQ(unit->x, c.x) << c.vx;
    EXPECT_EQ(unit->y, c.y) << c.vy;
    EXPECT_NEAR(unit->fx, c.fx, 1e-4f) << c.vx;
    EXPECT_NEAR(unit->fy, c.fy, 1e-4f) << c.vy;
    EXPECT_GE(unit->fx, 0.0f);
    EXPECT_LT(unit->fx, 1.0f);
  }
}

TEST_F(UnitWorldTest, QueriesCountDeadUnitsUntilTheyAreRemoved) {
  EXPECT_TRUE(world.NoMissilesLeft());
  EXPECT_TRUE(world.NoShotsLeft());
  Unit* missile = world.SpawnUnit("Missile", 100, 100, 0);
  missile->dead = true;
  EXPECT_FALSE(world.NoMissilesLeft());
  // Far shorter than a tick, yet enough: removal of dead units does not wait for a tick boundary.
  world.Step(0.001f);
  EXPECT_TRUE(world.NoMissilesLeft());

  for (const char* shot : {"PlayerMissile", "Explosion", "HurtingExplosion"}) {
    // Clearing leaves one type at a time, which proves that each of the three alone keeps
    // NoShotsLeft false and that none of them counts as an enemy missile.
    world.Units().clear();
    world.SpawnUnit(shot, 100, 100, 0)->dead = true;
    EXPECT_FALSE(world.NoShotsLeft()) << shot;
    EXPECT_TRUE(world.NoMissilesLeft()) << shot;
  }
}

TEST_F(UnitWorldTest, ClearForWaveKeepsOnlyCitiesCannonsAndTheirRemains) {
  for (const char* type : {"City", "Missile", "Cannon", "Explosion", "City.Destroyed", "PlayerMissile",
                           "Cannon.Destroyed", "HurtingExplosion", "City"})
    world.SpawnUnit(type, 0, 0, 0);
  world.ClearForWave();
  std::vector<std::string> left;
  for (const Unit& unit : world.Units()) left.push_back(unit.type);
  // The comparison covers order too: units that stay keep their sequence, and remains are not
  // counted as cities below.
  EXPECT_EQ(left, (std::vector<std::string>{"City", "Cannon", "City.Destroyed", "Cannon.Destroyed", "City"}));
  EXPECT_EQ(world.CountCities(), 2);
}

TEST_F(UnitWorldTest, RenderDrawsTheStocksAsPyramidsThenEveryUnit) {
  world.cannons = {{75, 560, 3}, {400, 560, 0}, {725, 560, 10}};
  world.SpawnUnit("City", 156, 530, 0);
  WorldRenderer renderer;
  world.Render(renderer);

  const auto& icons = renderer.icons;
  // Stocks of 3, 0 and 10 give 13 icons; an empty cannon draws none.
  ASSERT_EQ(icons.size(), 13u);
  // Three missiles: one icon, then two; x = cannon x - 3 - trunc(7k / 2) + 7j.
  const int expected[][2] = {{69, 560}, {65, 566}, {72, 566}};
  // In the formula k is the number of icons in the row, from 1, and j the place within it. Row one
  // starts at 75 - 3 - 3 = 69, row two at 75 - 3 - 7 = 65, and rows are 6 apart.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(icons[i].x, expected[i][0]) << i;
    EXPECT_EQ(icons[i].y, expected[i][1]) << i;
  }
  // Ten missiles make rows of 1, 2, 3 and 4: the last icon ends the fourth row.
  EXPECT_EQ(icons[12].x, 729);
  // With k = 4 and j = 3, x is 725 - 3 - 14 + 21 = 729; the fourth row lies at 560 + 3 * 6 = 578.
  EXPECT_EQ(icons[12].y, 578);
  // Each at the section's own size and flags, untinted.
  EXPECT_EQ(icons[12].width, 5);
  EXPECT_EQ(icons[12].height, 6);
  EXPECT_EQ(icons[12].colour, 0xFFFFFFFFu);
  ASSERT_EQ(renderer.sprites.size(), 1u);
}

TEST_F(UnitWorldTest, SpritesAreTurnedAndScaledAboutTheirPosition) {
  WorldRenderer renderer;
  Unit* missile = world.SpawnUnit("Missile", 100, 100, 0);  // 10 by 4
  missile->rotation = 90.0f;
  DrawUnitSprite(*missile, renderer, nullptr);
  missile->rotation = 0.0f;
  missile->scale = 2.0f;
  DrawUnitSprite(*missile, renderer, nullptr);
  ASSERT_EQ(renderer.sprites.size(), 2u);
  // Corners come as top left, top right, bottom left, bottom right, in x, y pairs. A rotation of
  // 90 turns the sprite counterclockwise on screen: the top left offset (-5, -2) becomes (-2, 5).
  const float* turned = renderer.sprites[0].corners;
  EXPECT_NEAR(turned[0], 98.0f, 1e-4f);  // top left
  EXPECT_NEAR(turned[1], 105.0f, 1e-4f);
  EXPECT_NEAR(turned[6], 102.0f, 1e-4f);  // bottom right
  EXPECT_NEAR(turned[7], 95.0f, 1e-4f);
  // Doubling 10 by 4 gives 20 by 8, so the corners lie 10 and 4 away from (100, 100).
  const float expected[8] = {90, 96, 110, 96, 90, 104, 110, 104};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(renderer.sprites[1].corners[i], expected[i], 1e-4f) << i;

  // The section's mirror flag swaps the texture coordinates left and right.
  renderer.sprites.clear();
  DrawUnitSprite(*world.SpawnUnit("Spark", 0, 0, 0), renderer, nullptr);
  const float mirrored[8] = {0.5f, 0.0f, 0.25f, 0.0f, 0.5f, 1.0f, 0.25f, 1.0f};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(renderer.sprites[0].texCoords[i], mirrored[i]) << i;
}

TEST_F(UnitWorldTest, EnemyMissilesStartAboveTheFieldAndFlyToATargetOnTheGroundLine) {
  const int targets[] = {75, 400, 725, 156, 237, 318, 481, 562, 643};
  // A fixed seed makes the 200 launches repeatable on a given C library.
  std::srand(12345);
  for (int i = 0; i < 200; ++i) {
    Unit* missile = world.SpawnEnemyMissile(120.0f);
    EXPECT_GE(missile->x, 0);
    EXPECT_LT(missile->x, 800);
    EXPECT_GE(missile->y, -440);
    EXPECT_LE(missile->y, 245);
    EXPECT_NEAR(std::hypot(missile->vx, missile->vy), 120.0f, 1e-3f);
    // Must stop the test on failure, because the landing point below divides by vy.
    ASSERT_GT(missile->vy, 0.0f);
    // Where the flight line crosses the ground line lies near a target: the start is cut
    // to whole pixels, and a pixel of height moves the crossing by up to tan(67.5) = 2.4.
    const float landing = missile->x + missile->vx * (UnitWorld::GroundLine - missile->y) / missile->vy;
    float nearest = 1e9f;
    for (int target : targets) nearest = std::min(nearest, std::fabs(landing - target));
    // The cut of the start's x adds up to 1 pixel to the 2.4 from its height, about 3.4 at worst.
    EXPECT_LT(nearest, 3.5f) << landing;
    // The nose leads: the sprite is turned by the flight angle less a quarter turn.
    EXPECT_GE(missile->rotation, 112.5f);
    // The range is 180 plus or minus 67.5 degrees: 180 is a vertical fall, and the ends are the
    // flattest flights.
    EXPECT_LE(missile->rotation, 247.5f);
  }
}

TEST(UnitEventSinkTest, AReceiverThatEndsLateUnbindsOnlyItself) {
  // Held by pointer so that it can end before the receiver that was created after it.
  auto first = std::make_unique<WorldTest::EventLog>();
  {
    WorldTest::EventLog second;  // takes the binding
    first.reset();
    ASSERT_TRUE(UnitEventSink::IsBound());
    UnitEventSink::Raise(UnitEventScore, nullptr, 50);
    EXPECT_EQ(second.Count(UnitEventScore), 1);
  }
  EXPECT_FALSE(UnitEventSink::IsBound());
  UnitEventSink::Raise(UnitEventScore, nullptr, 50);  // nobody: nothing happens
}

}  // namespace
