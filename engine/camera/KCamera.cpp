/*
 * Turns eye, target and up into a view matrix and combines it with a scale. SetLookAt and SetScale
 * store their values and then call UpdateView, so View and Combined match the last setter.
 */
#include "engine/camera/KCamera.h"

#include <cmath>

namespace Korvo {
namespace {

KVector3 Difference(const KVector3& a, const KVector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

KVector3 Cross(const KVector3& a, const KVector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const KVector3& a, const KVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The vector scaled to length 1; a vector of length 0 stays as it is.
KVector3 Normalised(const KVector3& v) {
  float length = std::sqrt(Dot(v, v));
  if (length == 0.0f) return v;
  return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

// For example, eye (0,0,-5), target (0,0,0) and up (0,1,0) give the axes (1,0,0), (0,1,0), (0,0,1)
// and the last row (0,0,5,1), so the target lies 5 in front of the eye.
Qor::matrix4 BuildLookAt(const KVector3& eye, const KVector3& target, const KVector3& up) {
  KVector3 z = Normalised(Difference(target, eye));
  // The cross product makes x perpendicular to z even when up is not; an up parallel to z gives
  // zero x and y axes.
  KVector3 x = Normalised(Cross(up, z));
  KVector3 y = Cross(z, x);
  Qor::matrix4 view;
  const KVector3 axes[3] = {x, y, z};
  for (int column = 0; column < 3; ++column) {
    view.at(0, column) = axes[column].x;
    view.at(1, column) = axes[column].y;
    view.at(2, column) = axes[column].z;
    view.at(3, column) = -Dot(axes[column], eye);
  }
  view.at(3, 3) = 1.0f;
  return view;
}

KCamera::KCamera() {
  scaleMatrix_.setIdentity();
  UpdateView();
}

void KCamera::SetLookAt(const KVector3& position, const KVector3& target, const KVector3& up) {
  position_ = position;
  target_ = target;
  up_ = Normalised(up);
  direction_ = Normalised(Difference(target, position));
  UpdateView();
}

void KCamera::SetScale(float sx, float sy, float sz) {
  scale_ = {sx, sy, sz};
  scaleMatrix_.setIdentity();
  scaleMatrix_.at(0, 0) = sx;
  scaleMatrix_.at(1, 1) = sy;
  scaleMatrix_.at(2, 2) = sz;
  UpdateView();
}

void KCamera::UpdateView() {
  view_ = BuildLookAt(position_, target_, up_);
  // With row vectors the left factor acts first: a point is scaled in world space, then moved into
  // view space.
  scaleMatrix_.multiply(combined_, view_);
}

}  // namespace Korvo
