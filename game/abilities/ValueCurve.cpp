/*
 * Builds curves from keys and reads them by linear interpolation. Keys must be in ascending time
 * order, since Evaluate takes the first segment whose end reaches t.
 */
#include "game/abilities/ValueCurve.h"

HELLAS_REGISTER_RECORD(CurveKey)
HELLAS_REGISTER_RECORD(ValueCurve)

void CurveKey::Reflect(engine::TypeBuilder<CurveKey>& t) {
    t.Field("time", &CurveKey::time).Field("value", &CurveKey::value);
}

void ValueCurve::Reflect(engine::TypeBuilder<ValueCurve>& t) { t.Field("keys", &ValueCurve::keys); }

ValueCurve ValueCurve::Constant(float v) {
    ValueCurve c;
    c.keys = {{0.0f, v}};
    return c;
}

ValueCurve ValueCurve::Linear(float t0, float v0, float t1, float v1) {
    ValueCurve c;
    c.keys = {{t0, v0}, {t1, v1}};
    return c;
}

float ValueCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const CurveKey& a = keys[i - 1];
        const CurveKey& b = keys[i];
        if (t <= b.time) {
            // Keys (0, 0) and (2, 10) at t = 0.5 give 10 * 0.5 / 2 = 2.5. The test on span
            // prevents a division by zero.
            const float span = b.time - a.time;
            return span > 0.0f ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
        }
    }
    return keys.back().value;
}
