/*
 * Holds one achievement or quest definition as plain values with defaults, described to the
 * reflection layer through a static function. Accessors read and write the same public members
 * directly, so there is no hidden state to keep in step.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "game/data/BaseItem.h"
#include "game/defs/QuestTargetType.h"
#include "game/defs/QuestType.h"

// The definition of one achievement or event quest; its id keys the saved progress item.
class AchievementInfo {
public:
    HELLAS_RECORD(AchievementInfo)
    static void Reflect(engine::TypeBuilder<AchievementInfo>& t);

    std::int32_t id = 0;
    std::string identifier;  // also the platform achievement id
    std::string icon;        // sprite resource path
    std::string name;        // localization term
    std::string description;  // localization term
    // A wrapper around the list; Rewards() hands out the inner vector itself, so changes made
    // through the non-const overload alter this record.
    ListBaseItem rewards;
    ::QuestType questType = ::QuestType::Build;
    ::QuestTargetType questTargetType = ::QuestTargetType::None;
    ::QuestTargetType sourceTargetType = ::QuestTargetType::None;
    std::int32_t sourceValue = 0;
    std::int32_t count = 0;
    std::int32_t requireMapUnlockedToShow = 0;

    // Some accessors below share their names with the enums they return, which is why those types
    // need the leading ::.
    std::int32_t Id() const { return id; }
    void SetId(std::int32_t value) { id = value; }
    std::vector<BaseItem>& Rewards() { return rewards.items; }
    const std::vector<BaseItem>& Rewards() const { return rewards.items; }
    ::QuestType QuestType() const { return questType; }
    ::QuestTargetType QuestTargetType() const { return questTargetType; }
    ::QuestTargetType SourceTargetType() const { return sourceTargetType; }
    std::int32_t SourceValue() const { return sourceValue; }
    std::int32_t Count() const { return count; }
    std::int32_t RequireMapUnlockedToShow() const { return requireMapUnlockedToShow; }
    void SetRequireMapUnlockedToShow(std::int32_t value) { requireMapUnlockedToShow = value; }

    // Only the identifier decides: a default-constructed record is invalid, whatever its id.
    bool IsValid() const { return !identifier.empty(); }
};
