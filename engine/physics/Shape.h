#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/Vector3.h"

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
    Vector3 min;
    Vector3 max;

    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    Vector3 extents() const { return (max - min) * 0.5f; }
    bool Contains(const Vector3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    float SqrDistance(const Vector3& p) const {
        float d = 0.0f;
        if (p.x < min.x) d += (min.x - p.x) * (min.x - p.x);
        else if (p.x > max.x) d += (p.x - max.x) * (p.x - max.x);
        if (p.y < min.y) d += (min.y - p.y) * (min.y - p.y);
        else if (p.y > max.y) d += (p.y - max.y) * (p.y - max.y);
        if (p.z < min.z) d += (min.z - p.z) * (min.z - p.z);
        else if (p.z > max.z) d += (p.z - max.z) * (p.z - max.z);
        return d;
    }
};

// A collider's volume in world space: everything the queries need, without its scene object.
struct WorldShape {
    enum class Kind : std::uint8_t { Sphere, Capsule, Box };
    Kind kind = Kind::Sphere;
    Vector3 a;        // sphere and box centre; capsule segment start
    Vector3 b;        // capsule segment end
    float radius = 0.0f;
    Vector3 axis[3] = {Vector3::right, Vector3::up, Vector3::forward};  // box axes
    Vector3 half;     // box half extents along its axes
    Bounds bounds;

    static WorldShape Sphere(const Vector3& c, float r);
    static WorldShape Capsule(const Vector3& p0, const Vector3& p1, float r);
    // The bounds that Capsule gives, without the rest of the shape.
    static Bounds CapsuleBounds(const Vector3& p0, const Vector3& p1, float r) {
        const Vector3 lo(std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::min(p0.z, p1.z));
        const Vector3 hi(std::max(p0.x, p1.x), std::max(p0.y, p1.y), std::max(p0.z, p1.z));
        return {lo - Vector3(r, r, r), hi + Vector3(r, r, r)};
    }
    static WorldShape Box(const Vector3& c, const Vector3 axes[3], const Vector3& halfExtents);

    // The nearest point of the volume to p (p itself when inside). Inline: a character
    // controller calls it several times for every box it touches.
    Vector3 ClosestPoint(const Vector3& p) const;
    // Distance from p to the volume's surface, 0 when p is inside. Inline: the overlap scan calls
    // it for every candidate.
    float Distance(const Vector3& p) const;
    // First entry of the ray into the volume within maxDistance; a ray starting inside misses.
    bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, float& t, Vector3& normal) const;
};

// Closest points of two segments; s and t are the parameters along each.
void ClosestPointsSegments(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2, Vector3& c1,
                           Vector3& c2);

inline Vector3 ClosestPointOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    if (len2 <= 0.0f) return a;
    const float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Distance from p to the surface of a sphere at a, or of a capsule along a-b. The overlap scan
// works it out from its own copy of the shape through this same code, so both agree to the bit.
inline float RoundDistance(const Vector3& p, const Vector3& a, const Vector3& b, float r, bool capsule) {
    return std::max(0.0f, Vector3::Distance(p, capsule ? ClosestPointOnSegment(a, b, p) : a) - r);
}

// Inline: a moving character controller rebuilds its own on every move.
inline WorldShape WorldShape::Capsule(const Vector3& p0, const Vector3& p1, float r) {
    WorldShape s;
    s.kind = Kind::Capsule;
    s.a = p0;
    s.b = p1;
    s.radius = r;
    s.bounds = CapsuleBounds(p0, p1, r);
    return s;
}

inline Vector3 WorldShape::ClosestPoint(const Vector3& p) const {
    switch (kind) {
        case Kind::Sphere: {
            const Vector3 d = p - a;
            const float m = d.magnitude();
            return m <= radius ? p : a + d * (radius / m);
        }
        case Kind::Capsule: {
            const Vector3 q = ClosestPointOnSegment(a, b, p);
            const Vector3 d = p - q;
            const float m = d.magnitude();
            return m <= radius ? p : q + d * (radius / m);
        }
        case Kind::Box: {
            const Vector3 d = p - a;
            const float h[3] = {half.x, half.y, half.z};
            Vector3 out = a;
            for (int i = 0; i < 3; ++i) out += axis[i] * std::clamp(Vector3::Dot(d, axis[i]), -h[i], h[i]);
            return out;
        }
    }
    return p;
}

inline float WorldShape::Distance(const Vector3& p) const {
    switch (kind) {
        case Kind::Sphere: return RoundDistance(p, a, b, radius, false);
        case Kind::Capsule: return RoundDistance(p, a, b, radius, true);
        case Kind::Box: return Vector3::Distance(p, ClosestPoint(p));
    }
    return 0.0f;
}

}  // namespace engine
