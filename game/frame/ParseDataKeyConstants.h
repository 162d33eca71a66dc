/*
 * Gathers the text keys in one place as compile-time constants, so code that uses a key names a
 * constant and a misspelt name fails to build, where a misspelt literal would simply match
 * nothing. There is no state and nothing to construct. Each member is a plain C string pointer, so
 * == between two of them compares addresses; compare the text through std::string or strcmp.
 */
#pragma once

// Stat keys of the configuration assets, ad kind names and the server's form fields.
struct ParseDataKeyConstants {
    // The literal is what has to match the data, letter for letter and in lower case. Renaming a
    // constant touches only C++ code, while editing its text changes which entry is matched.
    static constexpr const char* TIME = "time";
    static constexpr const char* VALUE = "value";
    static constexpr const char* DAMAGE = "damage";
    static constexpr const char* COOLDOWN = "cooldown";
    static constexpr const char* MEAT_PERCENT = "meat_percent";
    static constexpr const char* DAMAGE_PERCENT = "damage_percent";
    static constexpr const char* ATTACK_SPEED_PERCENT = "attack_speed_percent";
    static constexpr const char* CRIT_RATE_PERCENT = "crit_rate_percent";
    static constexpr const char* CRIT_DAMAGE_PERCENT = "crit_damage_percent";
    static constexpr const char* SPEED_PERCENT = "speed_percent";
    static constexpr const char* RANDOM_RANGE = "random_range";
    static constexpr const char* RANDOM_MELEE = "random_melee";
    static constexpr const char* REDUCE_COST_PERCENT = "reduce_cost_percent";
    static constexpr const char* MOVE_SPEED_PERCENT = "move_speed_percent";
    static constexpr const char* ATTACK_PERCENT = "attack_percent";
    // A real four-letter word, not an empty string, so a test for emptiness does not catch it.
    static constexpr const char* None = "none";
    static constexpr const char* NumberBowman = "number_bowman";
    static constexpr const char* NumberHoplite = "number_hoplite";
    static constexpr const char* NumberCyclops = "number_cyclops";
    static constexpr const char* INCREASE_SPAWN_TIME_PERCENT = "increase_spawn_time_percent";
    // The direction is part of the key: this and attack_speed_percent are two separate texts, and
    // neither matches a lookup of the other.
    static constexpr const char* REDUCE_ATTACK_SPEED_PERCENT = "reduce_attack_speed_percent";
    static constexpr const char* MIN_DAMAGE = "min_damage";
    static constexpr const char* MAX_DAMAGE = "max_damage";
    // Distinct from crit_rate_percent and crit_damage_percent above, despite the similar wording.
    static constexpr const char* INCREASE_CRITICAL_PERCENT = "increase_critical_percent";
    static constexpr const char* REDUCE_SPAWN_TIME_PERCENT = "reduce_spawn_time_percent";
    static constexpr const char* INCREASE_ARMOR_PERCENT = "increase_armor_percent";
    static constexpr const char* REDUCE_DAMAGE_PERCENT = "reduce_damage_percent";
    static constexpr const char* INCREASE_HEALTH_PERCENT = "increase_health_percent";
    static constexpr const char* REDUCE_MOVE_SPEED_PERCENT = "reduce_move_speed_percent";
    static constexpr const char* BURN_DAMAGE = "burn_damage";
    static constexpr const char* RANDOM_DAMAGE = "random_damage";
    static constexpr const char* STACK = "stack";
    static constexpr const char* KILL_PERCENT = "kill_percent";
    static constexpr const char* HEALTH_PERCENT = "health_percent";
    static constexpr const char* MIN_TIME = "min_time";
    static constexpr const char* MAX_TIME = "max_time";

    static constexpr const char* REWARD = "reward";
    static constexpr const char* INTERSTITIAL = "interstitial";

    // From here on the constant names repeat their text exactly, in lower case.
    static constexpr const char* code = "code";
    static constexpr const char* game_id = "game_id";
    static constexpr const char* id = "id";
    static constexpr const char* quantity = "quantity";
    static constexpr const char* data = "data";
    static constexpr const char* account_created = "account_created";
    static constexpr const char* is_multi_claim = "is_multi_claim";
    static constexpr const char* type = "type";
};
