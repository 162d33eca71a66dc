/*
 * Fires a volley at the nearest enemy in attack range and burns the enemy troops around the point
 * where it lands. OnEventEmit launches the shot with a callback, and OnArrival runs later, when
 * the volley reports its point, so the owner is checked in both. Each troop found gets a bleed
 * whose length depends on its distance, plus a hit through SkillVolley. Init sets the bleed time
 * for a level, and the two parameter methods report values from the same table.
 */
#include "game/abilities/HellArrowShower.h"

#include <cmath>

#include "game/abilities/SkillVolley.h"
#include "game/abilities/VisualFXManager.h"
#include "game/frame/ConfigConstants.h"
#include "game/units/Troop.h"
#include "game/units/UnitSearches.h"

HELLAS_REGISTER_COMPONENT(HellArrowShower, Ability)

void HellArrowShower::Reflect(engine::TypeBuilder<HellArrowShower>& t) {
    t.Field("aoeRange", &HellArrowShower::aoeRange)
        .Field("burnDPS", &HellArrowShower::burnDPS)
        .Field("burnDuration", &HellArrowShower::burnDuration)
        .Field("aoeAffectPercent", &HellArrowShower::aoeAffectPercent)
        .Field("projectileFx", &HellArrowShower::projectileFx)
        .Field("vfxBurningBody", &HellArrowShower::vfxBurningBody)
        .Field("burnDurations", &HellArrowShower::burnDurations);
}

void HellArrowShower::CopyTemplateValues(const TemplateCopy& copy) {
    Ability::CopyTemplateValues(copy);
    copy(burnDuration, templateBurnDuration);
}

void HellArrowShower::OnEventEmit(const std::string&) {
    if (!owner || !owner->ProjectileLaunchOrigin()) return;
    DynamicUnit* nearest = owner->NearestEnemyInAtkRange();
    if (!nearest) return;
    // The shot lands after its archer may have fallen: it still burns while the archer's body
    // lies on the field, as the volley's arrows still hit, but not once that life is over.
    const engine::PooledHandle<HellArrowShower> self(this);
    SkillVolley::Launch(owner, projectileFx, nearest, [self](const engine::Vector3& point) {
        if (HellArrowShower* skill = self.Get()) skill->OnArrival(point);
    });
}

void HellArrowShower::OnArrival(const engine::Vector3& point) {
    // Off the field the archer belongs to no side, and a side-less finder would burn everyone.
    if (!owner || !owner->gameObject()->activeInHierarchy()) return;
    UnitSearches::FindTroopsQuick(owner, point, aoeRange, FindTeamFilt::Enemy, 0, 0.0f, burning);
    const engine::PooledHandle<Troop> sender(owner);
    VisualFXManager* fx = VisualFXManager::Instance();
    for (Troop* x : burning) {
        const float d = engine::Vector3::Distance(x->Position(), point);
        // Only the length is scaled by distance; the bleed strength passed is burnDPS for each
        // troop.
        x->TakeSpellBuff(TroopSpellBuff::LeakBloodPS, burnDPS, false,
                         UnitSearches::CalculateAOEVal(burnDuration, d, aoeRange, aoeAffectPercent));
        SkillVolley::Hit(sender, engine::PooledHandle<Unit>(x), 0.0f);
        if (fx) {
            // A troop without a heart object carries the effect on its own object.
            engine::GameObject* heart = x->Heart() ? x->Heart() : x->gameObject();
            fx->SpawnVisualFX(vfxBurningBody, heart, heart->transform().position(), engine::Quaternion::identity,
                              burnDuration);
        }
    }
}

void HellArrowShower::Init(std::int32_t level) { burnDuration = GetValue(level, burnDurations, burnDuration); }

std::vector<std::any> HellArrowShower::GetDescriptionParams(std::int32_t level) {
    return {GetValue(level, burnDurations, burnDuration)};
}

std::vector<std::any> HellArrowShower::GetDetailsParams(std::int32_t level) {
    // Adding 1 to level rather than taking 1 from size() keeps an empty table from wrapping the
    // unsigned size. With {3, 4, 5.5}, level 1 gives 1.5, and level 2, the last, falls through to
    // the zeros.
    if (level >= 0 && static_cast<std::size_t>(level) + 1 < burnDurations.size()) {
        const auto l = static_cast<std::size_t>(level);
        return {std::fabs(burnDurations[l + 1] - burnDurations[l]), ConfigConstants::NumberUpgradeSkillPerLevel};
    }
    return {std::int32_t{0}, std::int32_t{0}};
}
