/*
 * Knocks down the owner's nearest enemy troop in attack range and hits it for attack damage with a
 * bonus chosen by level. Init sets the bonus from the table that the text methods also read, and
 * OnEventEmit delivers the blow.
 */
#include "game/abilities/ShieldAttack.h"

#include "game/abilities/SkillShapes.h"
#include "game/units/Troop.h"

HELLAS_REGISTER_COMPONENT(ShieldAttack, Ability)

void ShieldAttack::Reflect(engine::TypeBuilder<ShieldAttack>& t) {
    t.Field("baseDamageBonus", &ShieldAttack::baseDamageBonus)
        .Field("vfxImpact", &ShieldAttack::vfxImpact)
        .Field("baseDamageBonuss", &ShieldAttack::baseDamageBonuss);
}

void ShieldAttack::CopyTemplateValues(const TemplateCopy& copy) {
    Ability::CopyTemplateValues(copy);
    // The template value is kept apart since Init writes a level's bonus over the working field.
    copy(baseDamageBonus, templateBaseDamageBonus);
}

void ShieldAttack::Init(std::int32_t level) { baseDamageBonus = GetValue(level, baseDamageBonuss, baseDamageBonus); }

void ShieldAttack::OnEventEmit(const std::string&) {
    Troop* target = SkillShapes::StrikeTarget(owner);
    // A target implies an owner, so the lines below use owner unchecked.
    if (!target) return;
    const engine::GameObject* heart = target->Heart();
    // Placed before the blow, while the target still stands where it was struck.
    SkillShapes::SpawnAt(vfxImpact, heart ? heart->transform().position() : target->Position());
    target->TakeStatus(owner, TroopStatus::Fall, 0.0f);
    target->TakeDamage(owner, owner->RuntimeBattleStats().attackDamage, baseDamageBonus);
}

std::vector<std::any> ShieldAttack::GetDescriptionParams(std::int32_t level) {
    return {GetValue(level, baseDamageBonuss, baseDamageBonus)};
}

std::vector<std::any> ShieldAttack::GetDetailsParams(std::int32_t level) {
    return SkillTexts::FloatStep(level, baseDamageBonuss);
}
