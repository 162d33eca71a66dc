/*
 * Checks the global seeded generator: equal seeds repeat the same draws, ranges keep their bounds,
 * and points lie in or on the unit shapes. InitState resets the shared state, so each test seeds
 * first and the order of its draws matters. Effect seeds come from a stream of their own, which
 * follows the seed but neither disturbs nor is disturbed by the main sequence.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/math/Random.h"

using namespace engine;

namespace {

// Mixes the kinds of draw, so a difference in any one of them shows up in the comparison. Fifty
// rounds of six floats give 300 values.
std::vector<float> Draws(uint32_t seed) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(Random::value());
        out.push_back(static_cast<float>(Random::Range(-5, 17)));
        out.push_back(Random::Range(2.0f, 3.0f));
        const Vector3 p = Random::insideUnitSphere();
        out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
}

}  // namespace

TEST(Random, SameSeedSameSequence) {
    EXPECT_EQ(Draws(42), Draws(42));
    EXPECT_NE(Draws(42), Draws(43));
    // Pinned, so replays and seeded tests stay valid across builds and platforms.
    Random::InitState(42);
    for (uint32_t v : {2837322924u, 544945897u, 479756282u}) EXPECT_EQ(Random::NextUInt(), v);
    // These two expectations depend on the three NextUInt draws before them; adding or removing a
    // draw changes both.
    EXPECT_EQ(Random::Range(0, 100), 42);
    EXPECT_FLOAT_EQ(Random::value(), 0.0791056231f);
    Random::InitState(0);
    // A zero seed must not leave the generator stuck at zero. The OR is zero only if both draws
    // are.
    EXPECT_NE(Random::NextUInt() | Random::NextUInt(), 0u);
}

TEST(Random, RangesStayInBounds) {
    Random::InitState(7);
    std::set<int> seen;
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        const int r = Random::Range(3, 8);
        ASSERT_GE(r, 3);
        ASSERT_LT(r, 8);
        seen.insert(r);
        const float f = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);
    }
    // The int upper bound is exclusive, so 3 to 8 yields five values, and all of them have to turn
    // up. The float overload is allowed to return its upper bound.
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7}));
    EXPECT_NEAR(sum / 20000, 0.5, 0.02);

    // An empty or reversed int range gives back the first argument instead of failing.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(-1, 0), -1);
    for (int i = 0; i < 100; ++i) {
        // The span from INT_MIN to INT_MAX is 4294967295, which does not fit in an int, so the
        // width cannot be worked out in signed arithmetic.
        const int wide = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
    }
}

TEST(Random, PointsInAndOnTheUnitShapes) {
    Random::InitState(99);
    for (int i = 0; i < 2000; ++i) {
        // Comparing squared lengths with 1 gives the same test as comparing lengths, without the
        // rounding of a square root.
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
        ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
    }
}

TEST(Random, EffectSeedsFollowTheSeedWithoutShiftingTheGamesDraws) {
    auto effectSeeds = [](uint32_t seed, bool drawBetween) {
        Random::InitState(seed);
        std::vector<uint32_t> seeds;
        for (int i = 0; i < 8; ++i) {
            seeds.push_back(Random::EffectSeed());
            // The extra draw moves the main sequence on by one, and the list of effect seeds must
            // come out the same.
            if (drawBetween) Random::value();
        }
        return seeds;
    };
    EXPECT_EQ(effectSeeds(7, false), effectSeeds(7, true));
    EXPECT_NE(effectSeeds(7, false), effectSeeds(8, false));
    // Zero is never among the seeds handed out here, whatever the stream produced.
    for (uint32_t s : effectSeeds(7, false)) EXPECT_NE(s, 0u);

    // Taking effect seeds leaves the game's own sequence as it was.
    Random::InitState(9);
    const float first = Random::value();
    Random::InitState(9);
    Random::EffectSeed();
    EXPECT_EQ(Random::value(), first);
}
