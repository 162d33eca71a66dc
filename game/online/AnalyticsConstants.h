/*
 * Keeps event names, property names and values as compile-time text in one place, with a helper
 * that joins stage and difficulty into one name. The text can differ from the identifier, as coin
 * and artifact_unlocked show, so use the constant instead of typing its name as a string. Changing
 * a text makes analytics count it as a new name, cut off from what was recorded before. The
 * constants are plain char pointers, so compare them by content, through std::string for instance,
 * and not with == between two pointers.
 */
#pragma once
#include <string>

// Names of the game's own analytics vocabulary.
struct AnalyticsConstants {
    // Events.
    static constexpr const char* ads_impression = "ads_impression";
    static constexpr const char* ads_complete = "ads_complete";
    static constexpr const char* level_unlocked = "level_unlocked";
    static constexpr const char* olympus_start = "olympus_start";
    static constexpr const char* olympus_end = "olympus_end";
    static constexpr const char* endless_start = "endless_start";
    static constexpr const char* endless_end = "endless_end";
    static constexpr const char* earn_currency = "earn_currency";
    static constexpr const char* spend_currency = "spend_currency";
    // The misspelling is the name the reports have always carried.
    static constexpr const char* artifact_unlocked = "artifact_unclocked";
    static constexpr const char* skill_upgraded = "skill_upgraded";
    static constexpr const char* talent_upgraded = "talent_upgraded";

    static constexpr const char* time = "time";

    // Level-end results.
    static constexpr const char* victory = "victory";
    static constexpr const char* lose = "lose";
    static constexpr const char* spent = "spent";

    // Currencies, which are user properties too.
    static constexpr const char* coin = "金币";
    // Unlike coin, this one and treasure_chest have the same text as their identifier.
    static constexpr const char* exp = "exp";
    static constexpr const char* treasure_chest = "treasure_chest";

    // Other user properties.
    static constexpr const char* stage_current = "stage_current";
    static constexpr const char* day_current = "day_current";
    static constexpr const char* number_show_reward_ad = "number_show_reward_ad";
    static constexpr const char* number_show_inter_ad = "number_show_inter_ad";

    // Ad kinds.
    static constexpr const char* reward_video = "reward_video";
    // This text equals the placement name AdsService gives for interstitials, but reward_video
    // differs from its "rewardVideo", so the two sets of names cannot stand in for each other.
    static constexpr const char* interstitial = "interstitial";

    // Ad locations, currency sources and screen tags (some names serve more than one role).
    static constexpr const char* home = "home";
    static constexpr const char* popup_stage = "popup_stage";
    static constexpr const char* campaign = "campaign";
    static constexpr const char* defeat = "defeat";
    static constexpr const char* pause = "pause";
    // A value of its own: olympus_start and olympus_end are complete event names and are not built
    // from it, so changing this text leaves them as they are. The same holds for endless below.
    static constexpr const char* olympus = "olympus";
    static constexpr const char* endless = "endless";
    static constexpr const char* achievement = "achievement";
    static constexpr const char* magic_book_shop = "magic_book_shop";
    static constexpr const char* upgrade_skill = "upgrade_skill";
    static constexpr const char* character_view = "character_view";
    static constexpr const char* seven_reward = "seven_reward";
    static constexpr const char* popup_promo = "popup_promo";
    static constexpr const char* test = "test";
    static constexpr const char* popup_magicbook = "popup_magicbook";
    static constexpr const char* popup_achievement = "popup_achievement";

    static constexpr const char* result = "result";
    static constexpr const char* money = "money";
    static constexpr const char* event_quest = "event_quest";
    static constexpr const char* operator_auth_token = "operator_auth_token";
    static constexpr const char* operator_account_name = "operator_account_name";

    // "12_1" for stage 12 on normal; "3_-1" when no difficulty is set.
    static std::string GetStageName(int stageIndex, int difficultyIndex) {
        // The underscore keeps the numbers apart: stage 1 with difficulty 12 gives "1_12" and
        // stage 11 with difficulty 2 gives "11_2", which would both read "112" without it. Both
        // numbers are written as passed, with no range check, so a negative one keeps its minus
        // sign.
        return std::to_string(stageIndex) + "_" + std::to_string(difficultyIndex);
    }
};
