/*
 * Converts rotations to and from matrices, blends them, and multiplies, applies and inverts 4x4
 * matrices. A matrix multiplies column vectors, so in a product the right-hand factor acts first,
 * and translation sits in m[12] to m[14]. EulerAngles reads its angles from a matrix that TRS
 * builds, so the two must agree on signs and layout. Nothing here keeps state between calls.
 */
#include "platform/core/Math.h"

#include <algorithm>

namespace platform {

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz.
  Mat4 r = Mat4::TRS({}, *this, Vec3::One());
  // In Ry * Rx * Rz the entry at row 1, column 2 is -sin(x), which gives x alone. The entries used
  // for y and z come in pairs that share the factor cos(x), which atan2 cancels.
  float sx = -r.At(1, 2);
  // Rounding can push the sine slightly past 1, where asin returns NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float ax = std::asin(sx);
  float ay, az;
  if (std::fabs(sx) < 0.9999f) {
    ay = std::atan2(r.At(0, 2), r.At(2, 2));
    az = std::atan2(r.At(1, 0), r.At(1, 1));
  } else {
    // Within about 0.8 degrees of x = 90 or -90, cos(x) is almost zero and y and z turn about
    // nearly the same axis. Only their combination can be recovered, so z is set to 0 and y takes
    // the whole turn.
    ay = std::atan2(-r.At(2, 0), r.At(0, 0));
    az = 0;
  }
  auto wrap = [](float d) {
    // fmod keeps the sign of its input: -450 becomes -90 here, then 270 below.
    d = std::fmod(d, 360.0f);
    return d < 0 ? d + 360.0f : d;
  };
  return {wrap(ax * kRad2Deg), wrap(ay * kRad2Deg), wrap(az * kRad2Deg)};
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation, so flipping b when the dot product is negative takes the
  // shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  float wa, wb;
  // For nearly equal quaternions sin(th) approaches zero, so linear weights replace the division
  // by it.
  if (d > 0.9995f) {
    wa = 1 - t;
    wb = t;
  } else {
    float th = std::acos(d);
    float s = std::sin(th);
    wa = std::sin((1 - t) * th) / s;
    wb = std::sin(t * th) / s;
  }
  Quat q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  // Linear weights leave the result slightly short of unit length, which TRS and Inverse depend
  // on.
  float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return {q.x / l, q.y / l, q.z / l, q.w / l};
}

// Scale multiplies whole columns, so a point is scaled first, then rotated, then moved. The
// rotation terms assume a unit quaternion. For 90 degrees about z, z and w are both about 0.707,
// so m[0] is 0 and m[1] is 1: the x axis lands on y.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  Mat4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.m[0] = (1 - 2 * (yy + zz)) * s.x;
  r.m[1] = (2 * (xy + wz)) * s.x;
  r.m[2] = (2 * (xz - wy)) * s.x;
  r.m[3] = 0;
  r.m[4] = (2 * (xy - wz)) * s.y;
  r.m[5] = (1 - 2 * (xx + zz)) * s.y;
  r.m[6] = (2 * (yz + wx)) * s.y;
  r.m[7] = 0;
  r.m[8] = (2 * (xz + wy)) * s.z;
  r.m[9] = (2 * (yz - wx)) * s.z;
  r.m[10] = (1 - 2 * (xx + yy)) * s.z;
  r.m[11] = 0;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  r.m[15] = 1;
  return r;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
  // Right-handed view space looking down -z, as a camera's view matrix produces.
  Mat4 r;
  float f = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
  // A new Mat4 is the identity; a leftover 1 in m[15] would be added to w.
  for (float& v : r.m) v = 0;
  r.m[0] = f / aspect;
  r.m[5] = f;
  r.m[10] = (farZ + nearZ) / (nearZ - farZ);
  // Copies -z into w, so the divide in MultiplyPoint shrinks distant points and depth runs from -1
  // at nearZ to 1 at farZ. With planes 1 and 3, m[10] is -2 and m[14] is -3: z = -1 gives (2 - 3)
  // / 1 = -1, and z = -3 gives (6 - 3) / 3 = 1.
  r.m[11] = -1;
  r.m[14] = 2 * farZ * nearZ / (nearZ - farZ);
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
      r.m[c * 4 + row] = s;
    }
  return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
  float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
  float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
  float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  // A w near zero has no finite projection, so the undivided coordinates are returned.
  if (std::fabs(w) > 1e-12f) return {x / w, y / w, z / w};
  return {x, y, z};
}

// Ignores w, so it is exact only when the bottom row is 0, 0, 0, 1, as TRS leaves it.
Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation column, so offsets turn and scale but do not move.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Fills inv with the transposed cofactors, then divides by the determinant, which reuses four of
// them against the first column.
Mat4 Mat4::Inverse() const {
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // A matrix with no usable inverse yields the identity. One zero scale axis is enough, and so is
  // a uniform scale of 1e-7, whose determinant is about 1e-21.
  if (std::fabs(det) < 1e-20f) return r;
  float id = 1.0f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * id;
  return r;
}

}  // namespace platform
