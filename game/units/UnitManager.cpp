/*
 * Spawns troops, castles and dead deer from their pools, stages the meteor arrival of a god and
 * serves a queue of troop searches. Troop and castle spawns hand the pool a setup callback that
 * sets talents before base stats, because the stats add the talents' bonuses. Spawned troops then
 * get a hook that posts TroopKill when their hit points reach zero. Arrivals share one dim counter
 * and one list of light intensities, so each dim needs its restore. A search is asked for in one
 * call and collected in a later one; the routine begun in Start serves one per frame.
 */
#include "game/units/UnitManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "game/data/GameDataUtility.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/Log.h"
#include "game/units/Castle.h"
#include "game/units/CastlePool.h"
#include "game/units/DeadDeer.h"
#include "game/units/DeadDeerPool.h"
#include "game/units/IEffectPool.h"
#include "game/units/TroopGod.h"
#include "game/units/TroopPool.h"
#include "game/units/VisualFXBehaviour.h"

HELLAS_REGISTER_COMPONENT(UnitManager, engine::Component)

void UnitManager::Reflect(engine::TypeBuilder<UnitManager>&) {}

namespace {
constexpr float kLightFade = 0.15f;
constexpr float kMeteorHeight = 15.0f;
constexpr float kMeteorSpeed = 14.0f;
constexpr float kImpactDistance = 0.1f;

// Still in the same life and switched on. Hit points are not looked at, so a troop playing its
// death sequence passes as long as its object is active.
bool Alive(const engine::PooledHandle<Troop>& h) {
    Troop* t = h.Get();
    return t && t->gameObject() && t->gameObject()->activeSelf();
}
}  // namespace

// The pools sit on the manager's object or on its children (the battle scene's "Pools"); a scene
// that keeps them elsewhere still has its one pool of each kind found.
template <class P>
P* UnitManager::FindPool(engine::Handle<P>& cache) {
    // The cache holds only successes: a lookup that found nothing leaves it empty, and the next
    // call searches again.
    if (P* p = cache.Get()) return p;
    engine::GameObject* self = gameObject();
    P* found = self->GetComponent<P>();
    // Only direct children are looked at and the first match wins; a pool nested deeper is left to
    // the world-wide search.
    for (std::size_t i = 0; !found && i < self->childCount(); ++i) found = self->GetChild(i)->GetComponent<P>();
    if (!found)
        if (engine::World* w = engine::World::CurrentOrNull()) found = w->FindObjectOfType<P>();
    cache.Reset(found);
    return found;
}

TroopPool* UnitManager::TroopPool() { return FindPool(troopPool); }
CastlePool* UnitManager::CastlePool() { return FindPool(castlePool); }
DeadDeerPool* UnitManager::DeadDeerPool() { return FindPool(deadDeerPool); }

bool UnitManager::Pause() {
    // Inside the class the plain name TroopPool means the accessor, so the pool's type needs the
    // leading ::.
    const ::TroopPool* t = TroopPool();
    const ::CastlePool* c = CastlePool();
    const ::DeadDeerPool* d = DeadDeerPool();
    // One paused pool is enough to report a pause; a missing pool counts as running.
    return (t && t->IsPause()) || (c && c->IsPause()) || (d && d->IsPause());
}

void UnitManager::SetPause(bool paused) {
    if (::DeadDeerPool* d = DeadDeerPool()) d->SetIsPause(paused);
    if (::CastlePool* c = CastlePool()) c->SetIsPause(paused);
    if (::TroopPool* t = TroopPool()) t->SetIsPause(paused);
}

// Removing before adding keeps it to one hook per troop however often this runs. SpawnGod calls it
// on a troop that SpawnTroop has already hooked; without the removal that god's death would post
// two TroopKill events.
void UnitManager::AttachKillHook(Troop* troop) {
    const auto hook = UnitCallback<Unit*>::Handler::Bind(this, &UnitManager::HandleCbOnHitPointZero);
    troop->CbOnHitPointZero.Remove(hook);
    troop->CbOnHitPointZero.Add(hook);
}

// Both answers are remembered by name, so each name costs one file search. A stats file that turns
// up after a miss goes unnoticed by this manager.
bool UnitManager::HasStatsFile(const std::string& name) {
    for (const auto& [known, has] : statsFileKnown)
        if (known == name) return has;
    const bool has =
        !engine::Resources::FindFile(GameDataUtility::StatsPath(name), {".json", ".txt", ".bytes"}).empty();
    statsFileKnown.emplace_back(name, has);
    return has;
}

Troop* UnitManager::SpawnTroop(const std::string& name, std::uint8_t teamIndex, const engine::Vector3& position,
                               const engine::Quaternion& rotation, std::span<const std::int32_t> talentsLevel,
                               std::int32_t defaultClothSet, const TroopCallback& cbOnPreAppear, float spellChance,
                               bool applyTextureCloth, bool isLeader) {
    ::TroopPool* pool = TroopPool();
    if (!pool) return nullptr;
    // Zero stats would have the troop die in its first frame and count as a kill; the battle
    // goes on without it instead.
    if (!HasStatsFile(name)) {
        Log::Alert("[Unit] Troop \"" + name + "\" not spawned: its stats file " + GameDataUtility::StatsPath(name) +
                   " is missing");
        return nullptr;
    }
    // Loaded before the pool is touched, so a failing load leaves no half-prepared troop on the
    // field.
    const UnitBattleStats stats = GameDataUtility::LoadCharactersConfig(name).battleStats;
    Troop* troop = pool->Pool(name, position, rotation, {}, [&](Troop* t) {
        t->SetTeamIndex(teamIndex);
        // Below 0 means no equipment set: the troop gets its team's textures, and
        // applyTextureCloth is not read.
        if (defaultClothSet < 0) ChangeTroopTextures(name, t, teamIndex);
        else t->SetEquipmentClothSet(static_cast<TroopClothSets>(defaultClothSet), applyTextureCloth);
        // Talents must be in place before SetBattleBaseStats, which adds their bonuses and fills
        // the hit points to the resulting total.
        t->SetTalentsLevel(talentsLevel);
        t->SpellCastChance = spellChance;
        t->SetBattleBaseStats(stats);
        t->IsLeader = isLeader;
        t->Init();
        // Runs last in the setup, so the caller sees the finished troop and can override what was
        // set above before Pool returns.
        if (cbOnPreAppear) cbOnPreAppear(t);
    });
    if (troop) AttachKillHook(troop);
    return troop;
}

// The caller supplies the stats here, so no stats file is looked up or required.
Troop* UnitManager::SpawnTroop(const std::string& name, std::uint8_t teamIndex, const engine::Vector3& position,
                               const engine::Quaternion& rotation, const UnitBattleStats& baseStats,
                               std::span<const std::int32_t> talentsLevel, std::int32_t defaultClothSet,
                               const TroopCallback& cbOnPreAppear, float spellChance, bool isStoned,
                               bool applyTextureCloth, bool isLeader) {
    ::TroopPool* pool = TroopPool();
    if (!pool) return nullptr;
    Troop* troop = pool->Pool(name, position, rotation, {}, [&](Troop* t) {
        t->SetTeamIndex(teamIndex);
        if (defaultClothSet < 0) ChangeTroopTextures(name, t, teamIndex);
        else t->SetEquipmentClothSet(static_cast<TroopClothSets>(defaultClothSet), applyTextureCloth);
        t->SetTalentsLevel(talentsLevel);
        t->SetBattleBaseStats(baseStats);
        t->SpellCastChance = spellChance;
        // Changes the look only: unlike in SpawnTroopStandard, a stone troop keeps the spell
        // chance it was given.
        if (isStoned) t->ClothSetInstance()->RefreshOwnerLooking(TroopEnamelStyle::Stonned, true);
        t->IsLeader = isLeader;
        t->Init();
        if (cbOnPreAppear) cbOnPreAppear(t);
    });
    if (troop) AttachKillHook(troop);
    return troop;
}

// Takes any enamel style rather than just stone, and offers no callback before the troop appears.
Troop* UnitManager::SpawnTroopStandard(const std::string& name, std::uint8_t team, const engine::Vector3& position,
                                       const engine::Quaternion& rotation, const UnitBattleStats& baseStats,
                                       std::span<const std::int32_t> talentLvls, std::int32_t clothEquip,
                                       float spellChance, TroopEnamelStyle enamelStyle, bool applyTextureCloth,
                                       bool isLeader) {
    ::TroopPool* pool = TroopPool();
    if (!pool) return nullptr;
    Troop* troop = pool->Pool(name, position, rotation, {}, [&](Troop* t) {
        t->SetTeamIndex(team);
        if (clothEquip < 0) ChangeTroopTextures(name, t, team);
        else t->SetEquipmentClothSet(static_cast<TroopClothSets>(clothEquip), applyTextureCloth);
        t->SetTalentsLevel(talentLvls);
        t->SetBattleBaseStats(baseStats);
        t->SpellCastChance = spellChance;
        // A gilded or stone troop is a statue of itself: it never casts on its own.
        if (enamelStyle != TroopEnamelStyle::None) {
            t->ClothSetInstance()->RefreshOwnerLooking(enamelStyle, true);
            // Has to come after the plain assignment above, which would otherwise put the caller's
            // chance back.
            t->SpellCastChance = -1.0f;
        }
        t->IsLeader = isLeader;
        t->Init();
    });
    if (troop) AttachKillHook(troop);
    return troop;
}

Castle* UnitManager::SpawnCastle(const std::string& name, std::uint8_t teamIndex, const engine::Vector3& position,
                                 const engine::Quaternion& rotation, float hitPoint, std::int32_t defaultFood,
                                 std::span<const std::int32_t> talentLevels) {
    ::CastlePool* pool = CastlePool();
    if (!pool) return nullptr;
    // Only the hit points are given; the other stats keep their defaults until the talents add to
    // them.
    UnitBattleStats stats;
    stats.hitPoint = hitPoint;
    // No kill hook is attached to a castle, so its fall posts no TroopKill from here.
    return pool->Pool(name, position, rotation, {}, [&](Castle* c) {
        c->SetTeamIndex(teamIndex);
        c->ManufacturedFoods = defaultFood;
        c->SetTalentsLevel(talentLevels);
        c->SetBattleBaseStats(stats);
    });
}

Castle* UnitManager::SpawnOstrelHorse(std::uint8_t teamIndex, const engine::Vector3& position,
                                      const engine::Quaternion& rotation,
                                      std::span<const UnitRoammingData> unitRoammings, std::int32_t availableFood,
                                      const CastleCallback& cbOnPreAppear) {
    ::CastlePool* pool = CastlePool();
    if (!pool) return nullptr;
    const UnitBattleStats stats = GameDataUtility::LoadMiscObjConfig("OstrelHorse").battleStats;
    std::vector<std::int32_t> talents;
    // Only the first roaming entry supplies talent levels; later entries are ignored. With no
    // entry or no levels the list stays empty, which SetTalentsLevel reads as level 0 throughout.
    if (!unitRoammings.empty() && unitRoammings.front().talentLevels) talents = *unitRoammings.front().talentLevels;
    return pool->Pool("OstrelHorse", position, rotation, {}, [&](Castle* c) {
        c->SetTeamIndex(teamIndex);
        c->ManufacturedFoods = availableFood;
        c->SetTalentsLevel(talents);
        c->SetBattleBaseStats(stats);
        if (cbOnPreAppear) cbOnPreAppear(c);
    });
}

bool UnitManager::SpawnDeadDeer(const engine::Vector3& position, const engine::Quaternion& rotation, float hitPoint) {
    ::DeadDeerPool* pool = DeadDeerPool();
    if (!pool) return false;
    UnitBattleStats stats;
    stats.hitPoint = hitPoint;
    // A deer gets neither team nor talents here, and the result says only whether the pool handed
    // one out.
    return pool->Pool("DeadDeer", position, rotation, {}, [&](DeadDeer* d) { d->SetBattleBaseStats(stats); }) !=
           nullptr;
}

void UnitManager::ClearAll() {
    if (::TroopPool* t = TroopPool()) t->ReleaseAll();
    if (::CastlePool* c = CastlePool()) c->ReleaseAll();
    if (::DeadDeerPool* d = DeadDeerPool()) d->ReleaseAll();
}

void UnitManager::GetAllUnitActive(std::vector<Unit*>& out) {
    out.clear();
    auto add = [&](auto* pool) {
        if (!pool) return;
        // Being on a pool's active list is not enough: handles that no longer resolve and units
        // switched off are left out. Units at zero hit points stay in while their object is
        // active.
        for (const auto& h : pool->AllActiveObjects)
            if (auto* u = h.Get(); u && u->gameObject()->activeSelf()) out.push_back(u);
    };
    add(TroopPool());
    add(CastlePool());
    add(DeadDeerPool());
}

// Unit fires this notice once, when hit points first reach zero, so further blows on the dead post
// no second kill.
void UnitManager::HandleCbOnHitPointZero(Unit* unit) { EventDispatcherExtension::PostEvent(unit, EventID::TroopKill); }

void UnitManager::ChangeTroopTextures(const std::string& name, Troop* troop, int team) {
    if (!troop) return;
    // Team 2 and name "Achiles" give "CharacterTextures/2/Achiles_01".
    const std::string path = "CharacterTextures/" + std::to_string(team) + "/" + name + "_01";
    std::shared_ptr<engine::Texture> texture;
    // A failed load costs only the team look: it is logged, and the troop goes on with the
    // materials it has.
    try {
        texture = engine::Resources::Load<engine::Texture>(path);
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
    if (!texture) return;
    for (engine::MeshPart* part : troop->gameObject()->GetComponentsInChildren<engine::MeshPart>(true))
        for (const auto& m : part->materials())
            if (m) m->SetTexture("_MainTex", texture);
}

bool UnitManager::InfiniteCameraCanSeePoint(const engine::Vector3& point) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    const engine::Vector3 v = cam->WorldToViewportPoint(point);
    // The z test matters because a point behind the camera can still project into the 0 to 1
    // range. Distance has no upper limit. The right and top edges are excluded: x = 0 is seen, x =
    // 1 is not.
    return v.z > 0.0f && v.x >= 0.0f && v.x < 1.0f && v.y >= 0.0f && v.y < 1.0f;
}

TroopGod* UnitManager::SpawnGod(const std::string& name, std::uint8_t teamIndex, const engine::Vector3& position) {
    Castle* castle = FindAnyCastle(static_cast<int>(teamIndex), FindTeamFilt::Ally);
    // Drawn in separate statements to fix the order of the two draws; within one expression C++
    // leaves it open. Each shifts the point by up to 1 unit either way: 0.75 gives 2 * 0.75 - 1 =
    // 0.5.
    const float r1 = engine::Random::value();
    const float r2 = engine::Random::value();
    const engine::Vector3 point =
        position + engine::Vector3::forward * (2.0f * r1 - 1.0f) + engine::Vector3::right * (2.0f * r2 - 1.0f);
    engine::Quaternion rotation = engine::Quaternion::identity;
    if (castle) {
        const engine::Vector3 f = castle->transform().forward();
        // A zero vector gives no direction to look along, so the identity rotation stays, as it
        // does when the team has no castle.
        if (f.sqrMagnitude() > 0.0f) rotation = engine::Quaternion::LookRotation(f);
    }
    const std::int32_t costume =
        static_cast<std::int32_t>(name == "Achiles" ? TroopClothSets::Hades : TroopClothSets::None);
    // This is the overload that reads the stats file, so a god without one is not spawned. The
    // empty talent list means level 0 for each talent.
    Troop* troop = SpawnTroop(name, teamIndex, point, rotation, {}, costume, {}, 0.0f, true, false);
    if (!troop) return nullptr;
    troop->SetCurrentBehaviour(TroopBehaviours::Defense);
    StartCoroutine(IEGodArrival(engine::PooledHandle<Troop>(troop), point));
    // The arrival's first step may have ended this life already.
    if (!Alive(engine::PooledHandle<Troop>(troop))) return nullptr;
    AttachKillHook(troop);
    // Null for a troop that is not a TroopGod, although it has been spawned and remains on the
    // field.
    return dynamic_cast<TroopGod*>(troop);
}

// Several arrivals can overlap, so they are counted: each one dims, and only the last to finish
// brings the lights back.
void UnitManager::DimLights() {
    const bool first = dimCount == 0;
    ++dimCount;
    for (engine::Light* light : engine::Light::GetLights()) {
        if (!light || !light->gameObject()->activeInHierarchy()) continue;
        // A remembered intensity outranks what the light shows now, which may be partway through a
        // fade. A light of 1.2 caught at 0.5 while fading back keeps 1.2; storing 0.5 would leave
        // it darker after each arrival.
        auto it = std::find_if(dimmedLights.begin(), dimmedLights.end(),
                               [&](const DimmedLight& d) { return d.light.Get() == light; });
        if (it == dimmedLights.end()) {
            dimmedLights.push_back({engine::Handle<engine::Light>(light), light->intensity});
        } else if (first && !engine::Tweens::IsTweening(light)) {
            // Settled since the last arrival: what it shows now is its own intensity.
            it->intensity = light->intensity;
        }
        // An earlier fade still running would pull the intensity against the new one.
        engine::Tweens::Kill(light);
        engine::UiTweens::Intensity(*light, 0.0f, kLightFade);
    }
}

void UnitManager::RestoreLights() {
    // A surplus call is ignored, so the count never drops below zero and the next arrival still
    // counts as the first.
    if (dimCount <= 0) return;
    if (--dimCount > 0) return;
    for (std::size_t i = 0; i < dimmedLights.size();) {
        engine::Light* light = dimmedLights[i].light.Get();
        if (!light) {
            // The next entry moves into this slot, so i stays put. Entries of living lights are
            // kept after the restore, because DimLights needs them if an arrival starts during the
            // fade back.
            dimmedLights.erase(dimmedLights.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        engine::Tweens::Kill(light);
        engine::UiTweens::Intensity(*light, dimmedLights[i].intensity, kLightFade);
        ++i;
    }
}

// Parameters are taken by value because the routine outlives the call that starts it. Once
// DimLights has run, each way out must pass RestoreLights exactly once, directly or through
// EndArrival, or the lights stay dark or return too early.
engine::Routine UnitManager::IEGodArrival(engine::PooledHandle<Troop> troop, engine::Vector3 spawnPoint) {
    Troop* god = troop.Get();
    if (!god) co_return;
    DimLights();
    Log::Info("God is comming " + god->Name());
    god->SetIsThisEntrenced(true);
    const float r1 = engine::Random::value();
    const float r2 = engine::Random::value();
    // The meteor starts 15 up, 4 to 12 behind the god and up to 2 to either side. With both draws
    // at 0.5 that is 8 behind and none sideways, about 17 away, so at speed 14 it falls for about
    // 1.2 seconds.
    const engine::Vector3 start = spawnPoint + engine::Vector3::up * kMeteorHeight +
                                  god->transform().forward() * -(4.0f + 8.0f * r1) +
                                  god->transform().right() * (4.0f * r2 - 2.0f);
    IEffectPool* fx = IEffectPool::Current();
    // None while effects are muted or without the template: the god then lands at once.
    engine::PooledHandle<VisualFXBehaviour> meteor(
        fx ? fx->SpawnVisualFX(god->Name() + "SummonMeteor", nullptr, start, engine::Quaternion::identity) : nullptr);
    // The handle is asked anew each frame: if the effect ends early, the loop ends too and the god
    // lands at once.
    while (VisualFXBehaviour* m = meteor.Get()) {
        const engine::Vector3 at = m->transform().position();
        if (engine::Vector3::Distance(at, spawnPoint) <= kImpactDistance) break;
        const float step = kMeteorSpeed * engine::Time::deltaTime();
        // At 60 frames a second a step is about 0.23, more than the impact distance of 0.1, so the
        // move has to stop at the target rather than step over it.
        m->transform().SetPosition(engine::Vector3::MoveTowards(at, spawnPoint, step));
        co_await engine::NextFrame();
        if (!Alive(troop)) {
            EndArrival(troop);
            co_return;
        }
    }
    // Fetched again after the waits; a pointer from before them is good only while the handle
    // still gives it.
    god = troop.Get();
    if (!Alive(troop)) {
        EndArrival(troop);
        co_return;
    }
    god->JumpToPosition(spawnPoint);
    if (VisualFXBehaviour* m = meteor.Get()) {
        m->transform().SetPosition(god->Position());
        m->Stop();
    }
    // The effect pool is looked up afresh, since it may have changed during the fall.
    if ((fx = IEffectPool::Current()))
        fx->SpawnVisualFX(god->Name() + "SummonHit", nullptr, spawnPoint, engine::Quaternion::identity);
    god->SetIsThisEntrenced(false);
    std::vector<Troop*> struck;
    FindTroopsQuick(god, god->Position(), god->RuntimeBattleStats().sightRange, FindTeamFilt::Enemy, 0, 0.0f, struck);
    // Kept as handles because one troop's fall can set off callbacks that recycle another. Victim
    // and god are both checked before each blow.
    std::vector<engine::PooledHandle<Troop>> victims(struck.begin(), struck.end());
    for (const auto& v : victims)
        if (Troop* t = v.Get(); t && Alive(troop)) t->TakeStatus(god, TroopStatus::Fall, 0.0f);
    if (InfiniteCameraCanSeePoint(god->Position()))
        if (engine::Camera* cam = engine::Camera::main())
            engine::Tweens::ShakePosition(cam->transform(), 0.25f, 0.25f, 10, 45.0f, true);
    // Comes before the check on the god, so a god lost during the strike still gives back its dim.
    RestoreLights();
    if (!Alive(troop)) co_return;
    god->SetCurrentBehaviour(TroopBehaviours::Passive);
    // The god stays passive for 1 to 3 seconds after landing; a draw of 0.5 gives 2.
    co_await engine::WaitForSeconds(1.0f + 2.0f * engine::Random::value());
    if (!Alive(troop)) co_return;
    troop.Get()->SetCurrentBehaviour(TroopBehaviours::Defense);
}

// The shared way out for an arrival cut short before landing. If the troop has already been
// recycled, the handle gives null and the new life is left untouched.
void UnitManager::EndArrival(const engine::PooledHandle<Troop>& troop) {
    RestoreLights();
    // Taken off the field during its fall but not yet reused: it must not come back hidden.
    if (Troop* t = troop.Get()) t->SetIsThisEntrenced(false);
}

void UnitManager::Start() { StartCoroutine(IEFindQueue()); }

void UnitManager::OnDisable() {
    // The arrival routines stop with this object; the lights they dimmed come back.
    if (dimCount > 0) {
        // Set to 1 so that one RestoreLights call reaches zero however many arrivals were under
        // way: with three running, 3 becomes 1, then 0.
        dimCount = 1;
        RestoreLights();
    }
}

// Meant to be called repeatedly by the same finder. The first call queues the search and leaves
// out empty, and a later one collects the result and removes it, so the call after that queues a
// new search. An empty out can mean either still waiting or nothing found.
void UnitManager::FindTroopsAllQueue(Unit* finder, const engine::Vector3& position, FindTeamFilt filtTeam,
                                     FindSorting sorting, std::int32_t limitAmount, std::vector<Troop*>& out) {
    out.clear();
    if (!finder) return;
    const FindQueueItem item{position, filtTeam, sorting, limitAmount};
    auto queued = std::find_if(findQueueDic.begin(), findQueueDic.end(),
                               [&](const QueuedSearch& q) { return q.finder.Get() == finder; });
    if (queued != findQueueDic.end()) {
        // A changed request replaces the old one in place, so the finder keeps its turn in the
        // queue.
        if (!(queued->item == item)) queued->item = item;
        return;
    }
    auto done = std::find_if(findQueueResult.begin(), findQueueResult.end(),
                             [&](const QueuedResult& r) { return r.finder.Get() == finder; });
    // The result answers the request as it stood when served; the arguments of the collecting call
    // are not used.
    if (done != findQueueResult.end()) {
        // Troops recycled since the search drop out here, so the list can be shorter than what was
        // found.
        for (const auto& h : done->troops)
            if (Troop* t = h.Get()) out.push_back(t);
        findQueueResult.erase(done);
        return;
    }
    findQueueDic.push_back({engine::PooledHandle<Unit>(finder), item});
}

engine::Routine UnitManager::IEFindQueue() {
    for (;;) {
        // Finders recycled since they asked collect nothing.
        std::erase_if(findQueueResult, [](const QueuedResult& r) { return !r.finder.Get(); });
        if (!findQueueDic.empty()) {
            // Copied, because the erase on the next line destroys the front entry. Searches go
            // first come, first served: the tenth in line waits about ten frames.
            const QueuedSearch q = findQueueDic.front();
            findQueueDic.erase(findQueueDic.begin());
            Unit* finder = q.finder.Get();
            // A finder that has died or been recycled gets no search and no result, yet its entry
            // still takes up this frame's turn.
            if (finder && finder->RuntimeBattleStats().hitPoint > 0.0f) {
                FindTroopsAll(finder, q.item.position, q.item.filtTeam, q.item.sorting, q.item.limitAmount,
                              queueScratch);
                QueuedResult r{q.finder, {}};
                // The scratch list holds plain pointers and is refilled by the next search;
                // handles survive until the finder collects, which may be frames later.
                r.troops.assign(queueScratch.begin(), queueScratch.end());
                findQueueResult.push_back(std::move(r));
            }
        }
        // Stands outside the if so that an empty queue also yields; otherwise the endless loop
        // would never give the frame back.
        co_await engine::NextFrame();
    }
}
