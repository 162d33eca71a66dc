/*
 * Builds, blends and converts rotations, taking angles in degrees and doing the trigonometry in
 * double before narrowing to float. The builders lean on one another: LookRotation goes through
 * FromMatrix, or through FromToRotation when up gives no sideways direction, and FromToRotation
 * uses AngleAxis for opposite vectors. Most results pass through normalized(), which removes
 * rounding drift and replaces a vanishing or non-finite quaternion with identity.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {
namespace {

// Kept in double, unlike the float constants in Mathf, so conversions add no float rounding of
// their own.
constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// Rotation matrix (row, column) to quaternion; robust for every trace sign.
Quaternion FromMatrix(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
                      double m21, double m22) {
    double qx, qy, qz, qw;
    const double trace = m00 + m11 + m22;
    // Each branch first finds a component that cannot be near zero, with s equal to four times it,
    // and divides by s to get the others. A half turn about y has diagonal (-1, 1, -1) and trace
    // -1, so the m11 branch runs: s = 4 and qy = 1.
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s;
        qx = (m21 - m12) / s;
        qy = (m02 - m20) / s;
        qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    return Quaternion(static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
                      static_cast<float>(qw))
        .normalized();
}

float WrapDegrees(double deg) {
    double r = std::fmod(deg, 360.0);
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here.
    if (r < 0.0) r += 360.0;
    float f = static_cast<float>(r);
    // A tiny negative angle such as -1e-12 becomes just under 360 in double but rounds to 360 as a
    // float, which would break the half-open range.
    return f >= 360.0f ? 0.0f : f;
}

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // A quaternion stores half angles: (0, 90, 0) gives sy = cy = 0.7071 and the result (0,
    // 0.7071, 0, 0.7071).
    const double hx = xDeg * kDeg2Rad * 0.5, hy = yDeg * kDeg2Rad * 0.5, hz = zDeg * kDeg2Rad * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // qy * qx * qz expanded.
    return Quaternion(static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
                      static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz));
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = normalized();
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    // Only the matrix entries needed below are worked out. Since x comes from asin, it lies within
    // 90 degrees of zero before wrapping, so Euler(100, 0, 0) reads back as about (80, 180, 180),
    // the same orientation.
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m20 = 2.0 * (qx * qz - qw * qy);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    // Rounding can push -m12 slightly past 1, where asin would return NaN.
    const double sinX = std::fmax(-1.0, std::fmin(1.0, -m12));
    double ex, ey, ez;
    ex = std::asin(sinX);
    if (std::fabs(sinX) < 0.9999999) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: only y and z together are defined, so put it all in y.
        ey = std::atan2(-m20, m00);
        ez = 0.0;
    }
    return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    if (n == Vector3::zero) return identity;
    const double half = angleDeg * kDeg2Rad * 0.5;
    const float s = static_cast<float>(std::sin(half));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::zero) return identity;
    // In these left-handed axes up x forward is right: (0, 1, 0) x (0, 0, 1) = (1, 0, 0). It
    // vanishes when the two are parallel.
    const Vector3 r = Vector3::Cross(up, f).normalized();
    if (r == Vector3::zero) return FromToRotation(Vector3::forward, f);
    // Recomputed because the given up need not be perpendicular to f; r, u and f then form the
    // matrix columns.
    const Vector3 u = Vector3::Cross(f, r);
    return FromMatrix(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a == Vector3::zero || b == Vector3::zero) return identity;
    const float d = Vector3::Dot(a, b);
    if (d < -0.999999f) {
        // Opposite: any axis perpendicular to `a` will do.
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        // `a` lies almost along x, so its cross product with right is useless as an axis.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // For a turn of angle A the cross product has length sin A and w is 1 + cos A, in the same
    // ratio as sin(A/2) to cos(A/2), so normalising is enough. Near 180 degrees both shrink to
    // zero, hence the branch above.
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = bIn;
    double cosTheta = Dot(a, b);
    // q and -q are the same rotation; flipping one makes the blend take the shorter arc.
    if (cosTheta < 0.0) {
        b = Quaternion(-b.x, -b.y, -b.z, -b.w);
        cosTheta = -cosTheta;
    }
    // Below about 1.8 degrees between the quaternions sinTheta gets too small to divide by, and a
    // straight blend is practically the same.
    if (cosTheta > 0.9995) {
        return Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t)
            .normalized();
    }
    const double theta = std::acos(cosTheta);
    const double sinTheta = std::sin(theta);
    const double wa = std::sin((1.0 - t) * theta) / sinTheta;
    const double wb = std::sin(t * theta) / sinTheta;
    return Quaternion(static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
                      static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w))
        .normalized();
}

// Follows the same arc as Slerp without trigonometry, but its turning speed varies slightly along
// the way.
Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Quaternion(a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                      a.w + (sign * b.w - a.w) * t)
        .normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    if (n <= 0.0f) return identity;
    // Dividing by the squared length makes this a true inverse for non-unit quaternions too.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats q and -q as equal, and the cap keeps rounding from taking acos out
    // of its domain. Turns under roughly 0.16 degrees come out as 0.
    const float d = std::fmin(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : static_cast<float>(std::acos(d) * 2.0 * kRad2Deg);
}

Quaternion Quaternion::normalized() const {
    const float n = std::sqrt(Dot(*this, *this));
    if (n < 1e-12f || !std::isfinite(n)) return identity;
    return {x / n, y / n, z / n, w / n};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    // v + 2w(q x v) + 2 q x (q x v), with q the vector part.
    const Vector3 q(x, y, z);
    // t already carries the factor 2 for both later terms. The result is a pure rotation only when
    // this quaternion has unit length.
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

}  // namespace engine
