/*
 * Puts a timed, percentage-based damage block on the owner itself. Init picks the percent for the
 * level, OnEventEmit applies it through TimedBuff, and the text methods read the same table; the
 * duration does not depend on the level.
 */
#include "game/abilities/SolidDefense.h"

#include "game/abilities/SkillShapes.h"
#include "game/units/Troop.h"

HELLAS_REGISTER_COMPONENT(SolidDefense, Ability)

void SolidDefense::Reflect(engine::TypeBuilder<SolidDefense>& t) {
    t.Field("blockBonusPercent", &SolidDefense::blockBonusPercent)
        .Field("duration", &SolidDefense::duration)
        .Field("vfxBuffOnBody", &SolidDefense::vfxBuffOnBody)
        .Field("blockBonusPercents", &SolidDefense::blockBonusPercents);
}

void SolidDefense::CopyTemplateValues(const TemplateCopy& copy) {
    Ability::CopyTemplateValues(copy);
    // Travels with its template value, as Init overwrites the working percent.
    copy(blockBonusPercent, templateBlockBonusPercent);
}

void SolidDefense::Init(std::int32_t level) {
    blockBonusPercent = GetValue(level, blockBonusPercents, blockBonusPercent);
}

void SolidDefense::OnEventEmit(const std::string&) {
    // A null owner is handled inside TimedBuff. The flag true marks the value as a percent.
    SkillShapes::TimedBuff(owner, TroopSpellBuff::BlockDmgPercent, blockBonusPercent, true, duration, vfxBuffOnBody);
}

std::vector<std::any> SolidDefense::GetDescriptionParams(std::int32_t level) {
    return {GetValue(level, blockBonusPercents, blockBonusPercent)};
}

std::vector<std::any> SolidDefense::GetDetailsParams(std::int32_t level) {
    return SkillTexts::FloatStep(level, blockBonusPercents);
}
