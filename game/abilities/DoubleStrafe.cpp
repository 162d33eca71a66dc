/*
 * Gathers the nearest enemy in attack range and some troops around it, launches one projectile at
 * each, and settles the damage in the callback of each launch. The callbacks share one target
 * list, which therefore outlives the event that built it. Init turns the level into the cap on
 * targets, and that cap also sets the bonus of a volley that is not full.
 */
#include "game/abilities/DoubleStrafe.h"

#include <cmath>
#include <memory>

#include "game/abilities/SkillVolley.h"
#include "game/frame/ConfigConstants.h"
#include "game/units/Troop.h"
#include "game/units/UnitSearches.h"

HELLAS_REGISTER_COMPONENT(DoubleStrafe, Ability)

void DoubleStrafe::Reflect(engine::TypeBuilder<DoubleStrafe>& t) {
    t.Field("maxTarget", &DoubleStrafe::maxTarget)
        .Field("aoeRange", &DoubleStrafe::aoeRange)
        .Field("projectileFx", &DoubleStrafe::projectileFx)
        .Field("numberArrows", &DoubleStrafe::numberArrows);
}

void DoubleStrafe::CopyTemplateValues(const TemplateCopy& copy) {
    Ability::CopyTemplateValues(copy);
    // Init overwrites maxTarget, so its template value sits in a field of its own and is passed
    // along here.
    copy(maxTarget, templateMaxTarget);
}

void DoubleStrafe::OnEventEmit(const std::string&) {
    if (!owner) return;
    DynamicUnit* nearest = owner->NearestEnemyInAtkRange();
    if (!nearest) return;
    // Every arrow of the volley reads the same list, so each knows how many shared the volley.
    auto targets = std::make_shared<std::vector<engine::PooledHandle<Unit>>>();
    targets->emplace_back(nearest);
    // Ally is relative to the nearest enemy, so this finds troops of its side, not the owner's.
    // One place of the cap is already taken by that enemy.
    UnitSearches::FindTroopsQuick(nearest, nearest->Position(), aoeRange, FindTeamFilt::Ally, maxTarget - 1, 0.0f,
                                  neighbours);
    for (Troop* t : neighbours) targets->emplace_back(t);

    // The callbacks may run after this method has returned, so they hold pooled handles and a copy
    // of the cap instead of plain pointers.
    const engine::PooledHandle<Troop> self(owner);
    const int max = maxTarget;
    for (std::size_t i = 0; i < targets->size(); ++i) {
        SkillVolley::Launch(owner, projectileFx, (*targets)[i].Get(), [self, targets, i, max](const engine::Vector3&) {
            const int count = static_cast<int>(targets->size());
            // Each unfilled place adds 100: a cap of 4 with 2 targets passes 200, a full volley 0.
            SkillVolley::Hit(self, (*targets)[i], static_cast<float>((max - count) * 100));
        });
    }
}

void DoubleStrafe::Init(std::int32_t level) {
    // The table holds floats; the fraction is dropped, so 3.9 means 3 targets.
    maxTarget = static_cast<int>(std::trunc(GetValue(level, numberArrows, static_cast<float>(maxTarget))));
}

std::vector<std::any> DoubleStrafe::GetDescriptionParams(std::int32_t level) {
    return {GetValue(level, numberArrows, static_cast<float>(maxTarget))};
}

std::vector<std::any> DoubleStrafe::GetDetailsParams(std::int32_t level) {
    // Adding 1 to the level, rather than taking 1 from the size, keeps an empty table from
    // wrapping around. The last level has no next entry and gets two zeros.
    if (level >= 0 && static_cast<std::size_t>(level) + 1 < numberArrows.size()) {
        const auto l = static_cast<std::size_t>(level);
        return {std::fabs(numberArrows[l + 1] - numberArrows[l]), ConfigConstants::NumberUpgradeSkillPerLevel};
    }
    return {std::int32_t{0}, std::int32_t{0}};
}
