#pragma once
// A camera: eye point, target and up direction, turned into a left-handed look-at view
// matrix (row vectors, translation in the last row) and combined with a scale.

#include "base/math/Matrix4.h"

namespace Korvo {

struct KVector3 {
  float x = 0;
  float y = 0;
  float z = 0;
};

// The left-handed look-at matrix: z = target - eye, x = up x z, y = z x x (x and z
// normalised unless of length 0); the last row moves the eye to the origin.
Qor::matrix4 BuildLookAt(const KVector3& eye, const KVector3& target, const KVector3& up);

class KCamera {
 public:
  // Looks from the origin along +z with +y up, unscaled.
  KCamera();
  virtual ~KCamera() = default;

  // Up and the direction to the target are kept normalised (unless of length 0).
  void SetLookAt(const KVector3& position, const KVector3& target, const KVector3& up);
  void SetScale(float sx, float sy, float sz);
  // view = the look-at matrix; combined = scale x view.
  void UpdateView();

  const KVector3& Position() const { return position_; }
  const KVector3& Target() const { return target_; }
  const KVector3& Up() const { return up_; }
  const KVector3& Direction() const { return direction_; }
  const KVector3& Scale() const { return scale_; }
  const Qor::matrix4& View() const { return view_; }
  // The matrix that users take as the view transform.
  const Qor::matrix4& Combined() const { return combined_; }

 private:
  KVector3 position_;
  KVector3 target_{0, 0, 1};
  KVector3 up_{0, 1, 0};
  KVector3 direction_{0, 0, 1};
  Qor::matrix4 view_;
  Qor::matrix4 combined_;
  Qor::matrix4 scaleMatrix_;
  KVector3 scale_{1, 1, 1};
};

}  // namespace Korvo
