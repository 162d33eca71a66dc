#pragma once
#include <string>

// Names of the game's own analytics vocabulary.
struct AnalyticsConstants {
    static constexpr const char* coin = "金币";
    static constexpr const char* exp = "exp";
    static constexpr const char* treasure_chest = "treasure_chest";
    static constexpr const char* stage_current = "stage_current";
    static constexpr const char* day_current = "day_current";
    static constexpr const char* number_show_reward_ad = "number_show_reward_ad";
    static constexpr const char* number_show_inter_ad = "number_show_inter_ad";
    static constexpr const char* earn_currency = "earn_currency";
    static constexpr const char* spend_currency = "spend_currency";
    static constexpr const char* seven_reward = "seven_reward";
    static constexpr const char* upgrade_skill = "upgrade_skill";
    static constexpr const char* home = "home";
    static constexpr const char* campaign = "campaign";

    // "12_1" for stage 12 on normal; "3_-1" when no difficulty is set.
    static std::string GetStageName(int stageIndex, int difficultyIndex) {
        return std::to_string(stageIndex) + "_" + std::to_string(difficultyIndex);
    }
};
