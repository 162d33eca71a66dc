/*
 * Ties colliders to the physics world and turns their local settings into world shapes. Enabling
 * adds a collider to the current world's PhysicsWorld; after that, changes are reported through
 * world_ and slot_. Each concrete collider supplies two matching views of itself:
 * ComputeWorldShape builds the geometry from the transform, and ShapeSettings supplies the numbers
 * that shapeKey combines with that transform.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(Collider, engine::Component)
HELLAS_REGISTER_COMPONENT(SphereCollider, engine::Collider)
HELLAS_REGISTER_COMPONENT(CapsuleCollider, engine::Collider)
HELLAS_REGISTER_COMPONENT(BoxCollider, engine::Collider)

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
bool RaycastHit::isStatic() const { return collider && collider->gameObject() && collider->gameObject()->isStatic; }

void Collider::OnEnable() { World::Current().Module<PhysicsWorld>().Add(this); }

// Removal goes through the stored world_ rather than World::Current(), and is skipped when there
// is none.
void Collider::OnDisable() {
    if (world_) world_->Remove(this);
}

// Unchanged values return early, so Retag runs only on a real change. Without a slot the values
// are just stored.
void Collider::SetUser(void* value, std::uint32_t tag) {
    if (value == userValue_ && tag == userTag_) return;
    userValue_ = value;
    userTag_ = tag;
    if (world_ && slot_ >= 0) world_->Retag(slot_);
}

void Collider::SyncNow() {
    if (world_ && slot_ >= 0) world_->Sync(slot_);
}

// The base collider has no size of its own, so it stands for a single point at its centre.
WorldShape Collider::ComputeWorldShape() const { return WorldShape::Sphere(transform().TransformPoint(center), 0.0f); }

Collider::ShapeKey Collider::shapeKey() const {
    const Transform& t = transform();
    const Vector3 p = t.position(), s = t.lossyScale();
    const Quaternion q = t.rotation();
    ShapeKey k{p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z, center.x, center.y, center.z};
    // Position, rotation, scale and centre fill entries 0 to 12, and this call writes the next
    // three. Any setting that affects a subclass's shape must be among them, or changing it leaves
    // the key the same.
    ShapeSettings(&k[13]);
    return k;
}

void SphereCollider::ShapeSettings(float* out3) const {
    out3[0] = radius;
    out3[1] = out3[2] = 0.0f;
}

void CapsuleCollider::ShapeSettings(float* out3) const {
    out3[0] = radius;
    out3[1] = height;
    out3[2] = static_cast<float>(direction);
}

void BoxCollider::ShapeSettings(float* out3) const {
    out3[0] = size.x;
    out3[1] = size.y;
    out3[2] = size.z;
}

int Collider::layer() const { return gameObject() ? gameObject()->layer : 0; }

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    float t;
    Vector3 n;
    // Turns down a zero or very short direction, with a squared length under 0.5. On any miss
    // `hit` is left untouched.
    if (ray.direction.sqrMagnitude() < 0.5f || !ComputeWorldShape().Raycast(ray.origin, ray.direction, maxDistance, t, n))
        return false;
    hit.collider = const_cast<Collider*>(this);
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = n;
    return true;
}

namespace {
Vector3 AbsScale(const Transform& t) {
    const Vector3 s = t.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
}  // namespace

WorldShape SphereCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    const Vector3 s = AbsScale(t);
    // A sphere cannot stretch, so the largest scale wins: radius 0.5 at scale (1, 2, 3) becomes
    // 1.5.
    return WorldShape::Sphere(t.TransformPoint(center), std::fabs(radius) * std::max({s.x, s.y, s.z}));
}

WorldShape CapsuleCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    const Vector3 s = AbsScale(t);
    // Clamped because it indexes the three-element arrays below.
    const int dir = std::clamp(direction, 0, 2);
    const float along[3] = {s.x, s.y, s.z};
    const float across = dir == 0 ? std::max(s.y, s.z) : (dir == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
    const float r = std::fabs(radius) * across;
    const float h = std::fabs(height) * along[dir];
    const Vector3 local[3] = {Vector3::right, Vector3::up, Vector3::forward};
    const Vector3 axis = t.rotation() * local[dir];
    const Vector3 c = t.TransformPoint(center);
    // Height includes both round ends: height 2 and radius 0.5 leave 0.5 each way. A height below
    // the diameter gives 0, which makes a sphere.
    const float half = std::max(0.0f, h * 0.5f - r);
    return WorldShape::Capsule(c - axis * half, c + axis * half, r);
}

WorldShape BoxCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    const Vector3 s = AbsScale(t);
    const Quaternion q = t.rotation();
    const Vector3 axes[3] = {q * Vector3::right, q * Vector3::up, q * Vector3::forward};
    // Absolute values keep the half extents positive: size 2 at scale -3 gives 3.
    const Vector3 half(std::fabs(size.x) * s.x * 0.5f, std::fabs(size.y) * s.y * 0.5f, std::fabs(size.z) * s.z * 0.5f);
    return WorldShape::Box(t.TransformPoint(center), axes, half);
}

}  // namespace engine
