/*
 * The three-component vector behind positions, directions and rotation axes, with the same
 * conventions as Vector2 plus cross products and projections. Cross supplies the length for Angle
 * and the side for SignedAngle, while the projections divide by a squared length and so accept
 * normals that are not unit length. Operations work on values and touch no shared state.
 */
#pragma once
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

// World axes: x right, y up, z forward (left-handed).
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    // With two arguments the point lies in the z = 0 plane.
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr explicit Vector3(Vector2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}
    // Explicit because it drops z; the call site has to show that loss.
    constexpr explicit operator Vector2() const { return {x, y}; }

    static const Vector3 zero, one, up, down, forward, back, right, left;

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Tiny vectors normalise to zero rather than to NaN or noise.
    Vector3 normalized() const {
        const float m = magnitude();
        // The cutoff is absolute, so a valid but very short vector, say 0.000005 long, also
        // becomes zero; callers can test for exactly that.
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
    }
    void Normalize() { *this = normalized(); }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    constexpr Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr Vector3& operator/=(float s) { return *this = *this / s; }
    // Exact component equality; use Distance for tolerances.
    constexpr bool operator==(const Vector3&) const = default;

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, with length |a||b| sin of the angle between them, so parallel
    // vectors give zero. Order matters: right x up is forward, while up x right is back.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
        const Vector3 to = target - current;
        const float sq = to.sqrMagnitude();
        // The distance test works on squares, so a negative step would pass it by its square
        // alone; the sign check prevents that and lets such a step move away from the target.
        if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
        return current + to / std::sqrt(sq) * maxDistanceDelta;
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        // The root is taken only for vectors that are too long; the rest come back unchanged, bit
        // for bit.
        if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
        return v;
    }
    // Unsigned, in degrees; 0 when either vector is zero. atan2 keeps small angles exact where
    // acos of a dot product near 1 would round them to 0.
    static float Angle(const Vector3& from, const Vector3& to) {
        return std::atan2(Cross(from, to).magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
    }
    // Sign taken from which side of the plane through `axis` the turn goes; ties count as positive.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        // From forward to right about up, the cross product is (0, 1, 0) and the result +90;
        // swapping the two gives -90. The axis decides only the sign: the angle is the full one
        // between the vectors, not the one seen along the axis.
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    static Vector3 Project(const Vector3& v, const Vector3& onNormal) {
        const float sq = onNormal.sqrMagnitude();
        if (sq < 1e-15f) return zero;
        // (3, 4, 0) onto (2, 0, 0): 6 / 4 = 1.5, times the normal gives (3, 0, 0).
        return onNormal * (Dot(v, onNormal) / sq);
    }
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        const float sq = planeNormal.sqrMagnitude();
        // A normal this short defines no plane, so nothing is removed. This matches Project
        // returning zero there: the two results still add up to v.
        if (sq < 1e-15f) return v;
        return v - planeNormal * (Dot(v, planeNormal) / sq);
    }
};

// Lets the scalar stand on the left as well.
constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};

}  // namespace engine
