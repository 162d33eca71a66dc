#pragma once
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent. World position, rotation
// and scale are kept once worked out: a change of this transform, of any parent or of the parent
// itself marks them and every child's stale, and the next read works them out again.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;

    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& value);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& value);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& value);

    // Goes up whenever the world values may have changed: a change of this transform or of any
    // parent, or a new parent. A reader that keeps the count together with the world values it
    // read at that time sees every later move by comparing counts.
    std::uint32_t changeCount() const { return changeCount_; }

    const Vector3& position() const {
        if (dirty_) Refresh();
        return worldPosition_;
    }
    void SetPosition(const Vector3& world);
    const Quaternion& rotation() const {
        if (dirty_) Refresh();
        return worldRotation_;
    }
    void SetRotation(const Quaternion& world);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
    const Vector3& lossyScale() const {
        if (dirty_) Refresh();
        return lossyScale_;
    }
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& euler);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& euler);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void SetForward(const Vector3& dir);

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;

    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& euler, bool worldSpace = false);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up);

private:
    friend class GameObject;
    friend class World;
    // Marks this transform and everything under it stale. A stale transform's children are all
    // stale too, so the walk stops at the first one already marked.
    void MarkChanged();
    void Refresh() const;

    GameObject* owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_ = Vector3::one;
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_ = Quaternion::identity;
    mutable Vector3 lossyScale_ = Vector3::one;
    mutable bool dirty_ = true;
    std::uint32_t changeCount_ = 0;
};

}  // namespace engine
