/*
 * Speeds up and heals the living troops summoned by the SummonClubman on the same object, with
 * effects at the owner and on each troop. That sibling's list decides both whether the ability is
 * ready and whom it reaches, so without the component nothing happens. Init sets the strength of
 * the buff for the level, and the text methods report how the same table grows from its first
 * entry.
 */
#include "game/abilities/Encouragement.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "game/abilities/SummonClubman.h"
#include "game/abilities/VisualFXManager.h"
#include "game/frame/ConfigConstants.h"
#include "game/units/Troop.h"
#include "game/units/TroopWarrior.h"

HELLAS_REGISTER_COMPONENT(Encouragement, Ability)

void Encouragement::Reflect(engine::TypeBuilder<Encouragement>& t) {
    t.Field("duration", &Encouragement::duration)
        .Field("attackSpeedBuffPercent", &Encouragement::attackSpeedBuffPercent)
        .Field("vfxHealth", &Encouragement::vfxHealth)
        .Field("vfxBuffOnBody", &Encouragement::vfxBuffOnBody)
        .Field("vfxGiveBuff", &Encouragement::vfxGiveBuff)
        .Field("attackSpeedBuffPercents", &Encouragement::attackSpeedBuffPercents);
}

// Until this has run the handle is empty, so the ability is not ready and its event does nothing.
void Encouragement::Start() { summonClubman.Reset(GetComponent<SummonClubman>()); }

void Encouragement::CopyTemplateValues(const TemplateCopy& copy) {
    Ability::CopyTemplateValues(copy);
    // Init overwrites the buff percentage, so the template's value has a second field and is
    // passed along with it.
    copy(attackSpeedBuffPercent, templateAttackSpeedBuffPercent);
}

bool Encouragement::CheckIsReady() {
    SummonClubman* sibling = summonClubman.Get();
    if (!sibling) return false;
    // One handle that still holds a clubman is enough to be ready; the cast itself also asks
    // whether each is alive.
    for (const auto& h : sibling->Summoneds())
        if (h) return true;
    return false;
}

void Encouragement::OnEventEmit(const std::string&) {
    SummonClubman* sibling = summonClubman.Get();
    if (!owner || !sibling) return;
    VisualFXManager* fx = VisualFXManager::Instance();
    // An owner without a launch origin sends the effect from its own position.
    engine::GameObject* origin = owner->ProjectileLaunchOrigin();
    const engine::Vector3 from = origin ? origin->transform().position() : owner->Position();
    // Copied: a heal or a buff must not edit the list under the loop.
    const std::vector<engine::PooledHandle<TroopWarrior>> clubmen = sibling->Summoneds();
    for (const auto& h : clubmen) {
        TroopWarrior* clubman = h.Get();
        if (!clubman || !clubman->IsAlive()) continue;
        // Falls back to the clubman's own object, so the body effect below has something to be
        // attached to.
        engine::GameObject* heart = clubman->Heart() ? clubman->Heart() : clubman->gameObject();
        const engine::Vector3 heartPos = heart->transform().position();
        if (fx) {
            // When both points coincide there is no direction to look along, hence the identity
            // rotation.
            const engine::Vector3 look = heartPos - from;
            fx->SpawnVisualFX(vfxGiveBuff, nullptr, from,
                              look.sqrMagnitude() > 0.0f ? engine::Quaternion::LookRotation(look)
                                                         : engine::Quaternion::identity);
        }
        // The body effect on the next line gets the same duration, so the two run side by side.
        clubman->TakeSpellBuff(TroopSpellBuff::ChangeSpeed, attackSpeedBuffPercent, true, duration);
        if (fx) fx->SpawnVisualFX(vfxBuffOnBody, heart, heartPos, engine::Quaternion::identity, duration);
        // The amount is the whole base value, not the missing part: a clubman at 30 of 100 is
        // given 100.
        clubman->TakeHealth(clubman->BaseBattleStats().hitPoint);
        if (fx) fx->SpawnVisualFX(vfxHealth, nullptr, clubman->Position(), engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    }
}

void Encouragement::Init(std::int32_t level) {
    attackSpeedBuffPercent = GetValue(level, attackSpeedBuffPercents, attackSpeedBuffPercent);
}

std::vector<std::any> Encouragement::GetDescriptionParams(std::int32_t level) {
    // The empty check also guards the read of the first entry below.
    if (level == 0 || attackSpeedBuffPercents.empty()) return {std::string()};
    const float first = attackSpeedBuffPercents[0];
    // The text shows relative growth: a first entry of 50 and a value of 65 give 30 percent, not
    // 15.
    const float value = GetValue(level, attackSpeedBuffPercents, attackSpeedBuffPercent);
    // A first entry of 0 would divide by zero; the text then shows no change.
    return {PercentText(first == 0.0f ? 0.0f : (value - first) * 100.0f / first)};
}

std::vector<std::any> Encouragement::GetDetailsParams(std::int32_t level) {
    // The last level has no next entry to compare with, so it falls through to the two zeros.
    if (level >= 0 && static_cast<std::size_t>(level) + 1 < attackSpeedBuffPercents.size()) {
        const auto l = static_cast<std::size_t>(level);
        const float first = attackSpeedBuffPercents[0];
        // Both percentages are taken against the first entry, and the sign is dropped, so a
        // falling table also shows a positive step.
        const float step = std::fabs(GetPercent(first, attackSpeedBuffPercents[l + 1]) -
                                     GetPercent(first, attackSpeedBuffPercents[l]));
        // Half-even rounding turns a step of 12.5 into 12 and one of 13.5 into 14.
        return {static_cast<std::int32_t>(engine::Mathf::RoundHalfEven(step)),
                ConfigConstants::NumberUpgradeSkillPerLevel};
    }
    return {std::int32_t{0}, std::int32_t{0}};
}
