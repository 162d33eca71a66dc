#pragma once
#include <cstdint>

// The platform; it indexes the start-up object's per-platform settings.
enum class GameProviderType : std::int32_t { ANDROID = 0, IOS = 1 };
