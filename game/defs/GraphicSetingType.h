#pragma once
#include <cstdint>

// Stored in the player's settings.
enum class GraphicSetingType : std::int32_t { LOW = 0, NORMAL = 1, HIGHT = 2 };
