/*
 * Fills, multiplies and inverts 4-by-4 matrices stored row by row. Functions that change a matrix
 * return it, so calls can be chained. The product and the inverse are built in a local matrix and
 * copied out last, because the destination may also be an input whose elements are still being
 * read.
 */
#include "base/math/Matrix4.h"

#include <cmath>

#include "base/log/DebugLog.h"
#include "base/math/MathConstants.h"

namespace Qor {
matrix4& matrix4::setIdentity() {
  // Diagonal element i sits at index 4 * i + i, so the ones fall on 0, 5, 10 and 15.
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  return *this;
}

matrix4& matrix4::setTranslation(float x, float y, float z) {
  setIdentity();
  at(3, 0) = x;
  at(3, 1) = y;
  at(3, 2) = z;
  return *this;
}

matrix4& matrix4::setRotationZ(float angle) {
  const float radians = angle * kSinglePi / 180.0f;
  const float c = static_cast<float>(std::cos(static_cast<double>(radians)));
  const float s = static_cast<float>(std::sin(static_cast<double>(radians)));
  *this = matrix4();
  at(0, 0) = c;
  // With row vectors, an angle of 90 makes the first row about (0, 1, 0, 0), so a point on the x
  // axis turns onto the y axis.
  at(0, 1) = s;
  at(1, 0) = -s;
  at(1, 1) = c;
  at(2, 2) = 1.0f;
  at(3, 3) = 1.0f;
  return *this;
}

matrix4& matrix4::multiply(matrix4& result, const matrix4& other) const {
  matrix4 product;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      // Row times column applies this first. A translation by (1, 0, 0) times a rotation by 90
      // degrees takes the origin to (1, 0, 0) and then to about (0, 1, 0).
      for (int k = 0; k < 4; ++k) sum += at(r, k) * other.at(k, c);
      product.at(r, c) = sum;
    }
  return result.copyFrom(product);
}

matrix4& matrix4::copyFrom(const matrix4& other) {
  for (int i = 0; i < 16; ++i) m[i] = other.m[i];
  return *this;
}

// The adjugate from the 2-by-2 minors of the top two and the bottom two rows.
bool matrix4::getInverse(matrix4& out) const {
  const float* a = m;
  // The s minors come from rows 0 and 1, the c minors from rows 2 and 3. Equal numbers mean equal
  // column pairs: 0 is columns 0 and 1, 5 is columns 2 and 3. The determinant pairs each s with
  // the c of the two remaining columns, hence s0 with c5.
  const float s0 = a[0] * a[5] - a[4] * a[1];
  const float s1 = a[0] * a[6] - a[4] * a[2];
  const float s2 = a[0] * a[7] - a[4] * a[3];
  const float s3 = a[1] * a[6] - a[5] * a[2];
  const float s4 = a[1] * a[7] - a[5] * a[3];
  const float s5 = a[2] * a[7] - a[6] * a[3];
  const float c5 = a[10] * a[15] - a[14] * a[11];
  const float c4 = a[9] * a[15] - a[13] * a[11];
  const float c3 = a[9] * a[14] - a[13] * a[10];
  const float c2 = a[8] * a[15] - a[12] * a[11];
  const float c1 = a[8] * a[14] - a[12] * a[10];
  const float c0 = a[8] * a[13] - a[12] * a[9];
  const float determinant = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // Only an exact zero is refused. A scale of 0.001 on three axes has a determinant of about 1e-9
  // and is still inverted.
  if (determinant == 0.0f) {
    DebugLogF("matrix4::getInverse failed");
    return false;
  }
  const float f = 1.0f / determinant;
  matrix4 r;
  // For a scale of 2 on three axes the determinant is 8 and c5 is 2, so this gives 2 * 2 / 8 =
  // 0.5.
  r.m[0] = (a[5] * c5 - a[6] * c4 + a[7] * c3) * f;
  r.m[1] = (-a[1] * c5 + a[2] * c4 - a[3] * c3) * f;
  r.m[2] = (a[13] * s5 - a[14] * s4 + a[15] * s3) * f;
  r.m[3] = (-a[9] * s5 + a[10] * s4 - a[11] * s3) * f;
  r.m[4] = (-a[4] * c5 + a[6] * c2 - a[7] * c1) * f;
  r.m[5] = (a[0] * c5 - a[2] * c2 + a[3] * c1) * f;
  r.m[6] = (-a[12] * s5 + a[14] * s2 - a[15] * s1) * f;
  r.m[7] = (a[8] * s5 - a[10] * s2 + a[11] * s1) * f;
  r.m[8] = (a[4] * c4 - a[5] * c2 + a[7] * c0) * f;
  r.m[9] = (-a[0] * c4 + a[1] * c2 - a[3] * c0) * f;
  r.m[10] = (a[12] * s4 - a[13] * s2 + a[15] * s0) * f;
  r.m[11] = (-a[8] * s4 + a[9] * s2 - a[11] * s0) * f;
  r.m[12] = (-a[4] * c3 + a[5] * c1 - a[6] * c0) * f;
  r.m[13] = (a[0] * c3 - a[1] * c1 + a[2] * c0) * f;
  r.m[14] = (-a[12] * s3 + a[13] * s1 - a[14] * s0) * f;
  r.m[15] = (a[8] * s3 - a[9] * s1 + a[10] * s0) * f;
  out = r;
  return true;
}

}  // namespace Qor
