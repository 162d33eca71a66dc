#pragma once
#include "engine/anim/AnimationClip.h"

namespace engine {

// Implemented by a component that takes the animation events of the animator on its object:
// each event comes by its function name when playback reaches it.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

// Implemented by a component that takes the root motion of the animator on its object: once a
// step in which the animation advanced, the step's world-space position change and turn. The
// animator never moves its object itself.
class AnimatorMoveReceiver {
public:
    virtual ~AnimatorMoveReceiver() = default;
    virtual void OnAnimatorMove(const Vector3& deltaPosition, const Quaternion& deltaRotation) = 0;
};

}  // namespace engine
