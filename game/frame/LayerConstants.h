#pragma once
#include <array>
#include <string_view>
#include <utility>

#include "engine/physics/LayerMask.h"

// The game's scene layers, the one list of them: their numbers, and the names the engine knows
// them by once the game has registered them at start-up.
struct LayerConstants {
    static constexpr int Default = engine::LayerMask::Default;
    static constexpr int IgnoreRaycast = engine::LayerMask::IgnoreRaycast;
    static constexpr int Environment = 9;
    static constexpr int Units = 15;
    static constexpr int Coins = 16;

    static constexpr std::array<std::pair<int, std::string_view>, 5> kNames{{
        {Default, "Default"},
        {IgnoreRaycast, "IgnoreRaycast"},
        {Environment, "Environment"},
        {Units, "Units"},
        {Coins, "Coins"},
    }};
};
