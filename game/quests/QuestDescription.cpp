/*
 * Chooses which numbers of a quest definition go into its translated text. The quest type selects
 * a case, and the target and source then settle which arguments are passed and in what order; what
 * matches no rule leaves the switch and gets the translated term without arguments. The argument
 * lists must fit the placeholders of the translated texts, so a change on one side needs the same
 * change on the other.
 */
#include "game/quests/QuestDescription.h"

#include "game/data/AchievementInfo.h"
#include "game/data/ConvertData.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/GameLocalize.h"

std::string QuestDescription::Get(const AchievementInfo& info) {
    using Target = QuestTargetType;
    const std::string& term = info.description;
    const Target target = info.QuestTargetType();
    const Target source = info.SourceTargetType();
    const std::int32_t maxCount = info.Count();
    const std::int32_t sourceValue = info.SourceValue();

    switch (info.QuestType()) {
    case QuestType::Build: break;
    case QuestType::Kill:
        if (target == Target::Enemy && source == Target::HellMode) return GameLocalize::GetTextFormat(term, maxCount);
        break;
    case QuestType::Complete:
        // Tested before the campaign case, so a consecutive source shows only its count even where
        // IsCampaignMode accepts it too.
        if ((target == Target::HellMode && source == Target::HellNight) || ConvertData::IsConsecutiveCampaignMode(source))
            return GameLocalize::GetTextFormat(term, maxCount);
        // Stage first, then count: source value 12 and count 3 are passed as 12, 3.
        if (ConvertData::IsCampaignMode(source)) return GameLocalize::GetTextFormat(term, sourceValue, maxCount);
        return GameLocalize::GetTextFormat(term, sourceValue);
    case QuestType::Count:
        if ((target == Target::Gold && source == Target::OlympusMode) ||
            (target == Target::HellNight && source == Target::HellMode))
            return GameLocalize::GetTextFormat(term, maxCount);
        break;
    case QuestType::Upgrade:
        if (target == Target::Skill) return GameLocalize::GetTextFormat(term, maxCount);
        break;
    case QuestType::Use:
        // Two descriptions are joined into one argument: the text for the stage number, a space,
        // then the text for the source.
        if (target == Target::NotUseMagicBook)
            return GameLocalize::GetTextFormat(term, GameLocalize::GetQuestStageDescription(sourceValue) + " " +
                                                         GameLocalize::GetQuestStageDescription(source));
        // The costume quest of this kind names its set as the source, and shows its count too.
        if (ConfigConstants::IsMagicBookType(target) || ConfigConstants::IsArtifact(target) || target == Target::Chest ||
            (target == Target::None && ConfigConstants::IsArtifact(source)))
            return GameLocalize::GetTextFormat(term, maxCount);
        break;
    case QuestType::Unlock:
        if (ConfigConstants::IsArtifact(target)) return GameLocalize::GetTextFormat(term, maxCount);
        // The skill level the player sees, not the enhance steps the record counts.
        if (target == Target::LevelSkillReached && ConfigConstants::IsTroop(source))
            return GameLocalize::GetTextFormat(term, maxCount, ConvertData::GetSkillLevel(sourceValue) + 1);
        break;
    }
    return GameLocalize::GetText(term);
}
