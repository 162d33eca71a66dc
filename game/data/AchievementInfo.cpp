/*
 * Registers the achievement record and binds its members to string keys, so that the reflection
 * layer can reach each of them by name.
 */
#include "game/data/AchievementInfo.h"

HELLAS_REGISTER_RECORD(AchievementInfo)

void AchievementInfo::Reflect(engine::TypeBuilder<AchievementInfo>& t) {
    // The keys are written out by hand, so renaming a member does not change its key.
    t.Field("id", &AchievementInfo::id)
        .Field("identifier", &AchievementInfo::identifier)
        .Field("icon", &AchievementInfo::icon)
        .Field("name", &AchievementInfo::name)
        .Field("description", &AchievementInfo::description)
        .Field("rewards", &AchievementInfo::rewards)
        .Field("questType", &AchievementInfo::questType)
        .Field("questTargetType", &AchievementInfo::questTargetType)
        .Field("sourceTargetType", &AchievementInfo::sourceTargetType)
        .Field("sourceValue", &AchievementInfo::sourceValue)
        .Field("count", &AchievementInfo::count)
        .Field("requireMapUnlockedToShow", &AchievementInfo::requireMapUnlockedToShow);
}
