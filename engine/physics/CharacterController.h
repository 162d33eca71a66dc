#pragma once
#include "engine/physics/Collider.h"

namespace engine {

enum class CollisionFlags { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(CollisionFlags f, CollisionFlags bit) { return (static_cast<int>(f) & static_cast<int>(bit)) != 0; }

// An upright capsule moved by code. Move slides it along the ground plane y = 0 and the enabled,
// solid colliders of static objects (except those on layers set to ignore its own); it is itself
// a collider that queries see. Other moving colliders do not block it.
class CharacterController : public Collider {
    HELLAS_COMPONENT(CharacterController)
public:
    float radius = 0.5f;
    float height = 2.0f;
    float skinWidth = 0.08f;   // contact tolerance: ground this close still counts as standing
    float stepOffset = 0.3f;   // ledges up to this high are stepped onto
    float slopeLimit = 45.0f;  // degrees; steeper surfaces count as walls

    static void Reflect(TypeBuilder<CharacterController>& t) {
        t.Field("radius", &CharacterController::radius)
            .Field("height", &CharacterController::height)
            .Field("skinWidth", &CharacterController::skinWidth)
            .Field("stepOffset", &CharacterController::stepOffset)
            .Field("slopeLimit", &CharacterController::slopeLimit);
    }

    WorldShape ComputeWorldShape() const override;

    // Moves by `motion` as far as the world lets it; the flags say what it touched.
    CollisionFlags Move(const Vector3& motion);
    // Moves horizontally at `speed` (units per second, y ignored) for this frame, falling under
    // gravity while in the air. Returns isGrounded.
    bool SimpleMove(const Vector3& speed);

    bool isGrounded() const { return grounded_; }
    // Velocity of the last move (its displacement over that frame's time).
    Vector3 velocity() const { return velocity_; }
    CollisionFlags collisionFlags() const { return flags_; }

protected:
    void OnEnable() override;
    void ShapeSettings(float* out3) const override;

private:
    // What a move reads once for all its sub-steps and passes.
    struct Reach {
        PhysicsWorld* physics;
        float r, cosLimit;
        Vector3 up;  // from the centre to the top of the segment
        int ownLayer;
    };
    CollisionFlags Resolve(Vector3& pos, bool climb, const Reach& k) const;
    float slopeSeen_ = 0.0f;  // the slope limit whose cosine is cosSlope_
    float cosSlope_ = 1.0f;
    bool grounded_ = false;
    Vector3 velocity_;
    CollisionFlags flags_ = CollisionFlags::None;
    float fallSpeed_ = 0.0f;
    bool warnedInactive_ = false;
};

}  // namespace engine
