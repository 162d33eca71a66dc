/*
 * Strikes an area around the owner's target when the cast's event arrives, dealing damage and stun
 * that are both scaled by one factor per troop. Init picks the attack percent for the level,
 * OnEventEmit turns it into damage from the owner's current stats, and SkillShapes::AreaHit
 * chooses the troops and calls back with each one's factor. The text methods read the same
 * per-level list.
 */
#include "game/abilities/BeatenToDeath.h"

#include "game/abilities/BattleHUDManager.h"
#include "game/abilities/SkillShapes.h"
#include "game/units/Troop.h"

HELLAS_REGISTER_COMPONENT(BeatenToDeath, Ability)

void BeatenToDeath::Reflect(engine::TypeBuilder<BeatenToDeath>& t) {
    t.Field("stunDuration", &BeatenToDeath::stunDuration)
        .Field("aoeAffectPercent", &BeatenToDeath::aoeAffectPercent)
        .Field("attackPercent", &BeatenToDeath::attackPercent)
        .Field("vfxImpactAOE", &BeatenToDeath::vfxImpactAOE)
        .Field("attackPercents", &BeatenToDeath::attackPercents);
}

void BeatenToDeath::CopyTemplateValues(const TemplateCopy& copy) {
    Ability::CopyTemplateValues(copy);
    copy(attackPercent, templateAttackPercent);
}

void BeatenToDeath::Init(std::int32_t level) { attackPercent = GetValue(level, attackPercents, attackPercent); }

void BeatenToDeath::OnEventEmit(const std::string&) {
    const engine::Vector3 self = transform().position();
    // Comes before the target check, so a blow that finds no target still shakes the camera.
    SkillShapes::ShakeCameraIfSeen(self);
    Troop* target = SkillShapes::StrikeTarget(owner);
    if (!target) return;
    // Read once, so the effect and the area share one centre even if the hits move the target.
    const engine::Vector3 at = target->Position();
    SkillShapes::SpawnFacing(vfxImpactAOE, at, at - self);
    const UnitBattleStats& stats = owner->RuntimeBattleStats();
    // With 40 attack and an attackPercent of 150 the full blow is 60; a troop given a factor of
    // 0.5 takes 30 and, at the default 3 second stun, is stunned for 1.5.
    const float damage = stats.attackDamage * attackPercent / 100.0f;
    BattleHUDManager* hud = BattleHUDManager::Instance();
    SkillShapes::AreaHit(owner, at, at, stats.attackRange, aoeAffectPercent, 90.0f, FindTeamFilt::Enemy, found,
                         [&](Troop* x, float factor) {
                             x->TakeDamage(owner, damage * factor, 0.0f);
                             x->TakeStatus(owner, TroopStatus::Stun, stunDuration * factor);
                             // Shown also over a troop that refused the stun.
                             if (hud)
                                 hud->SpawnTextLabel(BattleHUDManager::TextStunned, x->HeadHUDPosition(),
                                                     std::string());
                         });
}

// Works out the asked level's percent without storing it, so showing another level's text does not
// change the damage dealt.
std::vector<std::any> BeatenToDeath::GetDescriptionParams(std::int32_t level) {
    return {stunDuration, GetValue(level, attackPercents, attackPercent)};
}

std::vector<std::any> BeatenToDeath::GetDetailsParams(std::int32_t level) {
    return SkillTexts::FloatStep(level, attackPercents);
}
