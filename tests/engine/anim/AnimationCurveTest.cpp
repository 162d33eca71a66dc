/*
 * Evaluates animation curves at chosen times and compares the values within a small tolerance. It
 * covers the two factory curves, keys given out of order, times beyond the ends, times that are
 * not finite, and curves with one key or none. Outside its keys a curve holds the value of the
 * nearest end key.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

TEST(AnimationCurveTest, ReadsBetweenAndBeyondItsKeys) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The ease follows 3t² - 2t³: at 0.1 that is 0.03 - 0.002 = 0.028, well below the 0.1 of a
    // straight line.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Climbs from 2 to 10 over 4 seconds, so at time 1 it reads 2 + 2 = 4.
    const AnimationCurve line = AnimationCurve::Linear(0, 2, 4, 10);
    // out of order, with a peak in the middle
    const AnimationCurve peak({{2, 0, 0, 0}, {0, 0, 0, 0}, {1, 5, 0, 0}});
    struct Case {
        const char* what;
        const AnimationCurve& curve;
        float time, value;
    };
    const AnimationCurve none;
    const Case cases[] = {
        {"ease start", ease, 0.0f, 0.0f},
        {"ease middle", ease, 0.5f, 0.5f},
        {"ease slow to start", ease, 0.1f, 0.028f},
        {"ease end", ease, 1.0f, 1.0f},
        {"before the first key", ease, -3.0f, 0.0f},
        {"after the last key", ease, 7.0f, 1.0f},
        {"line", line, 1.0f, 4.0f},
        {"line end", line, 4.0f, 10.0f},
        {"keys in any order", peak, 1.0f, 5.0f},
        {"keys in any order, between", peak, 1.5f, 2.5f},
        {"no keys", none, 0.5f, 0.0f},
        {"not a number", ease, nan, 0.0f},
        {"infinity", ease, inf, 1.0f},
        {"minus infinity", ease, -inf, 0.0f},
    };
    // EXPECT_NEAR fails on a NaN result, so the "not a number" case also shows that a NaN time
    // does not pass through to the value.
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-4f) << c.what;
}

// The key's last two numbers are 1, not 0, yet the curve stays at 3 before, on and after the key.
TEST(AnimationCurveTest, ASingleKeyHoldsItsValue) {
    const AnimationCurve one({{0.5f, 3.0f, 1.0f, 1.0f}});
    for (float t : {-1.0f, 0.5f, 2.0f}) EXPECT_FLOAT_EQ(one.Evaluate(t), 3.0f) << t;
}

}  // namespace
