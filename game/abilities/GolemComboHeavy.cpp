/*
 * Counts the effect events of a cast and treats enemy troops around a point one attack range ahead
 * according to that count. The first event makes them fall; the second plays the impact, deals
 * damage with a fall-off and stuns. The search radius and the camera shake grow with the count.
 * OnStart has to run before the events of each cast, because it resets the counter.
 */
#include "game/abilities/GolemComboHeavy.h"

#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/abilities/BattleHUDManager.h"
#include "game/abilities/VisualFXManager.h"
#include "game/units/Troop.h"
#include "game/units/UnitManager.h"
#include "game/units/UnitSearches.h"

HELLAS_REGISTER_COMPONENT(GolemComboHeavy, Ability)

void GolemComboHeavy::Reflect(engine::TypeBuilder<GolemComboHeavy>& t) {
    t.Field("stunDuration", &GolemComboHeavy::stunDuration)
        .Field("aoeAffectPercent", &GolemComboHeavy::aoeAffectPercent)
        .Field("bonusDamagePercent", &GolemComboHeavy::bonusDamagePercent)
        .Field("vfxImpactAOE", &GolemComboHeavy::vfxImpactAOE);
}

void GolemComboHeavy::OnStart() {
    Ability::OnStart();
    eventPassedCount = 0;
}

void GolemComboHeavy::OnEventEmit(const std::string& eventName) {
    Ability::OnEventEmit(eventName);
    if (!owner) return;
    // Counted after the owner check, so an event without an owner uses up no beat. A third event
    // would leave the troops alone and at most shake the camera.
    const int n = ++eventPassedCount;
    const float range = owner->RuntimeBattleStats().attackRange;
    const engine::Vector3 origin = transform().position();
    const engine::Vector3 point = origin + transform().forward() * range;
    if (n == 2 && !vfxImpactAOE.empty())
        if (VisualFXManager* fx = VisualFXManager::Instance())
            fx->SpawnVisualFX(vfxImpactAOE, nullptr, point, engine::Quaternion::LookRotation(point - origin));
    // Both beats search around the same point: with a range of 3, the first reaches 3 and the
    // second 6.
    UnitSearches::FindTroopsQuick(owner, point, range * static_cast<float>(n), FindTeamFilt::Enemy, 0, 90.0f, found);
    for (Troop* troop : found) {
        if (n == 2) {
            // Beyond the fall-off radius the value stays at 0: the outer ring is stunned, not hurt.
            const float damage = UnitSearches::CalculateAOEVal(owner->RuntimeBattleStats().attackDamage,
                                                               engine::Vector3::Distance(troop->Position(), point),
                                                               range, aoeAffectPercent);
            troop->TakeDamage(owner, damage, bonusDamagePercent);
            // Rolled for each troop, so one slam can stun its victims for different times: a roll
            // of 0.4 on a limit of 3 gives 1.2.
            troop->TakeStatus(owner, TroopStatus::Stun, stunDuration * engine::Random::value());
            if (BattleHUDManager* hud = BattleHUDManager::Instance())
                hud->SpawnTextLabel("Text-Stunned", troop->HeadHUDPosition(), "");
        } else if (n == 1) {
            troop->TakeStatus(owner, TroopStatus::Fall, 0.0f);
        }
    }
    // A first beat that finds nobody does not shake the camera; the second may shake it even
    // without victims.
    if (n <= 1 && found.empty()) return;
    // The test uses the golem's own position, not the point of impact.
    if (!UnitManager::InfiniteCameraCanSeePoint(origin)) return;
    // The two arguments scaled by the beat are 0.1 and 5 on the first, 0.2 and 10 on the second.
    if (engine::Camera* cam = engine::Camera::main())
        engine::Tweens::ShakePosition(cam->transform(), static_cast<float>(n) * 0.1f, 0.1f, n * 5, 45.0f, true);
}
