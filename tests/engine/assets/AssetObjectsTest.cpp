/*
 * Checks the engine's asset objects in memory, without a renderer, asset loader or files. It
 * covers texture coordinates and turned sizes of sections, the texts of asset types, access to an
 * asset's data by a kind text, and the containers some assets hold. The spline tests add points
 * directly and through XML elements, since both ways must apply the same control point rules.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "base/data/XMLElement.h"
#include "base/plugin_border/SectionData.h"
#include "engine/assets/KAsset.h"
#include "engine/assets/Spline.h"

namespace {

using namespace Korvo;
using namespace Korvo::Asset;

// The object is static, so repeated calls give the same pointer and results can be compared with
// it. It is no real texture and must not be read through.
KTexture* FakeTexture() {
  static int object;
  return reinterpret_cast<KTexture*>(&object);
}

TEST(SectionData, TextureCoordinatesFollowTheRectangle) {
  SectionData section;
  section.texture = FakeTexture();
  section.x = 32;
  section.y = 16;
  section.width = 32;
  section.height = 48;
  // Edges are divided by the texture size: left 32/128, right (32+32)/128, top 16/64 and bottom
  // (16+48)/64.
  section.UpdateTexCoords(128, 64);
  EXPECT_FLOAT_EQ(section.left, 0.25f);
  EXPECT_FLOAT_EQ(section.right, 0.5f);
  EXPECT_FLOAT_EQ(section.top, 0.25f);
  EXPECT_FLOAT_EQ(section.bottom, 1.0f);

  // Without a texture the coordinates go back to 0 instead of keeping the values computed above.
  section.texture = nullptr;
  section.UpdateTexCoords(128, 64);
  EXPECT_EQ(section.left, 0.0f);
  EXPECT_EQ(section.right, 0.0f);
  EXPECT_EQ(section.top, 0.0f);
  EXPECT_EQ(section.bottom, 0.0f);
}

// The low two bits of the flags count quarter turns, and an odd count swaps width and height. The
// cases 4 | 1 and 8 | 2 show that higher bits do not affect this.
TEST(SectionData, QuarterTurnsTradeTheDisplaySize) {
  const struct {
    std::int32_t flags;
    std::int32_t width;
    std::int32_t height;
  } cases[] = {{0, 10, 20}, {1, 20, 10}, {2, 10, 20}, {3, 20, 10}, {4 | 1, 20, 10}, {8 | 2, 10, 20}};
  for (const auto& c : cases) {
    SectionData section;
    section.width = 10;
    section.height = 20;
    section.flags = c.flags;
    EXPECT_EQ(section.DisplayWidth(), c.width) << c.flags;
    EXPECT_EQ(section.DisplayHeight(), c.height) << c.flags;
  }
}

TEST(AssetTypes, TextsMatchExactly) {
  EXPECT_EQ(AssetTypeFromText("Image"), AssetImage);
  EXPECT_EQ(AssetTypeFromText("Layered Map"), AssetLayeredMap);
  EXPECT_EQ(AssetTypeFromText("Script"), AssetScript);
  EXPECT_EQ(AssetTypeFromText("LayeredMap"), AssetNone);
  EXPECT_EQ(AssetTypeFromText("image"), AssetNone);
  EXPECT_EQ(AssetTypeFromText(""), AssetNone);
  // The types 1 to 14 survive the way to text and back; 15 lies past them and gives an empty text,
  // not null.
  for (std::int32_t type = 1; type <= 14; ++type) EXPECT_EQ(AssetTypeFromText(AssetTypeText(type)), type);
  EXPECT_STREQ(AssetTypeText(15), "");
}

TEST(AssetObjects, GetDataComparesTheKindWithoutCase) {
  KAssetImage image;
  image.texture = FakeTexture();
  EXPECT_EQ(image.GetData("TEXTURE"), static_cast<void*>(FakeTexture()));
  EXPECT_EQ(image.GetData("Section"), nullptr);
  // One letter more than a known kind, so a comparison of the beginning alone would wrongly match.
  EXPECT_EQ(image.GetData("Textures"), nullptr);
  EXPECT_EQ(image.GetData(nullptr), nullptr);

  KAssetImageSection section;
  EXPECT_EQ(section.GetData("section"), &section.section);

  KAssetAnimation animation;
  EXPECT_EQ(animation.GetData("Animation"), &animation.animation);
  EXPECT_EQ(animation.GetData("AnimationID"), nullptr);  // id 0 comes back as the value 0
  animation.id = 7;
  // The id travels as the pointer's value, so callers must convert it back and not follow it.
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(animation.GetData("animationid")), 7);

  KAssetSpline spline;
  EXPECT_EQ(spline.GetData("SPLINE"), &spline.spline);
  KAssetValueList list;
  EXPECT_EQ(list.GetData("Values"), nullptr);
}

// The result of Clear is no sign of success: the tileset answers false although its tiles are
// gone, and the layered map answers true.
TEST(AssetObjects, ClearAnswersPerClass) {
  KAssetTileset tileset;
  tileset.AddSectionTile("Grass", 2);
  tileset.AddAnimationTile("Water", 3);
  ASSERT_EQ(tileset.tiles.size(), 2u);
  EXPECT_EQ(tileset.tiles[0].section, "Grass");
  EXPECT_EQ(tileset.tiles[0].animation, "");
  EXPECT_EQ(tileset.tiles[1].animation, "Water");
  EXPECT_EQ(tileset.tiles[1].type, 3);
  EXPECT_FALSE(tileset.Clear());
  EXPECT_TRUE(tileset.tiles.empty());

  KAssetLayeredMap map;
  EXPECT_TRUE(map.Clear());
  KAssetScript script;
  EXPECT_FALSE(script.Clear());
}

TEST(AssetObjects, ValueTablesAndLists) {
  KAssetValueTable table;
  // Setting index 3 in an empty table grows it to four values, with 0 to 2 empty. Setting index 1
  // afterwards stays inside and keeps the size.
  table.Set(3, "d");
  ASSERT_EQ(table.values.size(), 4u);
  EXPECT_EQ(table.values[0], "");
  EXPECT_EQ(table.values[3], "d");
  table.Set(1, "b");
  EXPECT_EQ(table.values.size(), 4u);
  EXPECT_EQ(table.values[1], "b");

  KAssetValueList list;
  list.Set("Speed", "1");
  list.Set("Speed", "2");
  EXPECT_EQ(list.Get("Speed"), "2");
  EXPECT_EQ(list.Get("speed"), "");
  // Get returns a reference, and two misses refer to the same string.
  EXPECT_EQ(&list.Get("a"), &list.Get("b"));
}

// Control points are positions in the same space as the point, not offsets from it.
SplinePoint Point(SplineVector p, SplineVector c1, SplineVector c2, bool align, bool equal) {
  SplinePoint point;
  point.position = p;
  point.control1 = c1;
  point.control2 = c2;
  point.align = align;
  point.equalLength = equal;
  return point;
}

// Mirroring gives 2 * 10 - 0 = 20. With align alone, the second point's distance 5 is laid
// opposite the first, giving (5, 0, 0); with equal length alone, its direction is kept at distance
// 2, giving (0, 2, 0). Where the first control point lies on the position there is no direction,
// and the second ends there too.
TEST(Spline, SecondControlPointFollowsTheRules) {
  const struct {
    SplinePoint point;
    SplineVector expected;
  } cases[] = {
      // Both rules mirror the first control point through the position, whatever the second was.
      {Point({10, 0, 0}, {0, 0, 0}, {10, 0, 0}, true, true), {20, 0, 0}},
      {Point({10, 0, 0}, {0, 0, 0}, {3, 7, 0}, true, true), {20, 0, 0}},
      {Point({1, 2, 3}, {1, 2, 3}, {5, 5, 5}, true, true), {1, 2, 3}},
      // Align keeps the second's distance on the far side of the line.
      {Point({0, 0, 0}, {-2, 0, 0}, {0, 5, 0}, true, false), {5, 0, 0}},
      // Equal length keeps the second's direction at the first's distance.
      {Point({0, 0, 0}, {-2, 0, 0}, {0, 5, 0}, false, true), {0, 2, 0}},
      {Point({0, 0, 0}, {-2, 0, 0}, {0, 5, 0}, false, false), {0, 5, 0}},
  };
  for (const auto& c : cases) {
    Spline spline;
    // AddPoint returns the new point's index and has applied the rules by the time it returns.
    EXPECT_EQ(spline.AddPoint(c.point), 0);
    const SplineVector& got = spline.points[0].control2;
    EXPECT_NEAR(got.x, c.expected.x, 1e-5);
    EXPECT_NEAR(got.y, c.expected.y, 1e-5);
    EXPECT_NEAR(got.z, c.expected.z, 1e-5);
  }
}

TEST(Spline, LoadsThePointsOfASplineElement) {
  Qor::Strings::XMLElement element("Spline");
  auto point = std::make_unique<Qor::Strings::XMLElement>("Point");
  point->SetAttribute("X", "10");
  point->SetAttribute("Y", "5");
  point->SetAttribute("ControlX1", "4");
  point->SetAttribute("ControlY1", "5");
  // Has no effect on the result: neither rule is switched off here, so the second control point is
  // mirrored to 2 * 10 - 4 = 16.
  point->SetAttribute("ControlX2", "99");
  element.AddChild(std::move(point));
  // Children with another name are passed over, which leaves two points of three children.
  element.AddChild(std::make_unique<Qor::Strings::XMLElement>("Other"));
  element.AddChild(std::make_unique<Qor::Strings::XMLElement>("Point"));

  Spline spline;
  ASSERT_TRUE(spline.LoadXML(&element));
  EXPECT_TRUE(spline.loaded);
  ASSERT_EQ(spline.points.size(), 2u);
  EXPECT_FLOAT_EQ(spline.points[0].control2.x, 16.0f);
  EXPECT_FLOAT_EQ(spline.points[0].control2.y, 5.0f);
  EXPECT_TRUE(spline.points[0].align);
  EXPECT_EQ(spline.points[1].position.x, 0.0f);

  Qor::Strings::XMLElement wrong("Curve");
  // A refused element also drops the points of the earlier load.
  EXPECT_FALSE(spline.LoadXML(&wrong));
  EXPECT_TRUE(spline.points.empty());
  EXPECT_FALSE(spline.LoadXML(nullptr));
}

}  // namespace
