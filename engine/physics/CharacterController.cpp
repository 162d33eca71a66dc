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
}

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

CollisionFlags CharacterController::Resolve(Vector3& pos, bool climb) const {
    PhysicsWorld& physics = World::Current().Module<PhysicsWorld>();
    const float r = std::fabs(radius);
    const float half = std::max(0.0f, std::fabs(height) * 0.5f - r);
    const float cosLimit = std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);
    const int ownLayer = layer();
    int flags = 0;
    auto segment = [&](Vector3& a, Vector3& b) {
        const Vector3 c = pos + center;
        a = c - Vector3::up * half;
        b = c + Vector3::up * half;
    };
    for (int pass = 0; pass < 4; ++pass) {
        bool pushed = false;
        Vector3 a, b;
        segment(a, b);
        if (const float foot = a.y - r; foot < 0.0f) {
            pos.y -= foot;
            flags |= static_cast<int>(CollisionFlags::Below);
            segment(a, b);
        }
        Bounds box = WorldShape::Capsule(a, b, r).bounds;
        box.min -= Vector3(kSeparation, kSeparation, kSeparation);
        box.max += Vector3(kSeparation, kSeparation, kSeparation);
        physics.ForEachStaticNear(box, [&](Collider* other, const WorldShape& s) {
            if (other == this || other->isTrigger || !other->gameObject()->isStatic) return;
            if (physics.GetIgnoreLayerCollision(ownLayer, other->layer())) return;
            segment(a, b);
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
    const Vector3 start = transform().position();
    Vector3 pos = start;
    const float len = motion.magnitude();
    const float stepLength = std::max(0.05f, std::fabs(radius) * 0.5f);
    const int steps = std::clamp(static_cast<int>(std::ceil(len / stepLength)), 1, 64);
    int flags = 0;
    for (int i = 0; i < steps; ++i) {
        pos += motion / static_cast<float>(steps);
        flags |= static_cast<int>(Resolve(pos, true));
    }
    bool grounded = (flags & static_cast<int>(CollisionFlags::Below)) != 0;
    if (!grounded && motion.y <= 0.0f) {
        Vector3 probe = pos - Vector3::up * (std::max(skinWidth, 0.0f) + 1e-3f);
        grounded = HasFlag(Resolve(probe, false), CollisionFlags::Below);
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
