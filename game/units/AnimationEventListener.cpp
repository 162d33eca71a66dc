/*
 * Sends each named animation event to its method. Five of the names end in the same action
 * callback, while footsteps, the landing and the additional effects have their own. An unknown
 * name, or a callback that is not set, does nothing.
 */
#include "game/units/AnimationEventListener.h"

#include <string_view>

HELLAS_REGISTER_COMPONENT(AnimationEventListener, engine::Component)

void AnimationEventListener::ActivateAdditionalEffect() {
    // Indexed: a handler may add another.
    for (std::size_t i = 0; i < effectHandlers.size(); ++i)
        if (effectHandlers[i]) effectHandlers[i]();
}

void AnimationEventListener::OnAnimationEvent(const engine::AnimationEvent& event) {
    // Names must match exactly, capitals included: "footL" would be ignored.
    const std::string_view f = event.functionName;
    if (f == "Shoot") Shoot();
    else if (f == "Hit") Hit();
    else if (f == "ActivateEffect") ActivateEffect();
    else if (f == "ActivateCharacterEffect") ActivateCharacterEffect();
    else if (f == "ActivateCharacterEffect2") ActivateCharacterEffect2();
    else if (f == "ActivateAdditionalEffect") ActivateAdditionalEffect();
    else if (f == "FootL") FootL();
    else if (f == "FootR") FootR();
    else if (f == "FalldownLanding") FalldownLanding();
}

void AnimationEventListener::OnAnimatorMove(const engine::Vector3& deltaPosition,
                                            const engine::Quaternion& deltaRotation) {
    // The movement goes on unchanged; without a callback it is dropped.
    if (CallbackOnAnimatorMove) CallbackOnAnimatorMove(deltaPosition, deltaRotation);
}
