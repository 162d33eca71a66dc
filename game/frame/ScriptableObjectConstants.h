/*
 * Holds the same text that PathObjectConstants::RewardConfigData() returns.
 */
#pragma once

struct ScriptableObjectConstants {
    static constexpr const char* RewardConfigData = "RewardConfigData";
};
