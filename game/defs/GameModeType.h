#pragma once
#include <cstdint>

enum class GameModeType : std::int32_t { Campaign = 0, Olympus = 1, Hell = 2 };

inline const char* ToString(GameModeType v) {
    switch (v) {
    case GameModeType::Campaign: return "Campaign";
    case GameModeType::Olympus: return "Olympus";
    case GameModeType::Hell: return "Hell";
    }
    return "";
}
