/*
 * Moves loose bodies through one time step of forces, gravity, drag, spin and contact with the
 * ground plane. Continuous pushes gather in four accumulators until Step turns them into velocity
 * and clears them, while impulses change the velocities at once. Step settles the new velocity
 * first, then the rotation, and corrects position and speed at the ground before it stores the
 * position.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(Rigidbody, engine::Component)

namespace {
constexpr float kRestSpeed = 0.3f;  // slower bounces than this stop
}

// A zero, negative or NaN mass fails the test and becomes 1e-6, so nothing divides by zero.
float Rigidbody::SafeMass() const { return mass > 1e-6f ? mass : 1e-6f; }

// A solid ball's inertia for a unit radius: enough for spin that looks right.
float Rigidbody::Inertia() const { return 0.4f * SafeMass(); }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        case ForceMode::Acceleration: acceleration_ += force; break;
        case ForceMode::Impulse: velocity += force / SafeMass(); break;
        case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: torque_ += torque; break;
        case ForceMode::Acceleration: angularAcceleration_ += torque; break;
        case ForceMode::Impulse: angularVelocity += torque / Inertia(); break;
        case ForceMode::VelocityChange: angularVelocity += torque; break;
    }
}

// The torque is turned to world axes with the rotation at the time of the call; turning the body
// before the step does not redirect it.
void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(transform().rotation() * torque, mode);
}

void Rigidbody::OnEnable() {
    world_ = &World::Current().Module<PhysicsWorld>();
    world_->bodies_.push_back(this);
}

void Rigidbody::OnDisable() {
    if (!world_) return;
    auto& list = world_->bodies_;
    auto it = std::find(list.begin(), list.end(), this);
    // Nulling the slot instead of erasing it keeps the other bodies' indices, so loops over the
    // list must skip nulls.
    if (it != list.end()) {
        *it = nullptr;
        world_->bodiesHaveHoles_ = true;
    }
    world_ = nullptr;
    force_ = acceleration_ = torque_ = angularAcceleration_ = Vector3::zero;
}

void Rigidbody::Step(PhysicsWorld& world, float dt) {
    // Forces gathered for a skipped step are dropped, not saved up; the velocities stay as they
    // are.
    if (isKinematic || dt <= 0.0f) {
        force_ = acceleration_ = torque_ = angularAcceleration_ = Vector3::zero;
        return;
    }
    Vector3 accel = force_ / SafeMass() + acceleration_;
    if (useGravity) accel += world.gravity;
    velocity += accel * dt;
    angularVelocity += (torque_ / Inertia() + angularAcceleration_) * dt;
    force_ = acceleration_ = torque_ = angularAcceleration_ = Vector3::zero;
    // The factor stays above 0 and at most 1 however long the step, so drag cannot reverse the
    // motion: drag 2 over 0.5 s halves it.
    velocity *= 1.0f / (1.0f + std::max(drag, 0.0f) * dt);
    angularVelocity *= 1.0f / (1.0f + std::max(angularDrag, 0.0f) * dt);

    Transform& t = transform();
    Vector3 pos = t.position() + velocity * dt;
    const float w = angularVelocity.magnitude();
    if (w > 1e-6f) {
        // The spin multiplies from the left because angularVelocity is in world axes.
        const Quaternion spin = Quaternion::AngleAxis(w * dt * Mathf::Rad2Deg, angularVelocity / w);
        t.SetRotation((spin * t.rotation()).normalized());
    }

    // The lowest point of its solid collider meets the ground; a trigger passes through.
    float lowest = 0.0f;
    // Without a usable collider the body lands on its own position, since lowest stays 0.
    bool solid = true;
    for (const auto& comp : gameObject()->components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || c->IsDestroyed() || dynamic_cast<CharacterController*>(c) || !c->enabled()) continue;
        if (c->isTrigger) {
            solid = false;
            break;
        }
        solid = true;
        // With the position at y = 2 and the bounds' bottom at 1.5, lowest is -0.5, so the body
        // comes to rest at y = 0.5.
        lowest = std::min(lowest, c->bounds().min.y - t.position().y);
    }
    grounded_ = false;
    if (solid && pos.y + lowest < 0.0f) {
        pos.y = -lowest;
        grounded_ = true;
        if (velocity.y < 0.0f) velocity.y = -velocity.y * std::clamp(bounciness, 0.0f, 1.0f);
        if (velocity.y < kRestSpeed) velocity.y = 0.0f;
        // Coulomb friction against the weight, and a matching brake on spin.
        const float brake = std::max(friction, 0.0f) * std::fabs(world.gravity.y) * dt;
        Vector3 flat(velocity.x, 0.0f, velocity.z);
        const float speed = flat.magnitude();
        // Braking stops at zero instead of pushing backwards, and the comparison also keeps a zero
        // speed out of the division.
        flat = speed > brake ? flat * ((speed - brake) / speed) : Vector3::zero;
        velocity.x = flat.x;
        velocity.z = flat.z;
        const float spinBrake = std::clamp(1.0f - std::max(friction, 0.0f) * 2.0f * dt, 0.0f, 1.0f);
        angularVelocity *= spinBrake;
    }
    t.SetPosition(pos);
}

}  // namespace engine
