#pragma once
#include <array>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/physics/Ray.h"
#include "engine/physics/Shape.h"
#include "engine/reflect/MathCodec.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

class Collider;
class PhysicsWorld;

struct RaycastHit {
    Collider* collider = nullptr;  // valid for the current call only
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;

    GameObject* gameObject() const;
    Transform* transform() const;
    // The hit object is marked as static scenery.
    bool isStatic() const;
};

// A volume that the physics queries see while it is enabled on an active object. Its layer is
// its object's layer. Queries see the pose of the last sync (each frame before Update, on
// Physics::SyncTransforms, and when a collider is enabled or a character controller moves); sphere
// overlaps read the object's layer as of that sync too, and character controllers are blocked by
// the colliders whose object was static at that sync.
class Collider : public Component {
    HELLAS_COMPONENT(Collider)
public:
    Vector3 center;  // in the object's local space
    bool isTrigger = false;

    static void Reflect(TypeBuilder<Collider>& t) {
        t.Field("center", &Collider::center).Field("isTrigger", &Collider::isTrigger);
    }

    // The volume at the object's current pose; the base class stands for a bare point.
    virtual WorldShape ComputeWorldShape() const;

    Bounds bounds() const { return ComputeWorldShape().bounds; }
    Vector3 ClosestPoint(const Vector3& p) const { return ComputeWorldShape().ClosestPoint(p); }
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    int layer() const;
    // Stable order among colliders at equal distance.
    std::uint64_t stableId() const { return GetInstanceID(); }

    // Everything the world volume is made of: the object's world pose and the collider's own
    // settings. A sync recomputes the volume only when this changed.
    using ShapeKey = std::array<float, 16>;
    ShapeKey shapeKey() const;

    // What the owner hangs on the collider for the queries to hand back with it, and a tag
    // by which a query can leave it out (0: untagged, never left out). The engine reads no
    // meaning into either; both reach the queries at once, without waiting for a sync.
    void SetUser(void* value, std::uint32_t tag);
    void* userValue() const { return userValue_; }
    std::uint32_t userTag() const { return userTag_; }

protected:
    // The collider's own settings besides `center` that shape its volume.
    virtual void ShapeSettings(float* out3) const { out3[0] = out3[1] = out3[2] = 0.0f; }
    void OnEnable() override;
    void OnDisable() override;
    // Pushes this collider's current pose to the queries now.
    void SyncNow();

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
    void* userValue_ = nullptr;
    std::uint32_t userTag_ = 0;
};

class SphereCollider : public Collider {
    HELLAS_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;
    static void Reflect(TypeBuilder<SphereCollider>& t) { t.Field("radius", &SphereCollider::radius); }
    WorldShape ComputeWorldShape() const override;

protected:
    void ShapeSettings(float* out3) const override;
};

class CapsuleCollider : public Collider {
    HELLAS_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // the axis it stands along: 0 x, 1 y, 2 z
    static void Reflect(TypeBuilder<CapsuleCollider>& t) {
        t.Field("radius", &CapsuleCollider::radius)
            .Field("height", &CapsuleCollider::height)
            .Field("direction", &CapsuleCollider::direction);
    }
    WorldShape ComputeWorldShape() const override;

protected:
    void ShapeSettings(float* out3) const override;
};

class BoxCollider : public Collider {
    HELLAS_COMPONENT(BoxCollider)
public:
    Vector3 size = Vector3::one;
    static void Reflect(TypeBuilder<BoxCollider>& t) { t.Field("size", &BoxCollider::size); }
    WorldShape ComputeWorldShape() const override;

protected:
    void ShapeSettings(float* out3) const override;
};

}  // namespace engine
