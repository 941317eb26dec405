/*
 * Runs the renderer's drawing layer against RecordingBasicRenderer, which stores the quads, lines
 * and device calls it is given so that tests can compare them with expected values. Sections,
 * outlines and blend presets are checked by what they emit; state restoring, mode lists,
 * projection and texture lists by what they keep and report. The records pile up over calls, so
 * tests that repeat a step on one renderer clear them in between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/renderer_d3d9/drawing/RecordingBasicRenderer.h"

namespace {

using RendererTest::FakeTexture;
using RendererTest::RecordingBasicRenderer;

// A 32 by 16 section at (0, 0) of a 64 by 64 texture: u 0 to 0.5, v 0 to 0.25.
class SectionTest : public ::testing::Test {
 protected:
  SectionTest() : texture(64, 64, Qor::Graphic::ImageFormat::A8R8G8B8) {
    section.texture = &texture;
    section.width = 32;
    section.height = 16;
    section.UpdateTexCoords(64, 64);
  }
  // Expects an empty record, since it checks that the call leaves exactly one quad in it. The
  // reference dies with the next quads.clear(). A width or height of -1 means the section's own.
  const RendererTest::Quad2d& Draw(int x, int y, int flags, int w = -1, int h = -1) {
    renderer.RenderTextureSectionColour2d(x, y, &section, 0xff00ff00u, w, h, flags, 0.5f);
    EXPECT_EQ(renderer.quads.size(), 1u);
    return renderer.quads.back();
  }

  FakeTexture texture;
  Korvo::SectionData section;
  RecordingBasicRenderer renderer;
};

TEST_F(SectionTest, PositionAndSizeFollowTheAlignmentFlags) {
  // Centring subtracts half the size: 100 - 16 = 84 and 100 - 8 = 92. Right and bottom anchors
  // name the last pixel covered, hence 50 - 10 + 1 = 41. Centring after a turn uses the swapped
  // width: 7 - 16 / 2 = -1.
  struct Case {
    int x, y, flags, w, h;
    int expectX, expectY, expectW, expectH;
  } cases[] = {
      {100, 100, 0, -1, -1, 100, 100, 32, 16},
      {100, 100, 1, -1, -1, 100, 100, 16, 32},        // a quarter turn trades width and height
      {100, 100, 0x10 | 0x20, -1, -1, 84, 92, 32, 16},  // centred
      {50, 0, 0x80, 10, -1, 41, 0, 10, 16},           // x names the right column
      {0, 50, 0x40, -1, 10, 0, 41, 32, 10},           // y names the bottom row
      {7, 7, 3 | 0x10, -1, -1, -1, 7, 16, 32},        // three quarter turns, centred on the turned width
  };
  for (const Case& c : cases) {
    renderer.quads.clear();
    const auto& quad = Draw(c.x, c.y, c.flags, c.w, c.h);
    EXPECT_EQ(quad.x, c.expectX) << "flags " << c.flags;
    EXPECT_EQ(quad.y, c.expectY) << "flags " << c.flags;
    EXPECT_EQ(quad.w, c.expectW) << "flags " << c.flags;
    EXPECT_EQ(quad.h, c.expectH) << "flags " << c.flags;
    EXPECT_EQ(quad.texture, &texture);
    EXPECT_EQ(quad.colours[3], 0xff00ff00u);
  }
}

TEST_F(SectionTest, TextureCornersFollowRotationAndMirrorFlags) {
  // Corners TL, TR, BL, BR of the section as (u, v).
  const float TL[2] = {0.0f, 0.0f}, TR[2] = {0.5f, 0.0f}, BL[2] = {0.0f, 0.25f}, BR[2] = {0.5f, 0.25f};
  // The rows list which section corner lands on the quad's top left, top right, bottom left and
  // bottom right. Flag 1 puts TR at the top left, a quarter turn counterclockwise; flag 3 puts BL
  // there, a quarter turn clockwise.
  struct Case {
    int flags;
    const float* corners[4];
  } cases[] = {
      {0, {TL, TR, BL, BR}},    {1, {TR, BR, TL, BL}},    {2, {BR, BL, TR, TL}},
      {3, {BL, TL, BR, TR}},    {0x04, {TR, TL, BR, BL}}, {0x08, {BL, BR, TL, TR}},
      {0x04 | 0x08, {BR, BL, TR, TL}},  // both mirrors equal a half turn
  };
  for (const Case& c : cases) {
    renderer.quads.clear();
    const auto& quad = Draw(0, 0, c.flags);
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(quad.tex[2 * i], c.corners[i][0]) << "flags " << c.flags << " corner " << i;
      EXPECT_FLOAT_EQ(quad.tex[2 * i + 1], c.corners[i][1]) << "flags " << c.flags << " corner " << i;
    }
  }
}

TEST_F(SectionTest, SectionFlagsApplyWhenTheCallGivesNone) {
  // An argument of -1 has all bits set, so it must be recognised as no flags given before single
  // bits are tested. The section's own flags then mirror in x and centre: 100 - 16 = 84, and u
  // starts at 0.5.
  section.flags = 0x04 | 0x10;
  const auto& quad = Draw(100, 0, -1);
  EXPECT_EQ(quad.x, 84);
  EXPECT_FLOAT_EQ(quad.tex[0], 0.5f);
}

TEST_F(SectionTest, ThreeDimensionalSectionIgnoresAlignment) {
  const float p[4][3] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  renderer.RenderTextureSection3d(p[0], p[1], p[2], p[3], &section, 1, 2, 3, 4, 1 | 0x10);
  ASSERT_EQ(renderer.quads3d.size(), 1u);
  EXPECT_FLOAT_EQ(renderer.quads3d[0].tex[0], 0.5f);  // TR first after a quarter turn
  EXPECT_EQ(renderer.quads3d[0].texture, &texture);
}

TEST_F(SectionTest, NullSectionDrawsNothing) {
  renderer.RenderTextureSectionColour2d(0, 0, nullptr, 0, -1, -1, -1, 0.0f);
  EXPECT_TRUE(renderer.quads.empty());
}

// Exact comparison works because the coordinates are small whole numbers. Direction counts: a line
// with its ends swapped does not match.
bool SameLine(const RendererTest::Line& line, float x1, float y1, float x2, float y2) {
  return line.from[0] == x1 && line.from[1] == y1 && line.to[0] == x2 && line.to[1] == y2;
}

TEST(CompoundShapes, RectOutlineEndsOnTheLastPixels) {
  RecordingBasicRenderer renderer;
  const int position[2] = {10, 10};
  const int size[2] = {5, 3};
  // The far edges lie at start + size - 1: 10 + 5 - 1 = 14 and 10 + 3 - 1 = 12.
  renderer.RenderRect2d(position, size, 0xffffffffu, 0.0f);
  ASSERT_EQ(renderer.lines.size(), 4u);
  EXPECT_TRUE(SameLine(renderer.lines[0], 10, 10, 14, 10));
  EXPECT_TRUE(SameLine(renderer.lines[1], 14, 10, 14, 12));
  EXPECT_TRUE(SameLine(renderer.lines[2], 10, 10, 10, 12));
  EXPECT_TRUE(SameLine(renderer.lines[3], 10, 12, 14, 12));
}

TEST(CompoundShapes, BoxOutlineHasTwelveDistinctAxisEdges) {
  RecordingBasicRenderer renderer;
  const float min[3] = {0, 0, 0};
  const float max[3] = {1, 2, 3};
  renderer.RenderBoxOutline3d(min, max, 0);
  ASSERT_EQ(renderer.lines.size(), 12u);
  for (const auto& line : renderer.lines) {
    // min and max differ on all three axes, so a true edge changes one coordinate, a diagonal two
    // or three, and a collapsed line none.
    int changed = 0;
    for (int a = 0; a < 3; ++a) {
      changed += line.from[a] != line.to[a];
      EXPECT_TRUE(line.from[a] == min[a] || line.from[a] == max[a]);
    }
    EXPECT_EQ(changed, 1);
  }
}

TEST(CompoundShapes, QuadWithoutTextureHasZeroCoordinates) {
  RecordingBasicRenderer renderer;
  renderer.RenderQuad2d(1, 2, 3, 4, 5, 0, 0, 0, 0.25f);
  ASSERT_EQ(renderer.quads.size(), 1u);
  for (float t : renderer.quads[0].tex) EXPECT_EQ(t, 0.0f);
  EXPECT_EQ(renderer.quads[0].colours[0], 5u);
}

TEST(BlendPresets, KnownPresetsSendTheirStatesAndOthersNothing) {
  RecordingBasicRenderer renderer;
  renderer.SetBlendPreset(static_cast<BlendPreset>(0));
  renderer.SetBlendPreset(static_cast<BlendPreset>(9));
  EXPECT_TRUE(renderer.calls.empty());
  renderer.SetBlendPreset(BlendPreset::AlphaBlendTested);
  // Each string is state, value and stage, in the order sent. The last two entries address stage 1
  // and the rest stage 0.
  const std::vector<std::string> expected = {
      "SetState 4 0 0",  "SetState 3 0 0",  "SetState 5 4 0",  "SetState 6 5 0",  "SetState 15 17 0",
      "SetState 14 8 0", "SetState 7 12 0", "SetState 8 11 0", "SetState 9 10 0", "SetState 10 12 0",
      "SetState 11 11 0", "SetState 12 10 0", "SetState 7 1 1", "SetState 10 1 1"};
  EXPECT_EQ(renderer.calls, expected);
}

TEST(DeviceStates, RestoreSendsCachedStatesThenTransformsMaterialAndUsedLights) {
  RecordingBasicRenderer renderer;
  renderer.RestoreDeviceStates();
  EXPECT_EQ(renderer.calls, (std::vector<std::string>{"SetTransform 0", "SetTransform 1", "SetTransform 2",
                                                      "SetTransform 3", "SetTransform 4", "SetMaterial"}));
  renderer.SetState(RenderStateType::MinFilter, FilterLinear, 1);
  renderer.SetState(RenderStateType::DepthTest, StateOff, 0);
  Light light;
  light.type = LightPoint;
  renderer.SetLight(3, &light);
  // Drops the calls recorded while setting up. The restore then sends state 0 before state 22, by
  // number and not in the order they were set, and light 3 alone because no other was given.
  renderer.calls.clear();
  renderer.RestoreDeviceStates();
  EXPECT_EQ(renderer.calls,
            (std::vector<std::string>{"SetState 0 1 0", "SetState 22 26 1", "SetTransform 0", "SetTransform 1",
                                      "SetTransform 2", "SetTransform 3", "SetTransform 4", "SetMaterial",
                                      "SetLight 3"}));
  EXPECT_EQ(renderer.CachedStates().size(), 2u);
}

TEST(ModeList, SortsByWidthHeightFormatWithoutDuplicates) {
  RecordingBasicRenderer renderer;
  using F = Qor::Graphic::ImageFormat;
  // Five entries with 800 by 600 X8R8G8B8 twice leave four. At equal size the format decides,
  // R5G6B5 before X8R8G8B8.
  renderer.ModeList() = {{800, 600, F::X8R8G8B8, false}, {640, 480, F::R5G6B5, false},
                         {800, 600, F::X8R8G8B8, false}, {1024, 768, F::R5G6B5, false},
                         {800, 600, F::R5G6B5, false}};
  renderer.SortModes();
  ASSERT_EQ(renderer.ModeCount(), 4);
  const auto& modes = renderer.Modes();
  EXPECT_EQ(modes[0].width, 640);
  EXPECT_EQ(modes[1].format, F::R5G6B5);
  EXPECT_EQ(modes[2].format, F::X8R8G8B8);
  EXPECT_EQ(modes[3].width, 1024);
}

TEST(ModeList, GetModesCopiesWhatFitsAndTellsWhenNotAll) {
  RecordingBasicRenderer renderer;
  using F = Qor::Graphic::ImageFormat;
  renderer.ModeList() = {{640, 480, F::R5G6B5, false}, {800, 600, F::R5G6B5, true}};
  DisplayMode out[2];
  // The second argument is the buffer's size in bytes, with 16 for one mode: 31 bytes hold one
  // whole entry, so the second stays untouched and the result is false; 32 hold both.
  EXPECT_FALSE(renderer.GetModes(out, 31));
  EXPECT_EQ(out[0].width, 640);
  EXPECT_EQ(out[1].width, 0);
  EXPECT_TRUE(renderer.GetModes(out, 32));
  EXPECT_TRUE(out[1].fullscreen);
  renderer.ModeList().clear();
  EXPECT_TRUE(renderer.GetModes(nullptr, 0));
}

class ProjectionTest : public ::testing::Test {
 protected:
  ProjectionTest() {
    Viewport vp;
    vp.x = 10;
    vp.y = 20;
    vp.width = 640;
    vp.height = 480;
    renderer.SetViewport(&vp);
    Qor::matrix4 world, view, projection;
    world.setRotationZ(30.0f);
    // Moves points 5 deeper, so the world z values 0, 3 and -1 used below give w' of 5, 8 and 4,
    // none of them zero; the rotation about z does not change depth.
    view.setTranslation(0.0f, 0.0f, 5.0f);
    // A perspective projection: z' = (z - 1) * 1.01, w' = z.
    projection.m[0] = 1.5f;
    projection.m[5] = 2.0f;
    projection.m[10] = 1.01f;
    projection.m[11] = 1.0f;
    projection.m[14] = -1.01f;
    renderer.SetTransform(TransformType::World, &world);
    renderer.SetTransform(TransformType::View, &view);
    renderer.SetTransform(TransformType::Projection, &projection);
  }
  RecordingBasicRenderer renderer;
};

TEST_F(ProjectionTest, UnprojectGivesTheProjectedPointBack) {
  const float points[][3] = {{0.0f, 0.0f, 0.0f}, {1.0f, -2.0f, 3.0f}, {-0.5f, 0.25f, -1.0f}};
  for (const auto& p : points) {
    // Works on a copy because both calls write in place. ProjectToScreen() uses the matrices kept
    // by the renderer and Unproject() those passed in, hence the getters in between.
    float q[3] = {p[0], p[1], p[2]};
    renderer.ProjectToScreen(q);
    Viewport vp;
    Qor::matrix4 projection, view, world;
    renderer.GetViewport(&vp);
    renderer.GetTransform(&projection, TransformType::Projection);
    renderer.GetTransform(&view, TransformType::View);
    renderer.GetTransform(&world, TransformType::World);
    renderer.Unproject(q, &vp, &projection, &view, &world);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(q[a], p[a], 1e-3f);
  }
}

TEST_F(ProjectionTest, ScreenToRayRunsThroughTheProjectedPoint) {
  float p[3] = {0.5f, 0.5f, 0.0f};
  renderer.ProjectToScreen(p);
  float nearPoint[3], farPoint[3];
  // Takes whole pixels, so the casts cut the fractions of the projected position; the depth order
  // compared below does not depend on them.
  renderer.ScreenToRay(static_cast<int>(p[0]), static_cast<int>(p[1]), nearPoint, farPoint, 0.0f);
  EXPECT_LT(nearPoint[2], farPoint[2]);  // the far end lies deeper (in view space it is further from the eye)
}

TEST(Projection, SingularTransformsLeaveThePointAndReportFailure) {
  RecordingBasicRenderer renderer;
  Viewport vp;
  vp.width = 100;
  vp.height = 100;
  Qor::matrix4 identity, singular;
  identity.setIdentity();
  float p[3] = {30.0f, 40.0f, 0.5f};
  EXPECT_FALSE(renderer.UnprojectPoint(p, vp, singular, identity, identity));
  EXPECT_EQ(p[0], 30.0f);
  EXPECT_EQ(p[1], 40.0f);
  EXPECT_EQ(p[2], 0.5f);
  EXPECT_TRUE(renderer.UnprojectPoint(p, vp, identity, identity, identity));
  // Pixels map to -1 to 1 with y pointing up: 30 / 100 * 2 - 1 = -0.4 and 1 - 40 / 100 * 2 = 0.2.
  EXPECT_NEAR(p[0], -0.4f, 1e-6f);
  EXPECT_NEAR(p[1], 0.2f, 1e-6f);
}

TEST(Projection, APointWithoutAScreenPositionStaysAndTheOthersMove) {
  RecordingBasicRenderer renderer;
  Viewport vp;
  vp.width = 100;
  vp.height = 100;
  renderer.SetViewport(&vp);
  Qor::matrix4 identity, projection;
  identity.setIdentity();
  // w' = x + y - z.
  projection.setIdentity();
  projection.at(0, 3) = 1.0f;
  projection.at(1, 3) = 1.0f;
  projection.at(2, 3) = -1.0f;
  projection.at(3, 3) = 0.0f;
  renderer.SetTransform(TransformType::Projection, &projection);
  renderer.SetTransform(TransformType::View, &identity);
  renderer.SetTransform(TransformType::World, &identity);
  // w' is 1 + 2 - 3 = 0 for the first point and 0 for the origin, so there is nothing to divide by
  // and both must stay.
  struct Case {
    float point[3];
    bool moves;
  } cases[] = {
      {{1.0f, 2.0f, 3.0f}, false},
      {{0.0f, 0.0f, 0.0f}, false},
      {{1.0f, 1.0f, 1.0f}, true},  // w' = 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point[0] + 10 * c.point[1] + 100 * c.point[2]);
    float given[3] = {c.point[0], c.point[1], c.point[2]};
    float kept[3] = {c.point[0], c.point[1], c.point[2]};
    renderer.Project(given, &vp, &projection, &identity, &identity);
    renderer.ProjectToScreen(kept);
    for (float* p : {given, kept}) {
      for (int a = 0; a < 3; ++a) EXPECT_TRUE(std::isfinite(p[a]));
      const bool moved = p[0] != c.point[0] || p[1] != c.point[1] || p[2] != c.point[2];
      EXPECT_EQ(moved, c.moves);
    }
  }
  // Back from the screen: with w = 1 - x' the right edge lies at infinity.
  Qor::matrix4 inverseOfThat;
  inverseOfThat.setIdentity();
  // UnprojectPoint() works with the inverse, where this entry becomes -1. Pixel x = 100 of 100 is
  // x' = 1, so w = 1 - 1 = 0.
  inverseOfThat.at(0, 3) = 1.0f;
  float edge[3] = {100.0f, 50.0f, 0.5f};
  EXPECT_FALSE(renderer.UnprojectPoint(edge, vp, inverseOfThat, identity, identity));
  EXPECT_EQ(edge[0], 100.0f);
  EXPECT_EQ(edge[1], 50.0f);
  EXPECT_EQ(edge[2], 0.5f);
}

TEST(ResourceLists, DestroyTextureLeavesUnlistedTexturesAlone) {
  RecordingBasicRenderer renderer;
  FakeTexture outside(8, 8, Qor::Graphic::ImageFormat::A8R8G8B8);
  // The object lives on the stack and is not in the renderer's list, so the call must neither
  // release nor delete it.
  renderer.DestroyTexture(&outside);
  EXPECT_EQ(outside.releases, 0);
  KTexture* listed = renderer.CreateTexture(8, 8, Qor::Graphic::ImageFormat::A8R8G8B8, 1, false);
  renderer.ReleaseAllTextures();
  // Releasing keeps the object alive, so its counter can still be read; after DestroyTexture() the
  // pointer must not be used.
  EXPECT_EQ(static_cast<FakeTexture*>(listed)->releases, 1);
  renderer.DestroyTexture(listed);
  EXPECT_TRUE(renderer.Textures().empty());
}

TEST(PixelOffsetAndViewports, KeptValuesAreReported) {
  RecordingBasicRenderer renderer;
  // Starting from nonzero values shows that the getters overwrite the caller's data, as with the
  // width of 7 below.
  float offset[2] = {1.0f, 1.0f};
  renderer.PixelOffset(offset);
  EXPECT_EQ(offset[0], 0.0f);
  Viewport second;
  second.width = 7;
  renderer.GetSecondViewport(&second);
  EXPECT_EQ(second.width, 0u);
  EXPECT_EQ(second.maxZ, 1.0f);
}

}  // namespace
