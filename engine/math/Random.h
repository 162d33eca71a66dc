#pragma once
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The game's one random source (main thread only). The same seed gives the same sequence on
// every platform: the generator is xoshiro128** and every distribution is our own code.
// Until InitState is called the source is seeded from the system's entropy.
class Random {
public:
    static void InitState(uint32_t seed);

    // Uniform in [0, 1], both ends possible.
    static float value();
    // Uniform in [min, max], both ends possible.
    static float Range(float min, float max);
    // Uniform in [min, max); min when max <= min.
    static int Range(int min, int max);

    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    // A point on the unit sphere's surface.
    static Vector3 onUnitSphere();

    // The raw 32-bit draw under every other call.
    static uint32_t NextUInt();

    // A seed for an effect's own generator (never 0). It comes from a stream of its own, begun
    // again by InitState, so effects look the same for the same seed without shifting the
    // game's draws.
    static uint32_t EffectSeed();
};

}  // namespace engine
