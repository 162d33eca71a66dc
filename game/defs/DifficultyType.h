#pragma once
#include <cstdint>

// Stored and sent as numbers.
enum class DifficultyType : std::int32_t { NONE = -1, EASY = 0, NORMAL = 1, HARD = 2 };

inline const char* ToString(DifficultyType v) {
    switch (v) {
    case DifficultyType::NONE: return "NONE";
    case DifficultyType::EASY: return "EASY";
    case DifficultyType::NORMAL: return "NORMAL";
    case DifficultyType::HARD: return "HARD";
    }
    return "";
}
