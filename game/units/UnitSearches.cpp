/*
 * Finds battle targets in two ways: the quick searches walk the colliders that a physics sphere
 * overlap returns, and the others walk the active lists of the troop, castle and deer pools.
 * Candidates are then narrowed by tests such as side, validity for attack, view cone and room for
 * more followers. List searches empty the caller's vector first and fill it in the order met, and
 * FindTroopsAll may sort and cut it afterwards. Sorting goes through one buffer shared by the
 * whole file, so sorts must not overlap or run on several threads.
 */
#include "game/units/UnitSearches.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/units/Castle.h"
#include "game/units/CastlePool.h"
#include "game/units/DeadDeer.h"
#include "game/units/DeadDeerPool.h"
#include "game/units/Troop.h"
#include "game/units/TroopPool.h"
#include "game/units/UnitManager.h"

namespace {

// The span is the physics world's own buffer: no copy, no cut at a fixed count.
std::span<const engine::PhysicsWorld::Found> Overlap(const engine::Vector3& position, float radius) {
    // A negative radius finds nothing; a radius of 0 still asks the physics world.
    if (radius < 0.0f) return {};
    return engine::World::Current().Module<engine::PhysicsWorld>().OverlapSphere(
        position, radius, engine::Physics::DefaultRaycastLayers);
}

// Looks only at the collider's own object, not its parents, so a collider on a child object
// without the component yields null and is skipped by the callers.
template <class T>
T* UnitOf(const engine::PhysicsWorld::Found& f) {
    engine::GameObject* go = f.collider ? f.collider->gameObject() : nullptr;
    return go ? go->GetComponent<T>() : nullptr;
}

bool ActiveTroop(const Troop* t) { return t && t->gameObject() && t->gameObject()->activeSelf(); }

// A limit of 0 or less means unlimited. One full group closes the unit to both kinds: with a melee
// limit of 3 and three melee followers it is refused, even if ranged places are free.
bool TakesFollowers(const Unit* u) {
    if (u->LimitMeleeFollower() > 0 && u->FollowerCount(false) >= u->LimitMeleeFollower()) return false;
    if (u->LimitRangeFollower() > 0 && u->FollowerCount(true) >= u->LimitRangeFollower()) return false;
    return true;
}

// The angle is measured from the finder's forward direction to either side, so a limit of 45 spans
// 90 in total. It starts at the finder's own position, not at the centre of the search.
bool OutsideCone(const Unit* finder, const Unit* candidate, float limitAngle) {
    if (!finder || limitAngle <= 0.0f) return false;
    const engine::Vector3 to = candidate->Position() - finder->Position();
    // A candidate standing on the finder is in no direction, so no cone leaves it out.
    return to.sqrMagnitude() > 0.0f && engine::Vector3::Angle(finder->transform().forward(), to) > limitAngle;
}

// Equal keys are ordered by instance id, so the same battle always picks the same target. Keys
// are worked out once per troop into a buffer that keeps its room, so a sort allocates nothing.
struct Keyed {
    float key;
    std::uint64_t id;
    Troop* troop;
    bool operator<(const Keyed& o) const { return key != o.key ? key < o.key : id < o.id; }
};
// Cleared at the start of each sort that uses it, so a key function must not start another sort.
std::vector<Keyed> gKeyed;

// Puts the smallest key first and keeps at most limitAmount troops; 0 or less keeps all of them.
// Lists of fewer than two need neither sorting nor cutting.
template <class Key>
void SortTroops(std::vector<Troop*>& out, int limitAmount, Key key) {
    if (out.size() < 2) return;
    // For a single winner one linear pass is enough, and the shared buffer stays untouched.
    if (limitAmount == 1) {
        Keyed best{key(out[0]), out[0]->GetInstanceID(), out[0]};
        for (std::size_t i = 1; i < out.size(); ++i)
            if (Keyed k{key(out[i]), out[i]->GetInstanceID(), out[i]}; k < best) best = k;
        out[0] = best.troop;
        out.erase(out.begin() + 1, out.end());
        return;
    }
    gKeyed.clear();
    for (Troop* t : out) gKeyed.push_back({key(t), t->GetInstanceID(), t});
    // With a limit of 3 and 40 candidates, only the three smallest are put in order and the other
    // 37 are dropped.
    if (limitAmount > 0 && static_cast<std::size_t>(limitAmount) < gKeyed.size()) {
        std::partial_sort(gKeyed.begin(), gKeyed.begin() + limitAmount, gKeyed.end());
        gKeyed.resize(static_cast<std::size_t>(limitAmount));
    } else {
        std::sort(gKeyed.begin(), gKeyed.end());
    }
    out.resize(gKeyed.size());
    for (std::size_t i = 0; i < gKeyed.size(); ++i) out[i] = gKeyed[i].troop;
}

::DeadDeerPool* DeerPool() {
    // The deer pool is reached through the manager, so without a manager there is no pool and the
    // deer search returns null.
    UnitManager* m = UnitManager::Instance();
    return m ? m->DeadDeerPool() : nullptr;
}

}  // namespace

// Only the finder's side 0 is special. A candidate of side 0 is compared like any other: for
// finder 1 it passes Enemy and fails Ally.
bool UnitSearches::SideTest(std::uint8_t candidate, std::uint8_t finder, FindTeamFilt filt) {
    if (finder == 0) return true;
    switch (filt) {
    case FindTeamFilt::Any: return true;
    case FindTeamFilt::Ally: return candidate == finder;
    case FindTeamFilt::Enemy: return candidate != finder;
    }
    return false;
}

// Without a finder the side counts as 0, so every side passes and the cone is off. The search ends
// as soon as the limit is reached, so the result holds the first troops met, not the nearest.
void UnitSearches::FindTroopsQuick(const Unit* finder, const engine::Vector3& position, float radius,
                                   FindTeamFilt filt, int limitAmount, float limitAngle, std::vector<Troop*>& out) {
    out.clear();
    const std::uint8_t side = finder ? finder->TeamIndex() : 0;
    for (const auto& f : Overlap(position, radius)) {
        Troop* t = UnitOf<Troop>(f);
        if (!t || t == finder || !t->IsThisValidForAttack()) continue;
        if (!SideTest(t->TeamIndex(), side, filt)) continue;
        if (OutsideCone(finder, t, limitAngle)) continue;
        out.push_back(t);
        if (limitAmount > 0 && static_cast<int>(out.size()) >= limitAmount) return;
    }
}

// With only a side given there is nobody to skip and no direction for a cone; a troop standing at
// the centre is listed too.
void UnitSearches::FindTroopsQuick(std::uint8_t finderTeam, const engine::Vector3& position, float radius,
                                   FindTeamFilt filt, int limitAmount, std::vector<Troop*>& out) {
    out.clear();
    for (const auto& f : Overlap(position, radius)) {
        Troop* t = UnitOf<Troop>(f);
        if (!t || !t->IsThisValidForAttack() || !SideTest(t->TeamIndex(), finderTeam, filt)) continue;
        out.push_back(t);
        if (limitAmount > 0 && static_cast<int>(out.size()) >= limitAmount) return;
    }
}

// Asks for the base Unit component, so the result is not restricted to troops.
void UnitSearches::FindUnitsQuick(const Unit* finder, const engine::Vector3& position, float radius,
                                  FindTeamFilt filt, int limitAmount, float limitAngle, std::vector<Unit*>& out) {
    out.clear();
    const std::uint8_t side = finder ? finder->TeamIndex() : 0;
    for (const auto& f : Overlap(position, radius)) {
        Unit* u = UnitOf<Unit>(f);
        if (!u || u == finder || !u->IsThisValidForAttack()) continue;
        if (!SideTest(u->TeamIndex(), side, filt)) continue;
        if (OutsideCone(finder, u, limitAngle)) continue;
        out.push_back(u);
        if (limitAmount > 0 && static_cast<int>(out.size()) >= limitAmount) return;
    }
}

// Distance is measured from position, while the cone is measured from the finder; the two points
// may differ. At equal distance the unit met first stays, because only a strictly smaller distance
// replaces it.
Unit* UnitSearches::FindClosestUnit(const Unit* finder, const engine::Vector3& position, float radius,
                                    FindTeamFilt filt, float limitAngle) {
    const std::uint8_t side = finder ? finder->TeamIndex() : 0;
    Unit* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& f : Overlap(position, radius)) {
        Unit* u = UnitOf<Unit>(f);
        if (!u || u == finder || !u->IsThisValidForAttack()) continue;
        if (!SideTest(u->TeamIndex(), side, filt) || OutsideCone(finder, u, limitAngle)) continue;
        const float d = engine::Vector3::Distance(position, u->Position());
        if (!best || d < bestDistance) {
            best = u;
            bestDistance = d;
        }
    }
    return best;
}

// The deer's hit points are the food it has left. Neither its validity for attack nor its follower
// limits are checked here.
DeadDeer* UnitSearches::AnyDeadDeerBeside(const Unit* finder) {
    if (!finder) return nullptr;
    for (const auto& f : Overlap(finder->Position(), finder->RuntimeBattleStats().attackRange)) {
        DeadDeer* d = UnitOf<DeadDeer>(f);
        if (d && d->RuntimeBattleStats().hitPoint > 0.0f) return d;
    }
    return nullptr;
}

int UnitSearches::FollowersCountOf(const Unit* target) { return target ? target->FollowerCount() : 0; }

int UnitSearches::FollowersCountOf(const Unit* target, bool ranged) {
    return target ? target->FollowerCount(ranged) : 0;
}

// Works in three steps: filter the pool, order the list, cut it to the limit. The position matters
// only for Closest.
void UnitSearches::FindTroopsAll(const Unit* finder, const engine::Vector3& position, FindTeamFilt filt,
                                 FindSorting sorting, int limitAmount, std::vector<Troop*>& out) {
    out.clear();
    TroopPool* pool = TroopPool::Current();
    if (!pool) return;
    const std::uint8_t side = finder ? finder->TeamIndex() : 0;
    for (const auto& h : pool->AllActiveObjects) {
        Troop* t = h.Get();
        // The cheap tests first: half the pool is of the wrong side.
        if (!t || t == finder || !SideTest(t->TeamIndex(), side, filt) || !TakesFollowers(t)) continue;
        if (!ActiveTroop(t) || !t->IsThisValidForAttack()) continue;
        out.push_back(t);
    }
    switch (sorting) {
    case FindSorting::Closest:
        // The squared distance gives the same order as the distance and saves a square root per
        // troop.
        SortTroops(out, limitAmount, [&](const Troop* t) { return (t->Position() - position).sqrMagnitude(); });
        break;
    case FindSorting::LeastFollower:
        SortTroops(out, limitAmount, [](const Troop* t) { return static_cast<float>(t->FollowerCount()); });
        break;
    case FindSorting::LeastHP:
        SortTroops(out, limitAmount, [](const Troop* t) { return t->RuntimeBattleStats().hitPoint; });
        break;
    case FindSorting::PriorityUnit:
        // A finder that is null or not a troop has no preferred type, so the list stays in pool
        // order.
        if (const auto* ft = dynamic_cast<const Troop*>(finder)) {
            if (Troop* first = FindTroopPriority(ft, out)) {
                // The priority troop was taken from this same list, so the search always finds it.
                // The rotation moves it to the front and keeps the rest in order: A, B, C, D with
                // C preferred becomes C, A, B, D.
                auto it = std::find(out.begin(), out.end(), first);
                std::rotate(out.begin(), it, it + 1);
            }
        }
        break;
    case FindSorting::None: break;
    }
    // The sorted cases are already cut; this serves None and PriorityUnit. It must follow the
    // rotation, or the preferred troop could be cut off before it reaches the front.
    if (limitAmount > 0 && static_cast<std::size_t>(limitAmount) < out.size())
        out.resize(static_cast<std::size_t>(limitAmount));
}

// The side must match exactly, so team 0 lists only troops of side 0. Follower limits play no
// part.
void UnitSearches::FindTroopsAll(int team, std::vector<Troop*>& out) {
    out.clear();
    TroopPool* pool = TroopPool::Current();
    if (!pool) return;
    for (const auto& h : pool->AllActiveObjects) {
        Troop* t = h.Get();
        if (ActiveTroop(t) && t->IsThisValidForAttack() && t->TeamIndex() == team) out.push_back(t);
    }
}

// The first match in list order wins, so the caller's ordering decides between several troops of
// the wanted type.
Troop* UnitSearches::FindTroopPriority(const Troop* sender, std::span<Troop* const> result) {
    if (!sender) return nullptr;
    for (Troop* t : result)
        if (t && t->GetPriorityType() == sender->PriorityUnit()) return t;
    return nullptr;
}

// A null finder gets no castle, unlike the troop searches, which treat it as side 0.
Castle* UnitSearches::FindAnyCastle(const Unit* finder, FindTeamFilt filt) {
    return finder ? FindAnyCastle(finder->TeamIndex(), filt) : nullptr;
}

Castle* UnitSearches::FindAnyCastle(int finderTeamId, FindTeamFilt filt) {
    CastlePool* pool = CastlePool::Current();
    if (!pool) return nullptr;
    for (const auto& h : pool->AllActiveObjects) {
        Castle* c = h.Get();
        if (!c || !c->gameObject()->activeSelf()) continue;
        const bool same = c->TeamIndex() == finderTeamId;
        // Only Ally picks a castle of the same side; Any and Enemy both pick one of another side,
        // and side 0 has no exception here.
        if (filt == FindTeamFilt::Ally ? same : !same) return c;
    }
    return nullptr;
}

DeadDeer* UnitSearches::FindDeadDeer(const Unit* finder, float range) {
    ::DeadDeerPool* pool = DeerPool();
    if (!pool || !finder) return nullptr;
    const engine::Vector3 from = finder->Position();
    auto usable = [](const DeadDeer* d) {
        return d && d->gameObject()->activeSelf() && d->IsThisValidForAttack() && TakesFollowers(d);
    };
    // With a positive range the first usable deer in pool order is returned, not the nearest. The
    // range reaches to the edge of its collider: at distance 12 with a collider radius of 2, a
    // range of 10 just suffices.
    if (range > 0.0f) {
        for (const auto& h : pool->AllActiveObjects) {
            DeadDeer* d = h.Get();
            if (usable(d) && engine::Vector3::Distance(from, d->Position()) - d->ColliderRadius() <= range) return d;
        }
        return nullptr;
    }
    // Near deer (within 15) shut out the far ones; then the fewest hunters, the nearest, the
    // lowest id: one pass and no list.
    constexpr float kNear = 15.0f;
    // This pass only learns whether a near deer exists, which must be known before candidates are
    // compared. A deer at 14 with three hunters then beats one at 16 with none.
    bool anyNear = false;
    for (const auto& h : pool->AllActiveObjects) {
        const DeadDeer* d = h.Get();
        if (usable(d) && engine::Vector3::Distance(from, d->Position()) <= kNear) anyNear = true;
    }
    DeadDeer* best = nullptr;
    int bestCount = 0;
    float bestDistance = 0.0f;
    for (const auto& h : pool->AllActiveObjects) {
        DeadDeer* d = h.Get();
        if (!usable(d)) continue;
        const float dist = engine::Vector3::Distance(from, d->Position());
        if (anyNear && dist > kNear) continue;
        const int count = d->FollowerCount();
        // Distance counts only between equal hunter counts: one hunter at distance 9 beats two
        // hunters at distance 4. The id settles exact ties, so pool order never decides.
        if (!best || count < bestCount || (count == bestCount && dist < bestDistance) ||
            (count == bestCount && dist == bestDistance && d->GetInstanceID() < best->GetInstanceID())) {
            best = d;
            bestCount = count;
            bestDistance = dist;
        }
    }
    return best;
}

float UnitSearches::CalculateAOEVal(float value, float distance, float radius, float percent) {
    // A radius of 0 or less reaches only its centre; the fall-off never turns into a negative
    // value, which the damage rule would read as the attacker's full damage.
    if (radius <= 0.0f) return distance <= 0.0f ? value : 0.0f;
    // For value 200, radius 10 and percent 50, distance 5 takes off 50 and leaves 150, and
    // distance 10 leaves 100. Beyond the radius the loss keeps growing until the result stops at
    // 0. The inner limit keeps a negative distance or percent from raising the value.
    return std::max(0.0f, value - std::max(0.0f, distance / radius * value * percent / 100.0f));
}

// The navigation mesh is sampled within 1 of each random point, so the result can lie slightly
// outside the range. The result is overwritten on failure too, so callers must check the return
// value.
bool UnitSearches::RandomPoint(const engine::Vector3& center, float range, engine::Vector3& result) {
    for (int i = 0; i < 30; ++i) {
        const engine::Vector3 p = center + engine::Random::insideUnitSphere() * range;
        engine::NavMeshHit hit;
        if (engine::NavMesh::SamplePosition(p, hit, 1.0f, engine::NavMesh::AllAreas)) {
            result = hit.position;
            return true;
        }
    }
    result = engine::Vector3::zero;
    return false;
}
