#pragma once
#include <cstdint>

// Stored in the quest tables.
enum class QuestType : std::int32_t { Build = 0, Upgrade = 1, Kill = 2, Complete = 3, Use = 4, Count = 5, Unlock = 6 };
