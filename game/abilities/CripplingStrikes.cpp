/*
 * On its event the ability looks for a target at that very moment, so a blow that finds nobody is
 * only heard. A target takes the owner's current attack damage and a splash, and may then be
 * knocked down, depending on the two heights. Init picks the cooldown for the level, and the two
 * text methods express the same table as a saving against its first entry.
 */
#include "game/abilities/CripplingStrikes.h"

#include "game/abilities/SkillShapes.h"
#include "game/units/Troop.h"

HELLAS_REGISTER_COMPONENT(CripplingStrikes, Ability)

void CripplingStrikes::Reflect(engine::TypeBuilder<CripplingStrikes>& t) {
    t.Field("vfxSplash", &CripplingStrikes::vfxSplash).Field("cooldowns", &CripplingStrikes::cooldowns);
}

// The levels replace the base cooldown, which the base restores before each spawn.
void CripplingStrikes::Init(std::int32_t level) {
    // A negative level or one past the table leaves the cooldown as it is.
    if (level >= 0 && static_cast<std::size_t>(level) < cooldowns.size())
        cooldown = cooldowns[static_cast<std::size_t>(level)];
}

void CripplingStrikes::OnEventEmit(const std::string&) {
    Troop* target = SkillShapes::StrikeTarget(owner);
    if (!target) {
        if (owner) SkillShapes::PlayRandomSound(owner->sfxMeleeWhoosh, transform().position());
        return;
    }
    target->TakeDamage(owner, owner->RuntimeBattleStats().attackDamage, 0.0f);
    const engine::GameObject* heart = target->Heart();
    SkillShapes::SpawnAt(vfxSplash, heart ? heart->transform().position() : target->Position());
    // A height of 0 skips the knock-down, since it cannot be divided by. For a striker 2.0 tall, a
    // target of 2.2 falls (1.1) and one of 2.6 stands (1.3).
    const float ownHeight = owner->ColliderHeight();
    // Giants keep their feet.
    if (ownHeight > 0.0f && target->ColliderHeight() / ownHeight <= 1.2f)
        target->TakeStatus(owner, TroopStatus::Fall, 0.0f);
}

std::vector<std::any> CripplingStrikes::GetDescriptionParams(std::int32_t level) {
    if (level <= 0) return {std::string()};
    const float value = GetValue(level, cooldowns, cooldown);
    const float first = cooldowns.empty() ? 0.0f : cooldowns[0];
    // A first entry of 10 and a value of 8 give (10 - 8) * 100 / 10 = 20 percent.
    return {PercentText(first == 0.0f ? 0.0f : (first - value) * 100.0f / first)};
}

std::vector<std::any> CripplingStrikes::GetDetailsParams(std::int32_t level) {
    const float first = cooldowns.empty() ? 0.0f : cooldowns[0];
    // Both levels are measured against the first entry, so the step is a difference of two
    // percentages, not a ratio of neighbours.
    return SkillTexts::IntStep(level, cooldowns, [first](float cur, float next) {
        return GetPercent(first, next) - GetPercent(first, cur);
    });
}
