/*
 * Bursts around the owner's target when the cast's event arrives, knocking enemies down and
 * dealing damage that depends on where they stand. Init sets the radius for the level, and
 * OnEventEmit hands that radius and the talent bonus to SkillShapes::AreaHit, which supplies each
 * troop's factor. The text methods present the radius as growth over the first level's.
 */
#include "game/abilities/ChainsOfLight.h"

#include <cmath>

#include "game/abilities/SkillShapes.h"
#include "game/units/Troop.h"

HELLAS_REGISTER_COMPONENT(ChainsOfLight, Ability)

void ChainsOfLight::Reflect(engine::TypeBuilder<ChainsOfLight>& t) {
    t.Field("aoeRange", &ChainsOfLight::aoeRange)
        .Field("maxAffectPercent", &ChainsOfLight::maxAffectPercent)
        .Field("vfxImpact", &ChainsOfLight::vfxImpact)
        .Field("aoeRanges", &ChainsOfLight::aoeRanges);
}

// Keeps one use's bonus from leaking into the next when the object is enabled again; whoever
// grants the bonus must add it anew each time.
void ChainsOfLight::OnDisable() {
    Ability::OnDisable();
    BonusAOEAffectPercent = 0.0f;
}

void ChainsOfLight::CopyTemplateValues(const TemplateCopy& copy) {
    Ability::CopyTemplateValues(copy);
    copy(aoeRange, templateAoeRange);
}

void ChainsOfLight::Init(std::int32_t level) { aoeRange = GetValue(level, aoeRanges, aoeRange); }

void ChainsOfLight::OnEventEmit(const std::string&) {
    Troop* target = SkillShapes::StrikeTarget(owner);
    if (!target) return;
    const engine::Vector3 at = target->Position();
    SkillShapes::SpawnAt(vfxImpact, at);
    // A target without a heart object falls back to its own position, so the burst still happens.
    const engine::GameObject* heart = target->Heart();
    const engine::Vector3 centre = heart ? heart->transform().position() : at;
    const float damage = owner->RuntimeBattleStats().attackDamage;
    // A talent bonus past 50 would take the far ring below nothing; the fall-off stops at 0.
    SkillShapes::AreaHit(owner, centre, at, aoeRange, maxAffectPercent + BonusAOEAffectPercent, 0.0f,
                         FindTeamFilt::Enemy, found, [&](Troop* x, float factor) {
                             // The fall is not scaled: only the damage uses the factor. With 80
                             // attack and a factor of 0.5 a troop takes 40.
                             x->TakeStatus(owner, TroopStatus::Fall, 0.0f);
                             x->TakeDamage(owner, damage * factor, 0.0f);
                         });
}

std::vector<std::any> ChainsOfLight::GetDescriptionParams(std::int32_t level) {
    // Still returns one parameter, as the normal path does, so the count stays the same for an
    // unlearned level.
    if (level <= 0) return {std::string()};
    const float value = GetValue(level, aoeRanges, aoeRange);
    const float first = aoeRanges.empty() ? 0.0f : aoeRanges[0];
    // If the first range is 2 and this level's is 3, the growth is (3 - 2) * 100 / 2 = 50 percent.
    // A missing or zero first range gives 0 rather than a division by zero.
    return {PercentText(first == 0.0f ? 0.0f : (value - first) * 100.0f / first)};
}

std::vector<std::any> ChainsOfLight::GetDetailsParams(std::int32_t level) {
    const float first = aoeRanges.empty() ? 0.0f : aoeRanges[0];
    // The step is the gap between two percents that share the first range as their base, so it
    // adds up with the growth shown in the description.
    return SkillTexts::IntStep(level, aoeRanges, [first](float cur, float next) {
        return std::fabs(GetPercent(first, next) - GetPercent(first, cur));
    });
}
