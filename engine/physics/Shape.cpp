/*
 * Builds world-space spheres and boxes with their enclosing bounds, finds the closest points of
 * two segments, and casts rays against spheres, capsules and boxes. WorldShape::Raycast picks the
 * helper for the shape's kind and applies the distance limit itself. The helpers share two rules:
 * the direction has unit length, so that t is a distance, and a ray that starts inside the volume
 * misses.
 */
#include "engine/physics/Shape.h"

#include <algorithm>
#include <cmath>

namespace engine {

WorldShape WorldShape::Sphere(const Vector3& c, float r) {
    WorldShape s;
    s.kind = Kind::Sphere;
    s.a = s.b = c;
    s.radius = r;
    s.bounds = {c - Vector3(r, r, r), c + Vector3(r, r, r)};
    return s;
}

WorldShape WorldShape::Box(const Vector3& c, const Vector3 axes[3], const Vector3& halfExtents) {
    WorldShape s;
    s.kind = Kind::Box;
    s.a = s.b = c;
    for (int i = 0; i < 3; ++i) s.axis[i] = axes[i];
    s.half = halfExtents;
    // The reach along a world axis is the sum of each box axis's share of it, signs dropped. Half
    // extents of 1 turned 45 degrees about y reach 0.707 + 0.707 = 1.414 along x.
    const float h[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    Vector3 e;
    for (int i = 0; i < 3; ++i) {
        e.x += std::fabs(axes[i].x) * h[i];
        e.y += std::fabs(axes[i].y) * h[i];
        e.z += std::fabs(axes[i].z) * h[i];
    }
    s.bounds = {c - e, c + e};
    return s;
}

void ClosestPointsSegments(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2, Vector3& c1,
                           Vector3& c2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    constexpr float kTiny = 1e-12f;
    if (a <= kTiny && e <= kTiny) {
        c1 = p1;
        c2 = p2;
        return;
    }
    // The first segment is a point, so s stays 0 and the point is projected onto the second.
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Vector3::Dot(d1, d2);
            const float denom = a * e - b * b;
            // A denom near zero means parallel segments, where s = 0 serves as a start and the
            // steps below still fit t to it.
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the second point to an end of its segment, so s must be found again
            // by projecting that end onto the first segment.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

namespace {

bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
    const Vector3 m = o - c;
    // With a unit direction the hit solves t * t + 2 * b * t + cc = 0. From 5 away, straight at a
    // sphere of radius 1, b = -5 and cc = 24, so disc = 1 and t = 4.
    const float cc = m.sqrMagnitude() - r * r;
    if (cc <= 0.0f) return false;  // starts inside
    const float b = Vector3::Dot(m, d);
    // The origin is outside here, so a direction leading away from the centre cannot hit.
    if (b > 0.0f) return false;
    const float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

bool RayCapsule(const Vector3& o, const Vector3& d, const Vector3& pa, const Vector3& pb, float r, float& t,
                Vector3& normal) {
    if (Vector3::Distance(o, ClosestPointOnSegment(pa, pb, o)) <= r) return false;
    float best = Mathf::Infinity;
    const Vector3 ba = pb - pa;
    const float baba = ba.sqrMagnitude();
    if (baba > 1e-12f) {
        // The side: the infinite cylinder, kept where the hit lies between the caps.
        const Vector3 oa = o - pa;
        const float bard = Vector3::Dot(ba, d), baoa = Vector3::Dot(ba, oa);
        // The terms are scaled by baba so that the axis need not be normalized. A near zero means
        // a ray along the axis, which can only enter through a cap.
        const float A = baba - bard * bard;
        const float B = baba * Vector3::Dot(oa, d) - baoa * bard;
        const float C = baba * oa.sqrMagnitude() - baoa * baoa - r * r * baba;
        const float h = B * B - A * C;
        if (A > 1e-12f && h >= 0.0f) {
            const float tc = (-B - std::sqrt(h)) / A;
            // The height along the axis in the same scale: 0 at pa and baba at pb.
            const float y = baoa + tc * bard;
            if (tc >= 0.0f && y > 0.0f && y < baba) best = tc;
        }
    }
    float ts;
    if (RaySphere(o, d, pa, r, ts) && ts < best) best = ts;
    if (RaySphere(o, d, pb, r, ts) && ts < best) best = ts;
    if (best == Mathf::Infinity) return false;
    t = best;
    const Vector3 hit = o + d * t;
    // Pointing away from the nearest axis point gives the right normal for the side and the caps
    // alike.
    normal = (hit - ClosestPointOnSegment(pa, pb, hit)).normalized();
    return true;
}

bool RayBox(const Vector3& o, const Vector3& d, const WorldShape& s, float& t, Vector3& normal) {
    const Vector3 rel = o - s.a;
    const float h[3] = {s.half.x, s.half.y, s.half.z};
    float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
    int axisHit = -1;
    float signHit = 1.0f;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const float po = Vector3::Dot(rel, s.axis[i]);
        const float pd = Vector3::Dot(d, s.axis[i]);
        if (po < -h[i] || po > h[i]) inside = false;
        // A ray parallel to this pair of faces either misses or is not limited by them; dividing
        // by pd would be useless.
        if (std::fabs(pd) < 1e-12f) {
            if (po < -h[i] || po > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - po) / pd, t2 = (h[i] - po) / pd;
        float sign = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        // The ray is in the box once it has entered all three slabs, so the latest entry gives the
        // distance and the face. From -5 towards a half extent of 1, t1 = 4 and t2 = 6, and the
        // normal points back along the negative axis.
        if (t1 > tmin) {
            tmin = t1;
            axisHit = i;
            signHit = sign;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // A negative tmin here means the box lies behind the origin.
    if (inside || axisHit < 0 || tmin < 0.0f) return false;
    t = tmin;
    normal = s.axis[axisHit] * signHit;
    return true;
}

}  // namespace

bool WorldShape::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, float& t, Vector3& normal) const {
    float hitT = 0.0f;
    Vector3 n;
    bool hit = false;
    switch (kind) {
        case Kind::Sphere:
            hit = RaySphere(origin, dir, a, radius, hitT);
            if (hit) n = (origin + dir * hitT - a).normalized();
            break;
        case Kind::Capsule: hit = RayCapsule(origin, dir, a, b, radius, hitT, n); break;
        case Kind::Box: hit = RayBox(origin, dir, *this, hitT, n); break;
    }
    // A hit exactly at maxDistance counts. On a miss the caller's t and normal are left untouched.
    if (!hit || hitT > maxDistance) return false;
    t = hitT;
    normal = n;
    return true;
}

}  // namespace engine
