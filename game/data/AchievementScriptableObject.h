#pragma once
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "game/data/AchievementInfo.h"

// "AchievementData": the achievement table in display order.
class AchievementScriptableObject {
public:
    HELLAS_RECORD(AchievementScriptableObject)
    static void Reflect(engine::TypeBuilder<AchievementScriptableObject>& t);

    std::vector<AchievementInfo> achievements;

    std::vector<AchievementInfo>& Achievements() { return achievements; }
    const std::vector<AchievementInfo>& Achievements() const { return achievements; }
    void SetAchievements(std::vector<AchievementInfo> value) { achievements = std::move(value); }

    // The first entry with exactly this identifier, or an empty record that is not valid.
    AchievementInfo GetAchievement(const std::string& identifier) const;
    // Designer tool: entry i gets id i.
    void SetIncreaseId();
};
