/*
 * Computes a value over time from a list of keys. The factories build two-key curves that differ
 * only in their tangents, and Evaluate searches for the keys around a time and blends them. No
 * call sorts or caches anything, so keys may be edited between reads.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

HELLAS_REGISTER_RECORD(Keyframe)
HELLAS_REGISTER_RECORD(AnimationCurve)

void Keyframe::Reflect(TypeBuilder<Keyframe>& t) {
    t.Field("time", &Keyframe::time);
    t.Field("value", &Keyframe::value);
    t.Field("inTangent", &Keyframe::inTangent);
    t.Field("outTangent", &Keyframe::outTangent);
}

void AnimationCurve::Reflect(TypeBuilder<AnimationCurve>& t) { t.Field("keys", &AnimationCurve::keys); }

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Two keys at the same time give slope 0 instead of a division by zero.
    const float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0.0f;
    return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    // NaN fails both comparisons below and would leave before and after null; as minus infinity it
    // reads the earliest key's value.
    if (std::isnan(time)) time = -INFINITY;
    // Data may list keys out of order; a sorted copy would allocate on every read, so the
    // neighbours are searched for instead (curves hold a handful of keys).
    const Keyframe* before = nullptr;
    const Keyframe* after = nullptr;
    for (const Keyframe& k : keys) {
        // Of keys sharing a time, the last listed wins here and the first listed wins as after, so
        // two keys at one time make a step.
        if (k.time <= time && (!before || k.time >= before->time)) before = &k;
        if (k.time > time && (!after || k.time < after->time)) after = &k;
    }
    if (!before) return after->value;
    if (!after) return before->value;
    // The span is above 0, since before->time <= time < after->time. Tangents are per unit of
    // time, hence the factor: Linear(0, 0, 2, 10) has slope 5 and at 0.5 gives 1.40625 + 1.5625 -
    // 0.46875 = 2.5.
    const float span = after->time - before->time;
    const float s = (time - before->time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // cubic Hermite between the two keys
    return (2 * s3 - 3 * s2 + 1) * before->value + (s3 - 2 * s2 + s) * span * before->outTangent +
           (-2 * s3 + 3 * s2) * after->value + (s3 - s2) * span * after->inTangent;
}

}  // namespace engine
