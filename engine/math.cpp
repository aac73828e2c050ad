/*
 * Does the trigonometry behind the vector, quaternion and colour types: angles between directions,
 * building and blending rotations, and conversion to and from Euler angles and HSV. The functions
 * share no state. Euler and eulerAngles are inverses built on one multiplication order, so a
 * change to either needs the same change in the other. RotateTowards measures with Angle and then
 * steps with Slerp, and both treat q and -q as one rotation.
 */
#include "engine/math.h"

namespace engine {

float Vector2::Angle(Vector2 a, Vector2 b) {
  float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
  // A zero-length vector has no direction, so the angle reads 0 instead of dividing by zero.
  if (denom < 1e-15f) return 0.f;
  // Rounding can carry the cosine just past 1, where acos returns NaN.
  float d = Mathf::Clamp(Dot(a, b) / denom, -1.f, 1.f);
  return std::acos(d) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 a, Vector2 b) {
  // Sign gives 1 for 0, so exactly opposite vectors give +180.
  float sign = Mathf::Sign(a.x * b.y - a.y * b.x);
  return Angle(a, b) * sign;
}

float Vector3::Angle(Vector3 a, Vector3 b) {
  float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
  if (denom < 1e-15f) return 0.f;
  float d = Mathf::Clamp(Dot(a, b) / denom, -1.f, 1.f);
  return std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.f) return identity();
  // A quaternion holds half the turn: 90 degrees about y gives y = sin 45 and w = cos 45, both
  // about 0.707.
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  // AngleAxis about each unit axis, whose normalisation changes nothing: the axis' zeros still
  // multiply the sine, so a negative sine gives the same negative zeros.
  const float hx = ex * Mathf::Deg2Rad * 0.5f;
  const float hy = ey * Mathf::Deg2Rad * 0.5f;
  const float hz = ez * Mathf::Deg2Rad * 0.5f;
  const float sx = std::sin(hx), sy = std::sin(hy), sz = std::sin(hz);
  const Quaternion qx{sx, 0.f * sx, 0.f * sx, std::cos(hx)};
  const Quaternion qy{0.f * sy, sy, 0.f * sy, std::cos(hy)};
  const Quaternion qz{0.f * sz, 0.f * sz, sz, std::cos(hz)};
  return (qy * qx * qz).normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // q and -q are the same rotation, so the sign is dropped and the angle stays within 0 to 180.
  float d = std::fabs(Dot(a, b));
  d = std::min(d, 1.f);
  // acos magnifies rounding near 1, so turns under roughly 0.16 degrees read as 0.
  return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float d = Dot(a, b);
  // Negating b keeps its rotation but makes the blend take the shorter way round.
  if (d < 0.f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Nearly equal rotations would divide by a sine close to 0, so they are blended linearly and
  // renormalised.
  if (d > 0.9995f) {
    Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                 a.w + (b.w - a.w) * t};
    return r.normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1.f - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                    a.w * wa + b.w * wb}
      .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.f || maxDegreesDelta >= angle) return to;
  // A negative step counts as 0. With 90 degrees to go and a step of 30, t is 1/3.
  return Slerp(from, to, std::max(0.f, maxDegreesDelta) / angle);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.f) return identity();
  Vector3 r = Vector3::Cross(up, f).normalized();
  // Forward along up leaves no sideways direction, so world right stands in.
  if (r.sqrMagnitude() == 0.f) r = Vector3::right();
  Vector3 u = Vector3::Cross(f, r);
  // Rotation matrix columns r, u, f to quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // The branches solve first for w, x, y or z, choosing one large enough to keep s away from 0. A
  // half turn about y has trace -1 and takes the y branch.
  if (trace > 0.f) {
    float s = std::sqrt(trace + 1.f) * 2.f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

namespace {
float Wrap360(float deg) {
  // The remainder of a value already inside a turn is the value itself.
  float r = std::fabs(deg) < 360.f ? deg : std::fmod(deg, 360.f);
  if (r < 0.f) r += 360.f;
  // A tiny negative angle plus 360 can round to exactly 360.
  if (r >= 360.f) r -= 360.f;
  // Values within float noise of a full turn read as 0.
  if (r > 359.9999f) r = 0.f;
  return r;
}
}  // namespace

Vector3 Quaternion::eulerAngles() const {
  // Inverse of q = qy * qx * qz.
  Quaternion q = normalized();
  float sinx = 2.f * (q.w * q.x - q.y * q.z);
  sinx = Mathf::Clamp(sinx, -1.f, 1.f);
  float ex, ey, ez;
  // Near 90 degrees of x, the y and z turns share an axis and only their combination survives:
  // Euler(90, 30, 10) reads back as about (90, 20, 0).
  if (std::fabs(sinx) > 0.99999f) {
    // Gimbal lock: put all of the remaining turn into y.
    ex = std::asin(sinx);
    ey = std::atan2(-2.f * (q.x * q.z - q.w * q.y), 1.f - 2.f * (q.y * q.y + q.z * q.z));
    ez = 0.f;
  } else {
    ex = std::asin(sinx);
    ey = std::atan2(2.f * (q.x * q.z + q.w * q.y), 1.f - 2.f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.f * (q.x * q.y + q.w * q.z), 1.f - 2.f * (q.x * q.x + q.z * q.z));
  }
  return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
  float mx = std::max({c.r, c.g, c.b});
  float mn = std::min({c.r, c.g, c.b});
  float d = mx - mn;
  v = mx;
  s = mx > 0.f ? d / mx : 0.f;
  if (d <= 0.f) {
    h = 0.f;
    return;
  }
  float hh;
  if (mx == c.r) {
    hh = (c.g - c.b) / d;
    // Hues between magenta and red come out negative: (1, 0, 0.5) gives -0.5, then 5.5, so h is
    // about 0.917.
    if (hh < 0.f) hh += 6.f;
  } else if (mx == c.g) {
    hh = (c.b - c.r) / d + 2.f;
  } else {
    hh = (c.r - c.g) / d + 4.f;
  }
  h = hh / 6.f;
}

Color Color::HSVToRGB(float h, float s, float v) {
  h = h - std::floor(h);
  float hh = h * 6.f;
  // A tiny negative hue can round up to 1 above, making hh 6; the remainder returns it to sector
  // 0.
  int sector = static_cast<int>(hh) % 6;
  float f = hh - std::floor(hh);
  float p = v * (1.f - s);
  float q = v * (1.f - s * f);
  float t = v * (1.f - s * (1.f - f));
  switch (sector) {
    case 0:
      return {v, t, p, 1};
    case 1:
      return {q, v, p, 1};
    case 2:
      return {p, v, t, 1};
    case 3:
      return {p, q, v, 1};
    case 4:
      return {t, p, v, 1};
    default:
      return {v, p, q, 1};
  }
}

}  // namespace engine
