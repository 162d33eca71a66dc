#pragma once
#include <cstddef>
#include <functional>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

// Making and controlling tweens of the current world (see Tween for the defaults and rules).
// Generic tweens drive any value through a getter and a setter; give them a target with
// SetTarget when the value belongs to a scene object. Transform tweens target the transform's
// scene object.
class Tweens {
public:
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);
    static Sequence NewSequence();

    static Tween Move(Transform& t, Vector3 endPosition, float duration);
    static Tween LocalMove(Transform& t, Vector3 endLocalPosition, float duration);
    static Tween Scale(Transform& t, Vector3 endLocalScale, float duration);
    static Tween Scale(Transform& t, float endUniformScale, float duration);
    // To an absolute orientation (Euler degrees), the shorter way round.
    static Tween Rotate(Transform& t, Vector3 endEuler, float duration);
    static Tween LocalRotate(Transform& t, Vector3 endLocalEuler, float duration);
    // Adds `deltaEuler` to the orientation it has at the start, about its own axes; several turns
    // are possible.
    static Tween LocalRotateBy(Transform& t, Vector3 deltaEuler, float duration);
    // The same about the world axes.
    static Tween RotateBy(Transform& t, Vector3 deltaEuler, float duration);

    // A decaying swing out and back `vibrato` times, the back swings `elasticity` (0..1) as far as
    // the forward ones; it ends exactly on the start value.
    static Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    static Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween PunchRotation(Transform& t, Vector3 punchEuler, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    // Random jolts of the local position, `vibrato` per second, each turning up to `randomness`
    // degrees away from straight back; with `fadeOut` they shrink to nothing. It ends exactly on
    // the start value.
    static Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform& t, float duration, Vector3 strengthEuler, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);

    // Every running tween and sequence with that target; returns how many.
    static std::size_t Kill(const Object* target, bool complete = false);
    static std::size_t KillAll(bool complete = false);
    static std::size_t Complete(const Object* target);
    static std::size_t Pause(const Object* target);
    static std::size_t Play(const Object* target);
    static bool IsTweening(const Object* target);
    // Tweens and sequences not yet killed, and of those the ones neither paused nor complete.
    static std::size_t ActiveCount();
    static std::size_t PlayingCount();
};

}  // namespace engine
