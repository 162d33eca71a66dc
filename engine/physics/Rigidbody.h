#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/MathCodec.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

class PhysicsWorld;

enum class ForceMode { Force = 0, Acceleration = 1, Impulse = 2, VelocityChange = 3 };

// A loose body for cosmetic motion (debris, coins): gravity, drag, forces and torques, and a
// bouncy, rough contact with the ground plane y = 0. It moves its object on game time, once a
// frame before Update. Bodies do not collide with colliders or with each other.
class Rigidbody : public Component {
    HELLAS_COMPONENT(Rigidbody)
public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    float bounciness = 0.3f;  // share of the vertical speed kept when it hits the ground
    float friction = 0.6f;    // ground friction coefficient
    Vector3 velocity;
    Vector3 angularVelocity;  // radians per second, world axes

    static void Reflect(TypeBuilder<Rigidbody>& t) {
        t.Field("mass", &Rigidbody::mass)
            .Field("drag", &Rigidbody::drag)
            .Field("angularDrag", &Rigidbody::angularDrag)
            .Field("useGravity", &Rigidbody::useGravity)
            .Field("isKinematic", &Rigidbody::isKinematic)
            .Field("bounciness", &Rigidbody::bounciness)
            .Field("friction", &Rigidbody::friction);
    }

    // Force and Acceleration act over the next step; Impulse and VelocityChange at once.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Torque about the body's own axes.
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    bool isGroundContact() const { return grounded_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Step(PhysicsWorld& world, float dt);
    float SafeMass() const;
    float Inertia() const;
    Vector3 force_;
    Vector3 acceleration_;
    Vector3 torque_;
    Vector3 angularAcceleration_;
    PhysicsWorld* world_ = nullptr;
    bool grounded_ = false;
};

}  // namespace engine
