#include "game/units/UnitSearches.h"

#include <algorithm>
#include <array>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/units/Castle.h"
#include "game/units/CastlePool.h"
#include "game/units/Troop.h"
#include "game/units/TroopPool.h"

namespace {
std::array<engine::Collider*, 256> gHits;
}

bool UnitSearches::SideTest(std::uint8_t candidate, std::uint8_t finder, FindTeamFilt filt) {
    if (finder == 0) return true;
    switch (filt) {
    case FindTeamFilt::Any: return true;
    case FindTeamFilt::Ally: return candidate == finder;
    case FindTeamFilt::Enemy: return candidate != finder;
    }
    return false;
}

void UnitSearches::FindUnitsQuick(const Unit* finder, const engine::Vector3& position, float radius,
                                  FindTeamFilt filt, int limitAmount, float limitAngle, std::vector<Unit*>& out) {
    out.clear();
    if (radius < 0.0f) return;
    const int n = engine::Physics::OverlapSphereNonAlloc(position, radius, gHits);
    for (int i = 0; i < n; ++i) {
        engine::Collider* c = gHits[static_cast<std::size_t>(i)];
        engine::GameObject* go = c ? c->gameObject() : nullptr;
        Unit* u = go ? go->GetComponent<Unit>() : nullptr;
        if (!u || u == finder || !u->IsThisValidForAttack()) continue;
        if (!SideTest(u->TeamIndex(), finder ? finder->TeamIndex() : 0, filt)) continue;
        if (finder && limitAngle > 0.0f) {
            const engine::Vector3 to = u->Position() - finder->Position();
            if (to.sqrMagnitude() > 0.0f && engine::Vector3::Angle(finder->transform().forward(), to) > limitAngle)
                continue;
        }
        out.push_back(u);
        if (limitAmount > 0 && static_cast<int>(out.size()) >= limitAmount) return;
    }
}

int UnitSearches::FollowersCountOf(const Unit* target, bool ranged) {
    TroopPool* pool = TroopPool::Current();
    if (!pool) return 0;
    int count = 0;
    for (const auto& h : pool->AllActiveObjects) {
        Troop* t = h.Get();
        if (!t || !t->gameObject()->activeSelf() || t->OnWorkingTarget() != target) continue;
        if (t->IsRanged() == ranged) ++count;
    }
    return count;
}

void UnitSearches::FindTroopsAll(const Unit* finder, const engine::Vector3& position, FindTeamFilt filt,
                                 FindSorting sorting, int limitAmount, std::vector<Troop*>& out) {
    out.clear();
    TroopPool* pool = TroopPool::Current();
    if (!pool) return;
    for (const auto& h : pool->AllActiveObjects) {
        Troop* t = h.Get();
        if (!t || !t->gameObject()->activeSelf() || t == finder || !t->IsThisValidForAttack()) continue;
        if (t->LimitMeleeFollower() > 0 && FollowersCountOf(t, false) >= t->LimitMeleeFollower()) continue;
        if (t->LimitRangeFollower() > 0 && FollowersCountOf(t, true) >= t->LimitRangeFollower()) continue;
        if (!SideTest(t->TeamIndex(), finder ? finder->TeamIndex() : 0, filt)) continue;
        out.push_back(t);
    }
    // Stable orders keep equal keys in pool order, so the same battle picks the same target.
    switch (sorting) {
    case FindSorting::Closest:
        std::stable_sort(out.begin(), out.end(), [&](Troop* a, Troop* b) {
            return engine::Vector3::Distance(position, a->Position()) < engine::Vector3::Distance(position, b->Position());
        });
        break;
    case FindSorting::LeastFollower:
        std::stable_sort(out.begin(), out.end(), [](Troop* a, Troop* b) {
            return FollowersCountOf(a, false) + FollowersCountOf(a, true) <
                   FollowersCountOf(b, false) + FollowersCountOf(b, true);
        });
        break;
    case FindSorting::LeastHP:
        std::stable_sort(out.begin(), out.end(), [](Troop* a, Troop* b) {
            return a->RuntimeBattleStats().hitPoint < b->RuntimeBattleStats().hitPoint;
        });
        break;
    case FindSorting::PriorityUnit:
        if (const auto* ft = dynamic_cast<const Troop*>(finder)) {
            auto it = std::find_if(out.begin(), out.end(),
                                   [&](Troop* t) { return t->GetPriorityType() == ft->PriorityUnit(); });
            if (it != out.end()) std::rotate(out.begin(), it, it + 1);
        }
        break;
    case FindSorting::None: break;
    }
    if (limitAmount > 0 && static_cast<std::size_t>(limitAmount) < out.size())
        out.resize(static_cast<std::size_t>(limitAmount));
}

Castle* UnitSearches::FindAnyCastle(const Unit* finder, FindTeamFilt filt) {
    CastlePool* pool = CastlePool::Current();
    if (!pool || !finder) return nullptr;
    for (const auto& h : pool->AllActiveObjects) {
        Castle* c = h.Get();
        if (!c || !c->gameObject()->activeSelf()) continue;
        const bool same = c->TeamIndex() == finder->TeamIndex();
        if (filt == FindTeamFilt::Ally ? same : !same) return c;
    }
    return nullptr;
}

float UnitSearches::CalculateAOEVal(float value, float distance, float radius, float percent) {
    // A radius of 0 or less reaches only its centre; the fall-off never turns into a negative
    // value, which the damage rule would read as the attacker's full damage.
    if (radius <= 0.0f) return distance <= 0.0f ? value : 0.0f;
    return std::max(0.0f, value - std::max(0.0f, distance / radius * value * percent / 100.0f));
}

// Stub bodies until the searches' own work lands.
void UnitSearches::FindTroopsQuick(const Unit*, const engine::Vector3&, float, FindTeamFilt, int, float,
                                   std::vector<Troop*>& out) {
    out.clear();
}
void UnitSearches::FindTroopsQuick(std::uint8_t, const engine::Vector3&, float, FindTeamFilt, int,
                                   std::vector<Troop*>& out) {
    out.clear();
}
Unit* UnitSearches::FindClosestUnit(const Unit*, const engine::Vector3&, float, FindTeamFilt, float) { return nullptr; }
DeadDeer* UnitSearches::AnyDeadDeerBeside(const Unit*) { return nullptr; }
void UnitSearches::FindTroopsAll(int, std::vector<Troop*>& out) { out.clear(); }
int UnitSearches::FollowersCountOf(const Unit*) { return 0; }
Troop* UnitSearches::FindTroopPriority(const Troop*, std::span<Troop* const>) { return nullptr; }
Castle* UnitSearches::FindAnyCastle(int, FindTeamFilt) { return nullptr; }
DeadDeer* UnitSearches::FindDeadDeer(const Unit*, float) { return nullptr; }
bool UnitSearches::RandomPoint(const engine::Vector3&, float, engine::Vector3& result) {
    result = {};
    return false;
}
