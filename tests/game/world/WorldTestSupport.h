#pragma once
// Helpers of the unit-world tests: the parameter tables, sections and an animation of a
// small asset project loaded through the engine's loader, a renderer that records the
// sprites drawn, and a receiver of unit events.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetBuilder.h"
#include "engine/assets/KAsset.h"
#include "engine/assets/KAssetLoader.h"
#include "game/world/UnitEventSink.h"
#include "game/world/UnitWorld.h"
#include "tests/support/InertRenderer.h"

namespace WorldTest {

// Rectangles: cities and cannons 64 wide around their x and from 10 to 50 below it;
// missiles 6 by 6 around their point. "Flash" units are animated; "Ghost" has no table.
constexpr const char* Project = R"(<?xml version="1.0"?>
<AssetProject>
  <AssetGroup Type="ParameterTable">
    <P Name="Unit.City"><V Name="Image" Value="City"/><V Name="X" Value="-32"/><V Name="Y" Value="10"/>
      <V Name="W" Value="64"/><V Name="H" Value="40"/></P>
    <P Name="Unit.Cannon"><V Name="Image" Value="Cannon"/><V Name="X" Value="-32"/><V Name="Y" Value="10"/>
      <V Name="W" Value="64"/><V Name="H" Value="40"/></P>
    <P Name="Unit.City.Destroyed"><V Name="Image" Value="City.Destroyed"/></P>
    <P Name="Unit.Cannon.Destroyed"><V Name="Image" Value="Cannon.Destroyed"/></P>
    <P Name="Unit.Missile"><V Name="Image" Value="Missile"/><V Name="X" Value="-3"/><V Name="Y" Value="-3"/>
      <V Name="W" Value="6"/><V Name="H" Value="6"/></P>
    <P Name="Unit.PlayerMissile"><V Name="Image" Value="Player.Missile"/></P>
    <P Name="Unit.Explosion"><V Name="Animation" Value="Flash"/></P>
    <P Name="Unit.HurtingExplosion"><V Name="Image" Value="Blast"/></P>
    <P Name="Unit.Spark"><V Name="Image" Value="Spark"/><V Name="LifeTime" Value="50"/></P>
    <P Name="Unit.Flash"><V Name="Animation" Value="Flash"/></P>
  </AssetGroup>
  <AssetGroup Type="ImageSection">
    <S Name="City"/><S Name="Cannon"/><S Name="City.Destroyed"/><S Name="Cannon.Destroyed"/><S Name="Missile"/>
    <S Name="Player.Missile"/><S Name="Blast"/><S Name="Spark"/><S Name="Flash.A"/><S Name="Flash.B"/>
  </AssetGroup>
  <AssetGroup Type="Animation">
    <A Name="Flash"><Frame Section="Flash.A" Length="100"/><Frame Section="Flash.B" Length="200"/></A>
  </AssetGroup>
</AssetProject>
)";

// The sections the renderer would make: name, width, height, flags.
struct SectionShape {
  const char* name;
  int width;
  int height;
  int flags;
};
constexpr SectionShape Sections[] = {
    {"City", 40, 40, 0},    {"Cannon", 48, 40, 0}, {"City.Destroyed", 40, 40, 0}, {"Cannon.Destroyed", 48, 40, 0},
    {"Missile", 10, 4, 0},  {"Player.Missile", 5, 6, 0}, {"Blast", 40, 40, 0}, {"Spark", 8, 8, 4},
    {"Flash.A", 20, 20, 0}, {"Flash.B", 30, 30, 0},
};

class WorldFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Steps the world by seconds in pieces of at most a tick.
  void Run(float seconds);
  int CountType(const std::string& type) const;
  Unit* FindType(const std::string& type);

  Korvo::Asset::AssetBuilder builder;
  std::vector<std::unique_ptr<Korvo::Asset::KAssetImageSection>> sectionObjects;
  UnitWorld world;
};

// Records the sprites drawn with their corners and texture coordinates, and the image
// sections drawn at points.
class WorldRenderer : public InertRenderer {
 public:
  struct Sprite {
    float corners[8];
    float texCoords[8];
  };
  struct Icon {
    int x, y, width, height, flags;
    Colour colour;
  };
  std::vector<Sprite> sprites;
  std::vector<Icon> icons;

  void RenderQuad2dCorners(const float corners[8], const float texCoords[8], Colour, Colour, Colour, Colour,
                           float) override;
  void RenderTextureSectionColour2d(int x, int y, const Korvo::SectionData*, Colour colour, int w, int h, int flags,
                                    float) override {
    icons.push_back({x, y, w, h, flags, colour});
  }
};

// Binds itself as the unit event receiver while it lives and records the events.
class EventLog {
 public:
  struct Event {
    int code;
    Unit* unit;
    int value;
  };
  EventLog();
  ~EventLog();
  void OnUnitEvent(int code, Unit* unit, int value) { events.push_back({code, unit, value}); }
  int Count(int code) const;

  std::vector<Event> events;
};

}  // namespace WorldTest
