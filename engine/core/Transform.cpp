/*
 * Keeps each scene object's place relative to its parent and works out world values on demand.
 * Setters that take world values convert them into the parent's space and pass them to the local
 * setters, which store the value and call MarkChanged. That marks the subtree stale, and the next
 * read of a world value runs Refresh, which brings the parent's rotation and scale up to date on
 * the way.
 */
#include "engine/core/Transform.h"

#include <cstring>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Bit for bit, so that a set which changes nothing is told apart from one to -0 or to another NaN.
template <class V>
bool Same(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetLocalPosition(const Vector3& value) {
    // Units standing still are set every frame to where they stand: that marks nothing below.
    if (Same(localPosition_, value)) return;
    localPosition_ = value;
    MarkChanged();
}

void Transform::SetLocalRotation(const Quaternion& value) {
    if (Same(localRotation_, value)) return;
    localRotation_ = value;
    MarkChanged();
}

void Transform::SetLocalScale(const Vector3& value) {
    if (Same(localScale_, value)) return;
    localScale_ = value;
    MarkChanged();
}

// The count rises even when the transform is already stale. Stopping early relies on Refresh,
// which reads the parent's rotation and so clears every ancestor's mark: a fresh transform has no
// stale one above it.
void Transform::MarkChanged() {
    ++changeCount_;
    if (dirty_) return;
    dirty_ = true;
    for (const auto& child : owner_->children()) child->transform().MarkChanged();
}

// The same arithmetic as walking the chain on every read, so a cached value is the value a walk
// gives.
void Transform::Refresh() const {
    if (const Transform* p = parent()) {
        worldPosition_ = p->TransformPoint(localPosition_);
        worldRotation_ = p->rotation() * localRotation_;
        // Scales multiply axis by axis whatever the rotation, so (2,1,1) under (3,1,1) reads
        // (6,1,1) even when the child is turned.
        lossyScale_ = Vector3::Scale(p->lossyScale(), localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    dirty_ = false;
}

void Transform::SetPosition(const Vector3& world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const Quaternion& world) {
    const Transform* p = parent();
    SetLocalRotation(p ? Quaternion::Inverse(p->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
}

Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }
void Transform::SetEulerAngles(const Vector3& euler) { SetRotation(Quaternion::Euler(euler)); }
Vector3 Transform::localEulerAngles() const { return localRotation_.eulerAngles(); }
void Transform::SetLocalEulerAngles(const Vector3& euler) { SetLocalRotation(Quaternion::Euler(euler)); }

Vector3 Transform::forward() const { return rotation() * Vector3::forward; }
Vector3 Transform::right() const { return rotation() * Vector3::right; }
Vector3 Transform::up() const { return rotation() * Vector3::up; }

void Transform::SetForward(const Vector3& dir) { SetRotation(Quaternion::LookRotation(dir)); }

// Applies scale, rotation and offset level by level from local values, so stale marks don't
// matter. With scale 2, no rotation and offset (1,0,0), (3,0,0) becomes (7,0,0).
Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 p = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
    const Transform* par = parent();
    return par ? par->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Transform* par = parent();
    Vector3 inParent = par ? par->InverseTransformPoint(world) : world;
    Vector3 v = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to zero cannot be inverted; it yields 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Vector3 Transform::TransformDirection(const Vector3& local) const { return rotation() * local; }
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return Quaternion::Inverse(rotation()) * world;
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    if (worldSpace) SetPosition(position() + delta);
    else SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& euler, bool worldSpace) {
    Quaternion q = Quaternion::Euler(euler);
    // Multiplying on the left turns about the world's axes, on the right about the object's own.
    if (worldSpace) SetRotation(q * rotation());
    else SetLocalRotation(localRotation_ * q);
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace engine
