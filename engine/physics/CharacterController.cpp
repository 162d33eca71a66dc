#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(CharacterController, engine::Collider)

namespace {
constexpr float kSeparation = 1e-4f;

// True when everything inside `box` lies farther than r from the upright segment a-b (a at or
// below b, both at one x and z) by more than the rounding of the exact contact test could
// make up, so that test would find no contact. It reads nothing but the two, so it runs before
// anything else on each candidate.
inline bool ClearOf(const Bounds& box, const Vector3& a, const Vector3& b, float r) {
    const float dx = std::max(std::max(box.min.x - a.x, a.x - box.max.x), 0.0f);
    const float dz = std::max(std::max(box.min.z - a.z, a.z - box.max.z), 0.0f);
    const float dy = std::max(std::max(box.min.y - b.y, a.y - box.max.y), 0.0f);
    const float d2 = dx * dx + dy * dy + dz * dz;
    if (!(d2 > r * r)) return false;
    // A sum that is finite has no infinite or NaN term, which the maxima above could hide.
    if (!std::isfinite(box.min.x + box.min.y + box.min.z + box.max.x + box.max.y + box.max.z + a.x + a.y + a.z + b.y + r))
        return false;
    // The exact test rounds at the scale of the largest coordinate in play, a few units in the
    // last place of it at most; allowing some times that still keeps well under the separation
    // that a push leaves, so the pass after a push skips the shape it pushed away from.
    const float scale = std::max({std::fabs(box.min.x), std::fabs(box.min.y), std::fabs(box.min.z), std::fabs(box.max.x),
                                  std::fabs(box.max.y), std::fabs(box.max.z), std::fabs(a.x), std::fabs(a.y),
                                  std::fabs(a.z), std::fabs(b.y), r});
    const float reach = r + 5e-6f + 3e-6f * scale;
    return d2 > reach * reach;
}
}  // namespace

WorldShape CharacterController::ComputeWorldShape() const {
    const Vector3 c = transform().position() + center;
    const float r = std::fabs(radius);
    const float half = std::max(0.0f, std::fabs(height) * 0.5f - r);
    return WorldShape::Capsule(c - Vector3::up * half, c + Vector3::up * half, r);
}

void CharacterController::ShapeSettings(float* out3) const {
    out3[0] = radius;
    out3[1] = height;
    out3[2] = 0.0f;
}

void CharacterController::OnEnable() {
    grounded_ = false;
    velocity_ = Vector3::zero;
    fallSpeed_ = 0.0f;
    flags_ = CollisionFlags::None;
    Collider::OnEnable();
}

CollisionFlags CharacterController::Resolve(Vector3& pos, bool climb, const Reach& k) const {
    PhysicsWorld& physics = *k.physics;
    const float r = k.r;
    const float cosLimit = k.cosLimit;
    int flags = 0;
    Vector3 a, b;
    auto segment = [&] {
        const Vector3 c = pos + center;
        a = c - k.up;
        b = c + k.up;
    };
    for (int pass = 0; pass < 4; ++pass) {
        bool pushed = false;
        segment();
        if (const float foot = a.y - r; foot < 0.0f) {
            pos.y -= foot;
            flags |= static_cast<int>(CollisionFlags::Below);
            segment();
        }
        Bounds box = WorldShape::CapsuleBounds(a, b, r);
        box.min -= Vector3(kSeparation, kSeparation, kSeparation);
        box.max += Vector3(kSeparation, kSeparation, kSeparation);
        physics.ForEachStaticNear(box, [&](Collider* other, const WorldShape& s) {
            if (ClearOf(s.bounds, a, b, r)) return;
            if (other == this || other->isTrigger || !other->gameObject()->isStatic) return;
            if (physics.GetIgnoreLayerCollision(k.ownLayer, other->layer())) return;
            Vector3 p, q;
            float reach = r;
            switch (s.kind) {
                case WorldShape::Kind::Sphere:
                    q = s.a;
                    p = ClosestPointOnSegment(a, b, q);
                    reach += s.radius;
                    break;
                case WorldShape::Kind::Capsule:
                    ClosestPointsSegments(a, b, s.a, s.b, p, q);
                    reach += s.radius;
                    break;
                case WorldShape::Kind::Box:
                    p = ClosestPointOnSegment(a, b, s.a);
                    q = s.ClosestPoint(p);
                    for (int i = 0; i < 4; ++i) {
                        const Vector3 next = ClosestPointOnSegment(a, b, q);
                        // Settled to the bit: the remaining rounds would give this same point.
                        if (std::memcmp(&next, &p, sizeof p) == 0) break;
                        p = next;
                        q = s.ClosestPoint(p);
                    }
                    break;
            }
            Vector3 n = p - q;
            float d = n.magnitude();
            float pen;
            if (d > 1e-6f) {
                n = n / d;
                pen = reach - d;
            } else if (s.kind == WorldShape::Kind::Box) {
                // The segment runs inside the box: leave through the nearest face.
                const Vector3 rel = p - s.a;
                const float h[3] = {s.half.x, s.half.y, s.half.z};
                pen = Mathf::Infinity;
                for (int i = 0; i < 3; ++i) {
                    const float l = Vector3::Dot(rel, s.axis[i]);
                    const float depth = h[i] - std::fabs(l) + r;
                    if (depth < pen) {
                        pen = depth;
                        n = s.axis[i] * (l >= 0.0f ? 1.0f : -1.0f);
                    }
                }
            } else {
                n = Vector3::up;
                pen = reach;
            }
            if (pen <= 0.0f) return;
            const float foot = a.y - r;
            if (n.y >= cosLimit && n.y > 1e-3f) {
                pos.y += pen / n.y + kSeparation;
                flags |= static_cast<int>(CollisionFlags::Below);
            } else if (n.y < -0.7071f) {
                pos += n * (pen + kSeparation);
                flags |= static_cast<int>(CollisionFlags::Above);
            } else if (climb && s.bounds.max.y - foot > 0.0f && s.bounds.max.y - foot <= stepOffset) {
                pos.y += s.bounds.max.y - foot + kSeparation;
                flags |= static_cast<int>(CollisionFlags::Below);
            } else {
                pos += n * (pen + kSeparation);
                flags |= static_cast<int>(CollisionFlags::Sides);
            }
            pushed = true;
            segment();
        });
        if (!pushed) break;
    }
    return static_cast<CollisionFlags>(flags);
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    if (!isActiveAndEnabled()) {
        if (!warnedInactive_) {
            Debug::LogWarning("CharacterController.Move called on the inactive controller of " +
                              (gameObject() ? gameObject()->name() : std::string("?")));
            warnedInactive_ = true;
        }
        return CollisionFlags::None;
    }
    if (!(slopeLimit == slopeSeen_)) {
        slopeSeen_ = slopeLimit;
        cosSlope_ = std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);
    }
    const float r = std::fabs(radius);
    const float half = std::max(0.0f, std::fabs(height) * 0.5f - r);
    const Reach k{&World::Current().Module<PhysicsWorld>(), r, cosSlope_, Vector3::up * half, layer()};
    const Vector3 start = transform().position();
    Vector3 pos = start;
    const float len = motion.magnitude();
    const float stepLength = std::max(0.05f, std::fabs(radius) * 0.5f);
    const int steps = std::clamp(static_cast<int>(std::ceil(len / stepLength)), 1, 64);
    int flags = 0;
    for (int i = 0; i < steps; ++i) {
        pos += motion / static_cast<float>(steps);
        flags |= static_cast<int>(Resolve(pos, true, k));
    }
    bool grounded = (flags & static_cast<int>(CollisionFlags::Below)) != 0;
    if (!grounded && motion.y <= 0.0f) {
        Vector3 probe = pos - Vector3::up * (std::max(skinWidth, 0.0f) + 1e-3f);
        grounded = HasFlag(Resolve(probe, false, k), CollisionFlags::Below);
    }
    transform().SetPosition(pos);
    const float dt = Time::deltaTime();
    velocity_ = dt > 0.0f ? (pos - start) / dt : Vector3::zero;
    grounded_ = grounded;
    flags_ = static_cast<CollisionFlags>(flags);
    SyncNow();
    return flags_;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    const float dt = Time::deltaTime();
    fallSpeed_ = grounded_ ? 0.0f : fallSpeed_;
    fallSpeed_ += Physics::gravity().y * dt;
    Move(Vector3(speed.x, fallSpeed_, speed.z) * dt);
    if (grounded_) fallSpeed_ = 0.0f;
    return grounded_;
}

}  // namespace engine
