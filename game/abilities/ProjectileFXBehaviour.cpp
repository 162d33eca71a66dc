/*
 * Flies a pooled shot from the point where it was enabled to TargetPosition, straight or along a
 * height curve, and settles its arrival. OnEnable records the launch point and, without a target
 * object, picks a point ahead. DoUpdate then has three phases: flight while the shot is farther
 * off than kArrived, an arrival that stops the effect and runs impact, stored hit and callback in
 * that order, and afterwards riding on the target object with the offsets saved at arrival.
 * OnDisable empties hit, callbacks and target for the next use.
 */
#include "game/abilities/ProjectileFXBehaviour.h"

#include "engine/math/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/abilities/VisualFXManager.h"
#include "game/units/Troop.h"

HELLAS_REGISTER_COMPONENT(ProjectileFXBehaviour, VisualFXBehaviour)

namespace {
// Distance at which the shot counts as arrived, and also the move an arched shot must exceed in
// one frame to turn.
constexpr float kArrived = 0.1f;
// Lengths up to this are neither divided by nor turned into a direction.
constexpr float kTiny = 1e-4f;
}  // namespace

void ProjectileFXBehaviour::Reflect(engine::TypeBuilder<ProjectileFXBehaviour>& t) {
    t.Field("speed", &ProjectileFXBehaviour::speed)
        .Field("curveHeightAdd", &ProjectileFXBehaviour::curveHeightAdd)
        .Field("vfxMuzzle", &ProjectileFXBehaviour::vfxMuzzle)
        .Field("vfxImpact", &ProjectileFXBehaviour::vfxImpact)
        .Field("isLinear", &ProjectileFXBehaviour::isLinear);
}

ProjectileFXBehaviour::ProjectileFXBehaviour() : curveHeightAdd(ValueCurve::Linear(0, 0, 1, 0)) {}

void ProjectileFXBehaviour::OnEnable() {
    VisualFXBehaviour::OnEnable();
    const engine::Vector3 position = transform().position();
    launchPos = samplePos = position;
    // Each flight starts facing its launch direction, never the last flight's.
    lastDeltaPos = transform().forward();
    if (!vfxMuzzle.empty())
        if (VisualFXManager* fx = VisualFXManager::Instance())
            fx->SpawnVisualFX(vfxMuzzle, nullptr, position, transform().rotation());
    // With a target object the position comes from FollowTargetObject. Without one the code below
    // overwrites TargetPosition, so a caller's own point must be set after enabling.
    if (TargetObject()) return;

    const engine::Vector3 forward = transform().forward();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(engine::Ray(position, forward), hit)) {
        TargetPosition = hit.point;
        return;
    }
    TargetPosition = position + forward * 10.0f;
    // Shifting out 8 bits of a 32-bit draw leaves 24, which a float holds exactly; divided by 2^24
    // and lowered by 0.5 the height lies in [-0.5, 0.5). A draw of 0x80000000 gives 0.
    if (TargetPosition.y < 0.0f)
        TargetPosition.y = static_cast<float>(engine::Random::NextUInt() >> 8) / 16777216.0f - 0.5f;
}

void ProjectileFXBehaviour::OnDisable() {
    VisualFXBehaviour::OnDisable();
    CbOnReachTarget = nullptr;
    // hitCritical needs no reset, as it is read only while hasHit is set.
    hasHit = false;
    hitShooter.Reset();
    hitVictim.Reset();
    TargetPosition = engine::Vector3::zero;
    CbOnStep = nullptr;
}

void ProjectileFXBehaviour::SetHit(Troop* shooter, Unit* victim, float critical) {
    hitShooter.Reset(shooter);
    hitVictim.Reset(victim);
    hitCritical = critical;
    hasHit = shooter != nullptr;
}

void ProjectileFXBehaviour::FollowTargetObject() {
    // When the target object is gone, TargetPosition keeps its last value.
    if (engine::GameObject* target = TargetObject()) TargetPosition = target->transform().position();
}

void ProjectileFXBehaviour::DoUpdate(float deltaTime) {
    VisualFXBehaviour::DoUpdate(deltaTime);
    engine::Transform& t = transform();
    const engine::Vector3 position = t.position();
    const float step = speed * deltaTime;

    // Measured from the drawn position, height included, so an arched shot arrives only once its
    // curve has come back down close to the target.
    if (engine::Vector3::Distance(position, TargetPosition) > kArrived) {
        if (isLinear) {
            // Points from the target back to the shot, so a straight shot's impact effect faces
            // back along the flight; an arched one stores its forward move instead.
            const engine::Vector3 away = position - TargetPosition;
            lastDeltaPos = away.normalized() * step;
            t.SetPosition(engine::Vector3::MoveTowards(position, TargetPosition, step));
        } else {
            // samplePos runs along the straight line without height; adding the height to it would
            // feed the arch back into the next step.
            samplePos = engine::Vector3::MoveTowards(samplePos, TargetPosition, step);
            // Measured anew each frame because the target may move. With D = 20 and samplePos 5
            // from the launch, f is 0.25; a curve value of 0.2 there lifts the shot by 4.
            const float D = engine::Vector3::Distance(launchPos, TargetPosition);
            // A target back at the launch point leaves no arch to draw.
            const float f = D > kTiny ? engine::Vector3::Distance(launchPos, samplePos) / D : 0.0f;
            const engine::Vector3 next = samplePos + engine::Vector3::up * (curveHeightAdd.Evaluate(f) * D);
            const engine::Vector3 move = next - position;
            t.SetPosition(next);
            if (move.magnitude() > kArrived) {
                t.SetRotation(engine::Quaternion::LookRotation(move));
                lastDeltaPos = move;
            }
        }
        if (CbOnStep) CbOnStep(t.position());
    } else if (!isStopped) {
        Stop();
        if (!vfxImpact.empty())
            if (VisualFXManager* fx = VisualFXManager::Instance()) {
                // A step scaled by a zero deltaTime has no direction, so the shot's own rotation
                // stands in.
                const engine::Quaternion facing = lastDeltaPos.magnitude() > kTiny
                                                      ? engine::Quaternion::LookRotation(lastDeltaPos)
                                                      : t.rotation();
                fx->SpawnVisualFX(vfxImpact, nullptr, position, facing);
            }
        if (hasHit) {
            // Taken out first: the hit may recycle this shot, and it lands once.
            hasHit = false;
            // Read out before the handles are reset below; a shooter back in its pool gives null
            // and no damage is dealt.
            Troop* shooter = hitShooter.Get();
            Unit* victim = hitVictim.Get();
            const float critical = hitCritical;
            hitShooter.Reset();
            hitVictim.Reset();
            if (shooter) shooter->DealDamage(victim, critical);
        }
        if (CbOnReachTarget) {
            // The callback may recycle this shot, and it fires once: move it out so it outlives that.
            PointCallback reach = std::move(CbOnReachTarget);
            reach(position);
        }
        if (engine::GameObject* target = TargetObject()) {
            // The position offset stays in world axes while the rotation is relative to the
            // target: a target that turns on the spot turns the shot with it but does not swing it
            // around.
            lastOffsetPos = position - target->transform().position();
            lastOffsetRot = engine::Quaternion::Inverse(target->transform().rotation()) * t.rotation();
        }
    } else if (engine::GameObject* target = TargetObject()) {
        t.SetPosition(target->transform().position() + lastOffsetPos);
        t.SetRotation(target->transform().rotation() * lastOffsetRot);
    }
}
