#pragma once
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "game/data/BaseItem.h"

// "RewardConfigData": check-in days, the stage popup's ad offer and the daily ad rewards.
class RewardConfigScriptableObject {
public:
    HELLAS_RECORD(RewardConfigScriptableObject)
    static void Reflect(engine::TypeBuilder<RewardConfigScriptableObject>& t);

    std::vector<ListBaseItem> SevenDayCheckinRewards;  // one per check-in day
    std::vector<ListBaseItem> NewSevenDayCheckinRewards;
    ListRandomItem playAdsRewards;
    std::vector<ListRandomItem> dailyRewardsVideo;  // one per rewarded watch of a day

    ListRandomItem& PlayAdsRewards() { return playAdsRewards; }
    const ListRandomItem& PlayAdsRewards() const { return playAdsRewards; }
    std::vector<ListRandomItem>& DailyRewardsVideo() { return dailyRewardsVideo; }
    const std::vector<ListRandomItem>& DailyRewardsVideo() const { return dailyRewardsVideo; }
};
