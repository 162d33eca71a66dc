/*
 * Decides whether a quest definition can ever be counted by looking it up in one constant table.
 * Each row pairs a quest type with a test on the target and a test on the source, and some rows
 * also demand a valid campaign stage. WhyNeverCounts walks the rows in order, and the first one
 * that passes type, target and source settles the answer. When none does, it remembers whether the
 * target matched anywhere, so that the message blames the right member.
 */
#include "QuestRules.h"

#include "game/data/ConvertData.h"
#include "game/defs/EnumNames.h"
#include "game/frame/ConfigConstants.h"

namespace questrules {
namespace {

using T = QuestTargetType;
using Test = bool (*)(T);

bool Any(T) { return true; }
bool BuiltTroop(T t) { return t == T::Population || t == T::Hunter || t == T::Bowman || t == T::Hoplite || t == T::Priest; }
// Compares enumerator order, so the result depends on how QuestTargetType is laid out: a value
// inserted between Hunter and Cyclops counts as steered too.
bool SteeredTroop(T t) { return t >= T::Hunter && t <= T::Cyclops; }
bool God(T t) { return t == T::Hermes || t == T::Achilles || t == T::Zeus; }
bool Campaign(T t) { return ConvertData::IsCampaignMode(t); }
bool Consecutive(T t) { return ConvertData::IsConsecutiveCampaignMode(t); }
bool PlayCampaign(T t) { return ConvertData::IsPlayCampaignMode(t); }
// What a book-free win accepts as its difficulty.
bool Difficulty(T t) { return Campaign(t) || Consecutive(t) || PlayCampaign(t); }

struct Pair {
    QuestType type;
    // Plain function pointers, so a lambda in the table can't capture anything.
    Test target;
    Test source;
    bool onStage;  // sourceValue is the campaign stage it counts on
};

// The one table of what the kinds count, in the order of their counting rules.
const Pair kPairs[] = {
    {QuestType::Build, BuiltTroop, Any, false},
    {QuestType::Kill, [](T t) { return t == T::Enemy; }, [](T s) { return s == T::HellMode || SteeredTroop(s); }, false},
    {QuestType::Kill, God, Any, false},
    {QuestType::Complete, Campaign, Campaign, true},
    {QuestType::Complete, Campaign, Consecutive, false},
    {QuestType::Complete, PlayCampaign, Campaign, true},
    {QuestType::Complete, [](T t) { return t == T::HellMode; }, [](T s) { return s == T::HellNight; }, false},
    {QuestType::Complete, [](T t) { return t == T::HellNight; }, [](T s) { return s == T::HellMode; }, false},
    {QuestType::Count, [](T t) { return t == T::HellNight; }, [](T s) { return s == T::HellMode; }, false},
    {QuestType::Count, [](T t) { return t == T::Gold; }, [](T s) { return s == T::OlympusMode; }, false},
    {QuestType::Upgrade, [](T t) { return t == T::Hunter || t == T::Kelvaran; }, Any, false},
    {QuestType::Upgrade, [](T t) { return t == T::Skill; }, SteeredTroop, false},
    {QuestType::Use, [](T t) { return t == T::NotUseMagicBook; }, Difficulty, true},
    {QuestType::Use, [](T t) { return ConfigConstants::IsMagicBookType(t); }, Any, false},
    {QuestType::Use, [](T t) { return t == T::None; }, [](T s) { return ConfigConstants::IsArtifact(s); }, false},
    {QuestType::Use, [](T t) { return t == T::Chest; }, Any, false},
    {QuestType::Unlock, [](T t) { return ConfigConstants::IsArtifact(t); }, Any, false},
    {QuestType::Unlock, [](T t) { return t == T::LevelSkillReached; }, [](T s) { return ConfigConstants::IsTroop(s); },
     false},
};

}  // namespace

std::string WhyNeverCounts(const AchievementInfo& q, int campaignStages) {
    const std::string kind = "kind " + std::to_string(static_cast<int>(q.questType));
    const std::string target = std::string(NameOf(q.questTargetType));
    // Tells the two failures apart: Build with target Gold matches no row, so the target is
    // blamed, while Count with target Gold and source HellNight matches on the target and the
    // source is blamed.
    bool targetCounts = false;
    for (const Pair& p : kPairs) {
        if (p.type != q.questType || !p.target(q.questTargetType)) continue;
        targetCounts = true;
        // A later row may still take the same target with another source, as the two Complete rows
        // for Campaign do.
        if (!p.source(q.sourceTargetType)) continue;
        // With 50 stages, 1 and 50 pass while 0 and 51 are reported; this returns at once, without
        // trying later rows.
        if (p.onStage && (q.sourceValue < 1 || q.sourceValue > campaignStages))
            return "sourceValue: " + std::to_string(q.sourceValue) + " is no campaign stage (1 to " +
                   std::to_string(campaignStages) + "), so a quest of " + kind + " never counts";
        // Rows without onStage get here whatever sourceValue holds.
        return {};
    }
    if (!targetCounts) return "questTargetType: a quest of " + kind + " never counts the target " + target;
    return "sourceTargetType: a quest of " + kind + " with the target " + target + " never counts within the source " +
           std::string(NameOf(q.sourceTargetType));
}

}  // namespace questrules
