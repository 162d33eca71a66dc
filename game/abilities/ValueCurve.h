#pragma once
#include <vector>

#include "engine/reflect/TypeBuilder.h"

// One key of a curve.
struct CurveKey {
    HELLAS_RECORD(CurveKey)
    static void Reflect(engine::TypeBuilder<CurveKey>& t);
    float time = 0.0f;
    float value = 0.0f;
};

// A value over time drawn through keys with straight segments; flat before the first key and
// after the last. Templates author the rise and fade of texts, the arch of a shot and the fade
// of a bar with it. A curve with no keys reads 0.
class ValueCurve {
public:
    HELLAS_RECORD(ValueCurve)
    static void Reflect(engine::TypeBuilder<ValueCurve>& t);

    ValueCurve() = default;
    static ValueCurve Constant(float v);
    static ValueCurve Linear(float t0, float v0, float t1, float v1);

    std::vector<CurveKey> keys;

    float Evaluate(float t) const;
};
