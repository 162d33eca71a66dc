/*
 * Static access to the clock values of the current World; nothing is stored here, so the results
 * follow whichever World is current.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

float Time::deltaTime() { return World::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
float Time::timeScale() { return World::Current().time().timeScale; }
// Negative scales become 0, so -0.5 stops scaled time. With 0.0f as the first argument, NaN gives
// 0 too.
void Time::SetTimeScale(float scale) { World::Current().time().timeScale = std::max(0.0f, scale); }
double Time::time() { return World::Current().time().time; }
double Time::unscaledTime() { return World::Current().time().unscaledTime; }
double Time::realtimeSinceStartup() { return World::Current().time().realtimeSinceStartup; }
std::uint64_t Time::frameCount() { return World::Current().time().frameCount; }
float Time::maximumDeltaTime() { return World::Current().time().maximumDeltaTime; }

}  // namespace engine
