#pragma once
#include <functional>
#include <vector>

#include "engine/anim/AnimationReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

// Beside a model's animator: turns the clips' named events into the few callbacks a troop and
// its skills install, and hands the animation's root motion to whoever moves the model.
class AnimationEventListener : public engine::Component,
                               public engine::AnimationEventReceiver,
                               public engine::AnimatorMoveReceiver {
    HELLAS_COMPONENT(AnimationEventListener)
public:
    std::function<void()> CallbackOnActionTrigging;
    std::function<void()> CallbackOnFalldownLanding;
    std::function<void(int)> CallbackOnStepGrounded;  // 0 left foot, 1 right
    std::function<void(const engine::Vector3&, const engine::Quaternion&)> CallbackOnAnimatorMove;
    // Several skills may listen; each keeps the handlers already there.
    void AddEffectTrigging(std::function<void()> handler) { effectHandlers.push_back(std::move(handler)); }

    void Shoot() { Action(); }
    void Hit() { Action(); }
    void ActivateEffect() { Action(); }
    void ActivateCharacterEffect() { Action(); }
    void ActivateCharacterEffect2() { Action(); }
    void ActivateAdditionalEffect();
    void FootL() {
        if (CallbackOnStepGrounded) CallbackOnStepGrounded(0);
    }
    void FootR() {
        if (CallbackOnStepGrounded) CallbackOnStepGrounded(1);
    }
    void FalldownLanding() {
        if (CallbackOnFalldownLanding) CallbackOnFalldownLanding();
    }

    void OnAnimationEvent(const engine::AnimationEvent& event) override;
    void OnAnimatorMove(const engine::Vector3& deltaPosition, const engine::Quaternion& deltaRotation) override;
    engine::Animator* GetAnimator() const { return animator.Get(); }

protected:
    void Awake() override { animator.Reset(GetComponent<engine::Animator>()); }

private:
    void Action() {
        if (CallbackOnActionTrigging) CallbackOnActionTrigging();
    }
    std::vector<std::function<void()>> effectHandlers;
    engine::Handle<engine::Animator> animator;
};
