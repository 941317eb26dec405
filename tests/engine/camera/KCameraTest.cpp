/*
 * Checks the matrices and vectors that a KCamera derives from a look-at and a scale. The tests set
 * up a camera through SetLookAt and SetScale and compare View() and Combined() element by element,
 * or send points through Combined() with a row-vector product. In that convention the translation
 * sits in the fourth row.
 */
#include "engine/camera/KCamera.h"

#include <gtest/gtest.h>

namespace {

using Korvo::KCamera;
using Korvo::KVector3;

// The point (x, y, z, 1) as a row vector times the matrix.
KVector3 Transform(const Qor::matrix4& m, const KVector3& p) {
  // The fourth column must leave w at 1, since the coordinates below are returned without dividing
  // by it.
  float w = p.x * m.at(0, 3) + p.y * m.at(1, 3) + p.z * m.at(2, 3) + m.at(3, 3);
  EXPECT_FLOAT_EQ(w, 1.0f);
  return {p.x * m.at(0, 0) + p.y * m.at(1, 0) + p.z * m.at(2, 0) + m.at(3, 0),
          p.x * m.at(0, 1) + p.y * m.at(1, 1) + p.z * m.at(2, 1) + m.at(3, 1),
          p.x * m.at(0, 2) + p.y * m.at(1, 2) + p.z * m.at(2, 2) + m.at(3, 2)};
}

TEST(KCamera, ANewCameraHasTheIdentityView) {
  KCamera camera;
  Qor::matrix4 identity;
  identity.setIdentity();
  for (int i = 0; i < 16; ++i) {
    EXPECT_FLOAT_EQ(camera.View().m[i], identity.m[i]) << i;
    EXPECT_FLOAT_EQ(camera.Combined().m[i], identity.m[i]) << i;
  }
}

TEST(KCamera, LookingDownAtTheScreenFlipsYAndKeepsTheDistance) {
  KCamera camera;
  // The up vector has length 5 and must come out with length 1. The eye lies 10 in front of the
  // plane z = 0, which becomes the depth of each point.
  camera.SetLookAt({0, 600, 10}, {0, 600, 0}, {0, -5, 0});
  EXPECT_FLOAT_EQ(camera.Up().y, -1.0f);
  EXPECT_FLOAT_EQ(camera.Direction().z, -1.0f);
  const KVector3 points[] = {{0, 0, 0}, {800, 600, 0}, {123, 45, 0}};
  for (const KVector3& p : points) {
    // For example, (123, 45, 0) must arrive at (123, 555, 10).
    KVector3 v = Transform(camera.Combined(), p);
    EXPECT_FLOAT_EQ(v.x, p.x);
    EXPECT_FLOAT_EQ(v.y, 600 - p.y);
    EXPECT_FLOAT_EQ(v.z, 10.0f);
  }
}

TEST(KCamera, ScaleDoublesTheFirstThreeRowsOfTheView) {
  KCamera camera;
  camera.SetLookAt({1, 2, 3}, {4, 6, 3}, {0, 0, 1});
  camera.SetScale(2, 2, 2);
  // The fourth row holds the translation, so its expected factor stays 1.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_FLOAT_EQ(camera.Combined().at(r, c), (r < 3 ? 2.0f : 1.0f) * camera.View().at(r, c)) << r << "," << c;
}

TEST(KCamera, LeavesVectorsOfLengthZeroAsGiven) {
  KCamera camera;
  // Eye and target coincide and up is zero, so dividing by either length would give NaN.
  camera.SetLookAt({1, 1, 1}, {1, 1, 1}, {0, 0, 0});
  EXPECT_FLOAT_EQ(camera.Direction().x, 0.0f);
  EXPECT_FLOAT_EQ(camera.Up().y, 0.0f);
  for (float value : camera.View().m) EXPECT_FALSE(value != value);  // no NaN
}

}  // namespace
