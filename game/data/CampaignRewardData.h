/*
 * Holds the gold, experience and stars of a stage win and sums several rewards field by field.
 */
#pragma once
#include <cstdint>

// What winning a stage pays.
class CampaignRewardData {
public:
    std::int32_t Gold = 0;
    std::int32_t Exp = 0;
    std::int32_t Star = 0;

    void AddData(const CampaignRewardData& other) {
        Gold += other.Gold;
        Exp += other.Exp;
        Star += other.Star;
    }
};
