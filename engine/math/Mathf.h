#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// Scalar helpers in float arithmetic, the way gameplay code expects them.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Smallest positive float, the tolerance floor of Approximately.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }

    // Relative tolerance with an absolute floor, so both large and tiny values compare sensibly.
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }

    // 1 for zero as well: callers use it as a direction.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }

    // "Nearest" in gameplay rules means ties go to the even neighbour (2.5 -> 2, 3.5 -> 4),
    // independent of the floating-point rounding mode.
    static double RoundHalfEven(double value) {
        if (!std::isfinite(value)) return value;
        const double lower = std::floor(value);
        const double diff = value - lower;
        if (diff > 0.5) return lower + 1.0;
        if (diff < 0.5) return lower;
        return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    }

    // Half to even, saturated to the int range; NaN gives 0.
    static int RoundToInt(double value) {
        const double r = RoundHalfEven(value);
        if (std::isnan(r)) return 0;
        if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
        if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
        return static_cast<int>(r);
    }
};

}  // namespace engine
