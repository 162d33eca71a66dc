/*
 * Draws random numbers from one shared state that NextUInt advances, so each extra draw shifts the
 * results of later ones. Effect seeds come from a second stream, and InitState restarts both.
 */
#include "engine/math/Random.h"

#include <random>

namespace engine {
namespace {

struct State {
    uint32_t s[4];
};

// Advances x in place, so repeated calls in Seed fill the state with different words.
uint32_t SplitMix32(uint32_t& x) {
    uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

void Seed(State& st, uint32_t seed) {
    for (uint32_t& word : st.s) word = SplitMix32(seed);
    // An all-zero state would stay zero forever.
    if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) st.s[0] = 1;
}

State& Current() {
    static State state = [] {
        State st{};
        Seed(st, std::random_device{}());
        return st;
    }();
    return state;
}

uint32_t& EffectStream() {
    static uint32_t stream = std::random_device{}();
    return stream;
}

constexpr uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::InitState(uint32_t seed) {
    Seed(Current(), seed);
    EffectStream() = seed ^ 0x6D2B79F5u;
}

uint32_t Random::EffectSeed() { return SplitMix32(EffectStream()) | 1u; }

uint32_t Random::NextUInt() {
    uint32_t* s = Current().s;
    // The result and t both need s[1] as it was before the mixing below changes it.
    const uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float Random::value() {
    // 24 bits fill a float mantissa; dividing by 2^24 - 1 makes 1 reachable.
    const uint32_t bits = NextUInt() >> 8;
    return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The subtraction is done in 64 bits because max - min can exceed the int range.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Reject the short tail so every result is equally likely.
    const uint32_t threshold = (0u - span) % span;
    uint32_t r;
    // With span 6 the threshold is 2^32 mod 6 = 4, so draws 0 to 3 are retried and the remaining
    // count divides evenly by 6.
    do {
        r = NextUInt();
    } while (r < threshold);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

Vector3 Random::insideUnitSphere() {
    // Points outside the ball are thrown away, which keeps the density even; about 52% are kept,
    // so the number of draws varies.
    for (;;) {
        const Vector3 p(value() * 2.0f - 1.0f, value() * 2.0f - 1.0f, value() * 2.0f - 1.0f);
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const Vector2 p(value() * 2.0f - 1.0f, value() * 2.0f - 1.0f);
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        const Vector3 p = insideUnitSphere();
        const float sq = p.sqrMagnitude();
        // Points near the centre are skipped, since dividing by a tiny length would magnify their
        // rounding.
        if (sq > 1e-4f) return p / std::sqrt(sq);
    }
}

}  // namespace engine
