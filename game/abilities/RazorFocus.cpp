/*
 * Deals the owner's attack damage, with a critical value chosen by level, to the nearest enemy
 * troop in attack range. Init sets that value from the table, OnEventEmit strikes with it, and the
 * text methods show it and its growth.
 */
#include "game/abilities/RazorFocus.h"

#include "game/abilities/SkillShapes.h"
#include "game/units/Troop.h"

HELLAS_REGISTER_COMPONENT(RazorFocus, Ability)

void RazorFocus::Reflect(engine::TypeBuilder<RazorFocus>& t) {
    t.Field("criticalMultiplier", &RazorFocus::criticalMultiplier)
        .Field("vfxSplash", &RazorFocus::vfxSplash)
        .Field("criticalMultipliers", &RazorFocus::criticalMultipliers);
}

void RazorFocus::CopyTemplateValues(const TemplateCopy& copy) {
    Ability::CopyTemplateValues(copy);
    // Paired with its template value, because Init replaces the working one.
    copy(criticalMultiplier, templateCriticalMultiplier);
}

void RazorFocus::Init(std::int32_t level) {
    criticalMultiplier = GetValue(level, criticalMultipliers, criticalMultiplier);
}

void RazorFocus::OnEventEmit(const std::string&) {
    Troop* target = SkillShapes::StrikeTarget(owner);
    if (!target) {
        // StrikeTarget also returns null for a missing owner, so the owner is checked again before
        // the sound of a miss is taken from it.
        if (owner) SkillShapes::PlayRandomSound(owner->sfxMeleeWhoosh, transform().position());
        return;
    }
    target->TakeDamage(owner, owner->RuntimeBattleStats().attackDamage, criticalMultiplier);
    const engine::GameObject* heart = target->Heart();
    // The heart is optional; without it the splash appears at the troop's position.
    SkillShapes::SpawnAt(vfxSplash, heart ? heart->transform().position() : target->Position());
}

std::vector<std::any> RazorFocus::GetDescriptionParams(std::int32_t level) {
    return {GetValue(level, criticalMultipliers, criticalMultiplier)};
}

std::vector<std::any> RazorFocus::GetDetailsParams(std::int32_t level) {
    return SkillTexts::FloatStep(level, criticalMultipliers);
}
