/*
 * Finds achievements by a linear scan of the table and numbers them by position, so an id matches
 * its index until entries are moved, inserted or removed and SetIncreaseId runs again.
 */
#include "game/data/AchievementScriptableObject.h"

HELLAS_REGISTER_RECORD(AchievementScriptableObject)

void AchievementScriptableObject::Reflect(engine::TypeBuilder<AchievementScriptableObject>& t) {
    t.Field("achievements", &AchievementScriptableObject::achievements);
}

// Returns a copy, so changing the result does not change the table.
AchievementInfo AchievementScriptableObject::GetAchievement(const std::string& identifier) const {
    for (const AchievementInfo& a : achievements)
        if (a.identifier == identifier) return a;
    return AchievementInfo();
}

void AchievementScriptableObject::SetIncreaseId() {
    for (std::size_t i = 0; i < achievements.size(); ++i) achievements[i].SetId(static_cast<std::int32_t>(i));
}
