/*
 * Collects fixed numbers and three tests that sort quest target types into groups, all usable at
 * compile time and without any state. The tests compare enum values against the first and last
 * member of a run, so they depend on the order in which QuestTargetType declares its members.
 * Adding or moving a member there can change their answers without any change here.
 */
#pragma once
#include <cstdint>

#include "game/defs/QuestTargetType.h"

// Game-wide numbers. Saved data and configuration assets depend on these values.
struct ConfigConstants {
    static constexpr std::int32_t SevenDayRewardLimitDay = 7;
    static constexpr std::int32_t RequireMapIndexShowSevenDayReward = 2;
    static constexpr std::int32_t RequireMapIndexShowRating = 3;
    // The default spawn sides in PrototypeRow, 1 and 2, equal these two team numbers.
    static constexpr std::int32_t TeamIndexAlly = 1;
    static constexpr std::int32_t TeamIndexEnemy = 2;
    static constexpr std::int32_t FirstTutorialCheckPoint = 15;
    static constexpr std::int32_t TutorialMap0CheckPoint = 13;
    static constexpr float DamgeKill = 1000000.0f;
    static constexpr std::int32_t LimitSoundPlayingNumber = 30;
    static constexpr std::int32_t ValueTrue = 1;
    static constexpr std::int32_t ValueFalse = 0;
    static constexpr std::int32_t ValueCacheDefault = -1;
    static constexpr std::int64_t OlympusResetDuration = 14400;
    // The same value as DamgeKill, so changing one alone makes them unequal.
    static constexpr float HitPointDeadDeerDefault = 1000000.0f;
    static constexpr float RatioGroundPoint = 0.8f;
    // 24 x 60 x 60. It is 64 bits wide so that products with it are too: 24856 days in seconds
    // already exceed a 32-bit integer.
    static constexpr std::int64_t TimeDaySeconds = 86400;
    static constexpr std::int32_t NumberDefensePerUnitDefault = 3;
    static constexpr std::int32_t LimitNumberTroopBattle = 50;
    static constexpr float DemeterReduceTimeSpawnPercent = 0.9f;
    static constexpr std::int32_t SelectMap1CheckPoint = 18;
    static constexpr std::int32_t StageUnlockSpeedUp = 20;
    static constexpr float DefaultTimeScale = 1.0f;
    // At this scale 7 seconds of game time pass in 4 seconds of real time.
    static constexpr float SpeedUpTimeScale = 1.75f;
    static constexpr std::int32_t NumberRandomRewardPlayAds = 5;
    static constexpr std::int32_t LimitNumberWatchAdDailyReward = 3;
    static constexpr std::int32_t LimitNumberWatchAdPlay = 5;
    static constexpr std::int32_t LimitLevelSkill = 60;
    static constexpr std::int32_t NumberUpgradeSkillPerLevel = 10;
    static constexpr std::int32_t LimitNumberTroopUsage = 6;
    static constexpr float DefaultDistanceBattle = 60.0f;
    static constexpr float DefaultDistanceCastle = 30.0f;
    static constexpr float ClampReduceSpawnPercent = 0.8f;
    static constexpr std::int32_t LimitNumberShowPopupPromoPerPlay = 5;
    static constexpr std::int32_t RequireMapShowPopup = 1;
    static constexpr std::int32_t LimitLengthGiftCode = 30;
    // The event-quest day whose reward is not chosen yet.
    static constexpr std::int32_t EventQuestDefaultIndexReward = -1;

    // Hunter to Cyclops, and the horse.
    static constexpr bool IsTroop(QuestTargetType targetType) {
        // Both ends count. A member whose value falls between Hunter and Kelvaran is taken for a
        // troop, whatever it is.
        return targetType >= QuestTargetType::Hunter && targetType <= QuestTargetType::Kelvaran;
    }
    // Two runs, because the artifacts' values are not treated as one block; a type valued between
    // HadesArtifact and ChinaArtifact is not an artifact.
    static constexpr bool IsArtifact(QuestTargetType targetType) {
        return (targetType >= QuestTargetType::DemeterArtifact && targetType <= QuestTargetType::HadesArtifact) ||
               (targetType >= QuestTargetType::ChinaArtifact && targetType <= QuestTargetType::JoanofArcArtifact);
    }
    // The two last books are not counted as books here.
    static constexpr bool IsMagicBookType(QuestTargetType targetType) {
        // AchillesSummon is the last type counted; higher values give false.
        return targetType >= QuestTargetType::DeerhornsArtemis && targetType <= QuestTargetType::AchillesSummon;
    }
};
