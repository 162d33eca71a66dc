#pragma once
#include <vector>

#include "engine/reflect/TypeBuilder.h"

namespace engine {

// One key of a curve: the value at `time` and the slopes on either side of it.
struct Keyframe {
    HELLAS_RECORD(Keyframe)
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    static void Reflect(TypeBuilder<Keyframe>& t);
};

// A value over time authored as keys, read between them on a cubic through the keys' slopes.
// Before the first key and after the last the end values hold; a curve without keys reads 0.
// Keys are kept in time order whatever order the data gives them in.
struct AnimationCurve {
    HELLAS_RECORD(AnimationCurve)
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k);

    // From (0, from) to (1, to) with flat ends: the usual ease in and out.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;

    static void Reflect(TypeBuilder<AnimationCurve>& t);
};

}  // namespace engine
