#pragma once
// 4-by-4 float matrix, rows in order. Points are row vectors multiplied from the left, so
// the translation lives in the last row and A x B applies A first.

namespace Qor {

struct matrix4 {
  float m[16] = {};

  float& at(int row, int column) { return m[4 * row + column]; }
  float at(int row, int column) const { return m[4 * row + column]; }

  matrix4& setIdentity();
  matrix4& setTranslation(float x, float y, float z);
  // Rotation about the z axis by angle degrees.
  matrix4& setRotationZ(float angle);
  // result = this x other; result may be this or other.
  matrix4& multiply(matrix4& result, const matrix4& other) const;
  matrix4& copyFrom(const matrix4& other);
  // out = the inverse; false (out unchanged) and a log line when the determinant is 0.
  bool getInverse(matrix4& out) const;
};

}  // namespace Qor
