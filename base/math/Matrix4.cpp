#include "base/math/Matrix4.h"

#include <cmath>

#include "base/math/MathConstants.h"

namespace Qor {
matrix4& matrix4::setIdentity() {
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
      for (int k = 0; k < 4; ++k) sum += at(r, k) * other.at(k, c);
      product.at(r, c) = sum;
    }
  return result.copyFrom(product);
}

matrix4& matrix4::copyFrom(const matrix4& other) {
  for (int i = 0; i < 16; ++i) m[i] = other.m[i];
  return *this;
}

}  // namespace Qor
