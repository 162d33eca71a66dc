/*
 * Summons warriors beside the owner and steers them as its escort during a battle. All parts share
 * summoneds, a list of pooled handles: CheckIsReady compares its size with the limit, OnEventEmit
 * appends to it, a clubman's fall removes its entry, and OnOwnerUpdate passes each steerable one
 * to Escort. The two timer arrays are indexed by place in that list. OnDisable clears everything
 * that belongs to one life of the summoner.
 */
#include "game/abilities/SummonClubman.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "game/abilities/VisualFXManager.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/Log.h"
#include "game/units/Castle.h"
#include "game/units/IBattleContext.h"
#include "game/units/TeamManager.h"
#include "game/units/TroopWarrior.h"
#include "game/units/UnitManager.h"

HELLAS_REGISTER_COMPONENT(SummonClubman, Ability)

void SummonClubman::Reflect(engine::TypeBuilder<SummonClubman>& t) {
    t.Field("vfxSpawn", &SummonClubman::vfxSpawn)
        .Field("limit", &SummonClubman::limit)
        .Field("escortRadius", &SummonClubman::escortRadius)
        .Field("summonTroop", &SummonClubman::summonTroop)
        .Field("cooldowns", &SummonClubman::cooldowns);
}

// A limit of 2 with a bonus of 1 allows 3, but never more than MaxSummons, which also bounds the
// timer index in OnOwnerUpdate.
int SummonClubman::SummonLimit() const { return std::min(limit + BonusSummonLimit, MaxSummons); }

void SummonClubman::DropGone() {
    // A clubman taken off the field without falling (a cleared pool) holds no slot.
    std::erase_if(summoneds, [](const engine::PooledHandle<TroopWarrior>& h) { return !h; });
}

bool SummonClubman::CheckIsReady() {
    // Stale handles go first, or they would still take up slots in the count.
    DropGone();
    return static_cast<int>(summoneds.size()) < SummonLimit();
}

void SummonClubman::OnEventEmit(const std::string&) {
    UnitManager* units = UnitManager::Instance();
    if (!owner || !units) return;
    const engine::Vector3 forward = owner->transform().forward();
    const engine::Vector3 position = owner->RandomPosAroundMe(1.0f, forward);
    // A zero forward has no direction to look along.
    const engine::Quaternion rotation =
        forward.sqrMagnitude() > 0.0f ? engine::Quaternion::LookRotation(forward) : engine::Quaternion::identity;
    const std::string name = ToString(summonTroop);
    Troop* troop = units->SpawnTroop(name, owner->TeamIndex(), position, rotation, {},
                                     static_cast<std::int32_t>(TroopClothSets::None), {}, 0.0f, true, false);
    if (!troop) return;
    auto* clubman = dynamic_cast<TroopWarrior*>(troop);
    if (!clubman) {
        Log::Error("[Skill] SummonClubman: template \"" + name + "\" is not a warrior; it is sent back");
        // The troop is already on the field by now, so it has to be switched off and not just
        // ignored.
        troop->SetActive(false);
        return;
    }
    if (VisualFXManager* fx = VisualFXManager::Instance())
        fx->SpawnVisualFX(vfxSpawn, nullptr, clubman->Position(), engine::Quaternion::identity);

    summoneds.emplace_back(clubman);
    // The summoner may have gone back to its pool, and come out again, before the clubman falls.
    const engine::PooledHandle<SummonClubman> self(this);
    const engine::PooledHandle<TroopWarrior> summoned(clubman);
    // Both handles are captured by value, as the locals are gone when the fall comes. The sweep
    // drops the fallen clubman and any handle that has gone stale.
    clubman->CbOnHitPointZero.Add(UnitCallback<Unit*>::Handler::Lambda(this, this, [self, summoned](Unit*) {
        if (SummonClubman* s = self.Get())
            std::erase_if(s->summoneds, [&](const engine::PooledHandle<TroopWarrior>& h) {
                return !h || h.Get() == summoned.Get();
            });
    }));
    // Only a starting value: the castle case below replaces it with Defense.
    clubman->SetCurrentBehaviour(owner->CurrentBehaviour());

    if (IBattleContext* battle = IBattleContext::Current()) {
        if (TeamManager* side = battle->GetTeamManager(owner->TeamIndex())) side->RegisterTroop(clubman);
    } else if (Castle* castle = clubman->MainCastle()) {
        const engine::Transform& c = castle->transform();
        // Four units in front of the castle and two to its left: for a castle at the origin with
        // forward along z and right along x, that is (-2, 0, 4).
        clubman->DefensePosition = c.position() + c.forward() * 4.0f - c.right() * 2.0f;
        clubman->DefenseDirection = c.forward();
        clubman->SetCurrentBehaviour(TroopBehaviours::Defense);
    }
}

void SummonClubman::OnOwnerUpdate(float) {
    if (!owner || !owner->IsAlive() || !IBattleContext::Current()) return;
    // The second bound keeps i within the slots that the timers are meant for.
    for (std::size_t i = 0; i < summoneds.size() && i < static_cast<std::size_t>(MaxSummons); ++i) {
        TroopWarrior* clubman = summoneds[i].Get();
        // A clubman selected by the controller is left to it.
        if (!clubman || !clubman->IsAlive() || clubman->IsSelectedByController) continue;
        Escort(i, clubman);
    }
}

void SummonClubman::Escort(std::size_t i, TroopWarrior* clubman) {
    const float d = engine::Vector3::Distance(owner->Position(), clubman->Position());
    // While the owner is not selected, a clubman takes over its behaviour only once it has strayed
    // beyond escortRadius; the timers and the steering below are for a selected owner.
    if (!owner->IsSelectedByController) {
        if (d > escortRadius && clubman->CurrentBehaviour() != owner->CurrentBehaviour())
            clubman->SetCurrentBehaviour(owner->CurrentBehaviour());
        return;
    }
    const float t = static_cast<float>(engine::Time::time());
    if (d > escortRadius && t >= nextTimeComeBackDaddy[i]) {
        // A draw of 0.4 at time 10 puts the next recall at 11.4. The random part keeps the clubmen
        // from being called back in step.
        nextTimeComeBackDaddy[i] = t + engine::Random::value() + 1.0f;
        clubman->MoveDestination = owner->RandomPosAroundMe(2.0f, owner->transform().forward() * 2.0f);
    }
    // A separate timer from the recall above, so a clubman may be called back in a frame where its
    // target is not reviewed.
    if (t < nextTimeAskDaddy[i]) return;
    nextTimeAskDaddy[i] = t + engine::Random::value();
    if (clubman->CurrentBehaviour() != TroopBehaviours::Passive) clubman->SetCurrentBehaviour(TroopBehaviours::Passive);
    const float reach = owner->RuntimeBattleStats().attackRange;
    // Measured from the owner and not from the clubman, which keeps the escort's targets within
    // the owner's own attack range.
    auto within = [&](Unit* u) { return u && engine::Vector3::Distance(u->Position(), owner->Position()) < reach; };
    // The enemy that last hurt the owner comes first; the owner's last victim counts only when
    // there is no such attacker or it is out of reach.
    if (Unit* attacker = owner->LastAttackerEnemy(); within(attacker)) clubman->ReportSpecialAttacker(attacker);
    else if (Unit* victim = owner->LastVictimIHurt(); within(victim)) clubman->ReportSpecialAttacker(victim);
}

void SummonClubman::OnDisable() {
    Ability::OnDisable();
    // A bonus lasts for one life of the summoner.
    BonusSummonLimit = 0;
    // The clubmen stay on the field, unsteered; the next life of this summoner starts afresh.
    summoneds.clear();
    // Zeroed timers are already due, so the first escort update of the next life can act at once.
    nextTimeComeBackDaddy.fill(0.0f);
    nextTimeAskDaddy.fill(0.0f);
}

void SummonClubman::DisableAll() {
    // Copied: each clubman's fall edits the list.
    const std::vector<engine::PooledHandle<TroopWarrior>> all = summoneds;
    // Emptied before the clubmen are switched off, so a fall handler finds no entry left to erase.
    summoneds.clear();
    for (const auto& h : all)
        if (TroopWarrior* clubman = h.Get()) clubman->SetActive(false);
}

// The level changes the ability's cooldown, not the number or strength of the clubmen.
void SummonClubman::Init(std::int32_t level) { cooldown = GetValue(level, cooldowns, cooldown); }

std::vector<std::any> SummonClubman::GetDescriptionParams(std::int32_t level) {
    return {GetValue(level, cooldowns, cooldown)};
}

std::vector<std::any> SummonClubman::GetDetailsParams(std::int32_t level) {
    // The last entry has no successor to compare with; the cast comes after the sign test, as a
    // negative level would wrap to a huge index.
    if (level >= 0 && static_cast<std::size_t>(level) + 1 < cooldowns.size()) {
        const auto l = static_cast<std::size_t>(level);
        // The size of the change: a cooldown going from 20 to 18 shows 2.
        return {std::fabs(cooldowns[l + 1] - cooldowns[l]), ConfigConstants::NumberUpgradeSkillPerLevel};
    }
    return {std::int32_t{0}, std::int32_t{0}};
}
