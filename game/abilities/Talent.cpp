/*
 * Turns a talent's level and its authored elements into bonuses for one unit. Elements that raise
 * the unit's own stats are summed and returned, while the others add straight to bonus fields on
 * sibling components, and are skipped when that component is absent. Amounts scale with the level,
 * so level 0 yields nothing.
 */
#include "game/abilities/Talent.h"

#include <sstream>

#include "game/abilities/ChainsOfLight.h"
#include "game/abilities/Hunting.h"
#include "game/abilities/SummonClubman.h"
#include "game/units/Castle.h"
#include "game/units/TroopWarrior.h"
#include "game/units/Unit.h"

HELLAS_REGISTER_RECORD(TalentElement)
HELLAS_REGISTER_COMPONENT(Talent, engine::Component)

void TalentElement::Reflect(engine::TypeBuilder<TalentElement>& t) {
    t.Field("typeOfBuff", &TalentElement::typeOfBuff)
        .Field("valuePerLevel", &TalentElement::valuePerLevel)
        .Field("valueIsPercent", &TalentElement::valueIsPercent);
}

// Default stream formatting drops trailing zeros and keeps six significant digits, so 5.0 shows as
// 5. The level is not applied: this is the amount per level.
std::string TalentElement::ToString() const {
    std::ostringstream out;
    out << valuePerLevel;
    if (valueIsPercent) out << '%';
    return out.str();
}

void Talent::Reflect(engine::TypeBuilder<Talent>& t) {
    t.Field("caption", &Talent::caption)
        .Field("description", &Talent::description)
        .Field("limitedLevelUpgrade", &Talent::limitedLevelUpgrade)
        .Field("level", &Talent::level)
        .Field("elements", &Talent::elements);
}

// Percent elements take their share of the base stats, not of a running total, so they do not
// compound. With base hit points of 200 at level 2, two elements of 10% give 40 + 40 = 80.
UnitBattleStats Talent::CalculateBonusStats() {
    const Unit* unit = GetComponent<Unit>();
    // Without a Unit, percent elements work from default stats; flat ones do not need the base.
    const UnitBattleStats base = unit ? unit->BaseBattleStats() : UnitBattleStats{};
    float hitPoint = 0.0f, damageBlock = 0.0f, attackDamage = 0.0f, movementSpeed = 0.0f;
    // Attack speed elements multiply into an accumulator that starts at 0, so they change nothing.
    float attackTime = 0.0f;
    const float L = static_cast<float>(level);
    for (const TalentElement& e : elements) {
        switch (e.typeOfBuff) {
        case TalentElementBuffType::HitPoint: hitPoint += GetFinalValue(base.hitPoint, e); break;
        case TalentElementBuffType::MovementSpeed: movementSpeed += GetFinalValue(base.movementSpeed, e); break;
        case TalentElementBuffType::AttackDamage: attackDamage += GetFinalValue(base.attackDamage, e); break;
        case TalentElementBuffType::AttackSpeed: attackTime *= GetFinalValue(base.baseAttackTime, e); break;
        case TalentElementBuffType::DamageBlock: damageBlock += GetFinalValue(base.damageBlock, e); break;
        case TalentElementBuffType::HorseArcherDamage:
            if (auto* castle = GetComponent<Castle>()) castle->BonusArcherDamageMult += e.valuePerLevel * L;
            break;
        // A percent is taken of the default rate: 20% of 2 food per second at level 3 adds 0.4 * 3
        // = 1.2.
        case TalentElementBuffType::HuntingRate:
            if (auto* hunting = GetComponent<Hunting>())
                hunting->BonusFoodPerSec +=
                    (e.valueIsPercent ? e.valuePerLevel * hunting->DefaultFoodPerSec() / 100.0f : e.valuePerLevel) * L;
            break;
        case TalentElementBuffType::SummonClubman:
            // The cast drops the fraction after the level is multiplied in, so 0.5 per level gives
            // 0 extra clubmen at level 1 and 1 at levels 2 and 3. A percent has no base here: 50%
            // counts as 0.5.
            if (auto* summon = GetComponent<SummonClubman>())
                summon->BonusSummonLimit +=
                    static_cast<std::int32_t>((e.valueIsPercent ? e.valuePerLevel / 100.0f : e.valuePerLevel) * L);
            break;
        case TalentElementBuffType::ChainsOfLight:
            if (auto* chains = GetComponent<ChainsOfLight>()) chains->BonusAOEAffectPercent += e.valuePerLevel * L;
            break;
        case TalentElementBuffType::CleaveDamage:
            if (auto* warrior = GetComponent<TroopWarrior>()) warrior->BonusCleaveDamage += e.valuePerLevel * L;
            break;
        default: break;
        }
    }
    UnitBattleStats r;
    r.hitPoint = hitPoint;
    r.damageBlock = damageBlock;
    r.attackDamage = attackDamage;
    r.baseAttackTime = attackTime;
    r.movementSpeed = movementSpeed;
    return r;
}
