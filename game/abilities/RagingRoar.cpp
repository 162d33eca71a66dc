/*
 * Strikes the enemies around the owner's strike target, inside a cone along the owner's forward,
 * with damage that fades with distance, and knocks them down. Init picks the range bonus for the
 * level, SearchRadius turns it into a reach, and OnEventEmit strikes with that reach. The text
 * methods read the same aoeRanges table.
 */
#include "game/abilities/RagingRoar.h"

#include "game/abilities/SkillShapes.h"
#include "game/units/Troop.h"

HELLAS_REGISTER_COMPONENT(RagingRoar, Ability)

void RagingRoar::Reflect(engine::TypeBuilder<RagingRoar>& t) {
    t.Field("aoeAffectPercent", &RagingRoar::aoeAffectPercent)
        .Field("bonusDamagePercent", &RagingRoar::bonusDamagePercent)
        .Field("bonusAOERangePercent", &RagingRoar::bonusAOERangePercent)
        .Field("vfxImpactAOE", &RagingRoar::vfxImpactAOE)
        .Field("aoeRanges", &RagingRoar::aoeRanges);
}

void RagingRoar::CopyTemplateValues(const TemplateCopy& copy) {
    Ability::CopyTemplateValues(copy);
    // Init overwrites this field, so it is handed over together with its separate template value.
    copy(bonusAOERangePercent, templateBonusAOERangePercent);
}

void RagingRoar::Init(std::int32_t level) {
    bonusAOERangePercent = GetValue(level, aoeRanges, bonusAOERangePercent);
}

float RagingRoar::SearchRadius() const {
    if (!owner) return 0.0f;
    const float range = owner->RuntimeBattleStats().attackRange;
    // An attack range of 4 with a bonus of 25 gives 4 + 1 = 5.
    return range + range * bonusAOERangePercent / 100.0f;
}

void RagingRoar::OnEventEmit(const std::string&) {
    Troop* target = SkillShapes::StrikeTarget(owner);
    if (!target) return;
    const float r = SearchRadius();
    const engine::Vector3 at = target->Position();
    // Turned away from the caster, along the line from it to the target.
    SkillShapes::SpawnFacing(vfxImpactAOE, at, at - transform().position());
    const float damage = owner->RuntimeBattleStats().attackDamage;
    // The target is both the search centre and the point of full damage. At the default 80 percent
    // a troop there gets factor 1 and one at the radius 0.2, so 100 damage becomes 20.
    SkillShapes::AreaHit(owner, at, at, r, aoeAffectPercent, 90.0f, FindTeamFilt::Enemy, found,
                         [&](Troop* x, float factor) {
                             x->TakeDamage(owner, damage * factor, bonusDamagePercent);
                             x->TakeStatus(owner, TroopStatus::Fall, 0.0f);
                         });
}

std::vector<std::any> RagingRoar::GetDescriptionParams(std::int32_t level) {
    if (level <= 0) return {std::string()};
    return {PercentText(GetValue(level, aoeRanges, bonusAOERangePercent))};
}

std::vector<std::any> RagingRoar::GetDetailsParams(std::int32_t level) {
    // The next level must exist in the table: with three entries, levels 0 and 1 have a step and
    // level 2 has none.
    if (level < 0 || static_cast<std::size_t>(level) + 1 >= aoeRanges.size()) return SkillTexts::LastLevel();
    const float next = GetValue(level + 1, aoeRanges, bonusAOERangePercent);
    // The step keeps its sign and is rounded half to even, so 12.5 shows as 12.
    return {SkillTexts::Nearest(next - aoeRanges[static_cast<std::size_t>(level)]), SkillTexts::StepsPerLevel()};
}
