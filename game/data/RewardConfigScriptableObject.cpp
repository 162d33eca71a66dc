/*
 * Ties the check-in, ad and daily video rewards to their data fields; the names mix capital and
 * small first letters and must stay exactly as spelled.
 */
#include "game/data/RewardConfigScriptableObject.h"

HELLAS_REGISTER_RECORD(RewardConfigScriptableObject)

void RewardConfigScriptableObject::Reflect(engine::TypeBuilder<RewardConfigScriptableObject>& t) {
    t.Field("SevenDayCheckinRewards", &RewardConfigScriptableObject::SevenDayCheckinRewards)
        .Field("NewSevenDayCheckinRewards", &RewardConfigScriptableObject::NewSevenDayCheckinRewards)
        .Field("playAdsRewards", &RewardConfigScriptableObject::playAdsRewards)
        .Field("dailyRewardsVideo", &RewardConfigScriptableObject::dailyRewardsVideo);
}
