/*
 * Runs a castle: its queue of paid orders, its food and population, the troops it shelters, the
 * archers on its wall and its collapse. OrderSpawn takes the food and queues; a routine waits out
 * the preparation and then for room, and SpawnFrontOrder makes the troop. The sheltered population
 * decides how many archers stand on the wall. Castles are pooled, so OnEnable begins a life and
 * OnDisable clears what it gathered. The destroyed flag stops orders, imports and the spawn loop
 * once the walls have fallen.
 */
#include "game/units/Castle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/HandleCodec.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ModelRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/data/GameDataUtility.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/ImbalanceMode.h"
#include "game/frame/LayerConstants.h"
#include "game/frame/Log.h"
#include "game/units/CastlePool.h"
#include "game/units/IBattleContext.h"
#include "game/units/IEffectPool.h"
#include "game/units/IFormationGrid.h"
#include "game/units/TeamManager.h"
#include "game/units/TroopHunter.h"
#include "game/units/TroopWarrior.h"
#include "game/units/UnitManager.h"

HELLAS_REGISTER_COMPONENT(Castle, DynamicUnit)

namespace {
constexpr float kWheelDegreesPerUnit = 500.0f;
constexpr float kDebrisImpulse = 15.0f;

// Either the unit manager or the castle pool can hold the preparation; one that does not exist
// counts as not paused.
bool UnitsPaused() {
    UnitManager* manager = UnitManager::Instance();
    if (manager && manager->Pause()) return true;
    const CastlePool* pool = CastlePool::Current();
    return pool && pool->IsPause();
}

// There is no range check here: the callers pass a name that ValidName accepted or that was parsed
// from text.
std::size_t Index(AllTroopName name) { return static_cast<std::size_t>(name); }
}  // namespace

void Castle::Reflect(engine::TypeBuilder<Castle>& t) {
    t.Field("wheels", &Castle::wheels)
        .Field("archerPositions", &Castle::archerPositions)
        .Field("troopImportCd", &Castle::troopImportCd)
        .Field("limitPopulation", &Castle::limitPopulation)
        .Field("gatePosition", &Castle::gatePosition)
        .Field("psHitImpact", &Castle::psHitImpact)
        .Field("vfxBreaking", &Castle::vfxBreaking)
        .Field("headHUDOffset", &Castle::headHUDOffset)
        .Field("guardianSkinPrefab", &Castle::guardianSkinPrefab)
        .Field("guardianAtkDamage", &Castle::guardianAtkDamage)
        .Field("guardianAtkRange", &Castle::guardianAtkRange);
}

// An enum can carry a number outside its list after a cast. Both -1 and AllTroopNameCount are
// refused, as they would index outside the per-name tables.
bool Castle::ValidName(AllTroopName name) {
    const auto i = static_cast<std::int32_t>(name);
    return i >= 0 && i < AllTroopNameCount;
}

// ---- life ----

void Castle::Awake() {
    DynamicUnit::Awake();
    if (IFormationGrid* grid = GetComponentInChildren<IFormationGrid>(true)) formationGrid.Reset(grid);
    auto* heartObject = engine::GameObject::Create("Heart", gameObject());
    const engine::Transform& t = transform();
    heartObject->transform().SetPosition(t.position() + t.forward() + t.up() * 1.5f);
    heart.Reset(heartObject);
    // The tables get their size here and keep it through every life; OnDisable only sets the
    // entries back to zero.
    SpawnOrderCounts.assign(AllTroopNameCount, 0);
    SpawnOrderPreps.assign(AllTroopNameCount, 0.0f);
    SpawnedCounts.assign(AllTroopNameCount, 0);
}

void Castle::OnEnable() {
    DynamicUnit::OnEnable();
    // Cleared before the spawn loop is started below, because StartSpawnLoop refuses a destroyed
    // castle.
    destroyed = false;
    // Every life raises its own archers: the last life's died with its walls.
    archersRoutine = StartCoroutine(DelayedGenerateArchers());
    // Orders paid while the castle was away are produced now.
    if (!spawnOrder.empty()) StartSpawnLoop(spawnOrder.front().populationSlots);
}

void Castle::OnDisable() {
    DynamicUnit::OnDisable();
    BonusArcherDamageMult = 0.0f;
    // Routines stop with the object; the loop starts again from the queue on the next enable.
    isSpawning = false;
    // The next life raises new archers, so those of this life are put away before their handles
    // are dropped.
    for (const auto& h : builtInArchers)
        if (TroopWarrior* w = h.Get(); w && w->gameObject()) w->SetActive(false);
    builtInArchers.clear();
    // Troops still inside are released; otherwise they would stay entrenched with no garrison to
    // export them from.
    for (const Garrisoned& g : importedTroops)
        if (Troop* troop = g.troop.Get()) troop->SetIsThisEntrenced(false);
    importedTroops.clear();
    importPopulationCount = 0;
    nextValidTimeToImport = 0.0f;
    // The pool hands this castle out again: it starts with no queue, no troops and whole walls.
    spawnOrder.clear();
    PopulationCount = 0;
    std::fill(SpawnOrderCounts.begin(), SpawnOrderCounts.end(), 0);
    std::fill(SpawnOrderPreps.begin(), SpawnOrderPreps.end(), 0.0f);
    std::fill(SpawnedCounts.begin(), SpawnedCounts.end(), 0);
    ManufacturedFoods = 0;
    CbOnOrderChanged = {};
    RestorePieces();
    // BackToTheDust switched the controller off, and the next life needs it again.
    if (engine::CharacterController* c = controller.Get()) c->SetEnabled(true);
}

void Castle::DoUpdate(float deltaTime) {
    DynamicUnit::DoUpdate(deltaTime);
    DoMovement(deltaTime);
    const float speed = DeltaPosition.magnitude();
    if (speed > 0.0f) {
        // The turn grows with the length of DeltaPosition and with the tick: a length of 0.1 in a
        // tick of 0.02 gives 0.02 x 0.1 x 500 = 1 degree about the wheel's own forward axis.
        const engine::Quaternion turn =
            engine::Quaternion::AngleAxis(deltaTime * speed * kWheelDegreesPerUnit, engine::Vector3::forward);
        for (const auto& h : wheels)
            if (engine::GameObject* wheel = h.Get())
                wheel->transform().SetLocalRotation(wheel->transform().localRotation() * turn);
    }
    // SetBuiltInArchers accepts a list of another length than the places, so only indices found in
    // both are visited.
    const std::size_t n = std::min(builtInArchers.size(), archerPositions.size());
    for (std::size_t i = 0; i < n; ++i) {
        TroopWarrior* archer = builtInArchers[i].Get();
        engine::GameObject* place = archerPositions[i].Get();
        // Living archers are put back on their places each tick, which carries them along with a
        // moving castle. A dead one stays where it fell.
        if (archer && place && archer->IsAlive()) archer->transform().SetPosition(place->transform().position());
    }
}

// ---- food and orders ----

bool Castle::OrderSpawn(AllTroopName name, float time, std::int32_t foodCost, std::int32_t populationSlots,
                        SpawnCallback callback) {
    // The checks come before food is taken, so a refused order costs nothing.
    if (destroyed) return false;
    if (!ValidName(name)) {
        Log::Warning("Castle: order refused, no troop numbered " + std::to_string(static_cast<int>(name)));
        return false;
    }
    // The order remembers what was really paid, not foodCost, so a refund gives back the same sum:
    // 60 food less a cost of 50 leaves 10, and cancelling makes it 60 again.
    const std::int32_t cost = ImbalanceMode::IsEnabled() ? 1 : foodCost;
    if (ManufacturedFoods < cost) return false;
    ManufacturedFoods -= cost;
    Order order;
    // The counter runs on across lives. The ids let the spawn loop tell two orders of the same
    // troop apart.
    order.id = ++lastOrderId;
    order.name = name;
    order.callback = std::move(callback);
    order.cost = cost;
    order.time = time;
    order.populationSlots = populationSlots;
    spawnOrder.push_back(std::move(order));
    UpdateChangedOrderCount(name);
    // An inactive castle only queues, and OnEnable starts the loop. A loop already running reaches
    // the new order by itself.
    if (!isSpawning && gameObject()->activeInHierarchy()) StartSpawnLoop(populationSlots);
    return true;
}

void Castle::RemoveSpawn(AllTroopName name) {
    std::size_t i = 0;
    // The index moves on only past orders that stay, since erasing brings the next one to the same
    // place. Removing A from A, B, A refunds both, leaves B, and reports the counts 1 and then 0.
    while (i < spawnOrder.size()) {
        if (spawnOrder[i].name != name) {
            ++i;
            continue;
        }
        ManufacturedFoods += spawnOrder[i].cost;
        spawnOrder.erase(spawnOrder.begin() + static_cast<std::ptrdiff_t>(i));
        UpdateChangedOrderCount(name);
    }
}

// Ids are unique, so the first match ends the search. False means the order is no longer queued.
// If the front order is cancelled, the spawn loop notices through IsFrontOrder and drops its wait.
bool Castle::CancelOrder(std::uint32_t id) {
    for (std::size_t i = 0; i < spawnOrder.size(); ++i) {
        if (spawnOrder[i].id != id) continue;
        const AllTroopName name = spawnOrder[i].name;
        ManufacturedFoods += spawnOrder[i].cost;
        spawnOrder.erase(spawnOrder.begin() + static_cast<std::ptrdiff_t>(i));
        UpdateChangedOrderCount(name);
        return true;
    }
    return false;
}

void Castle::UpdateChangedOrderCount(AllTroopName name) {
    // The size test covers a call made before Awake has filled the tables.
    if (!ValidName(name) || SpawnOrderCounts.size() != static_cast<std::size_t>(AllTroopNameCount)) return;
    // Counted afresh from the queue, so callers must change the queue first and call this
    // afterwards.
    const auto count = static_cast<std::int32_t>(
        std::count_if(spawnOrder.begin(), spawnOrder.end(), [name](const Order& o) { return o.name == name; }));
    SpawnOrderCounts[Index(name)] = count;
    if (CbOnOrderChanged) CbOnOrderChanged(name, count);
    // The progress is set back even when another order of this name is still being prepared; the
    // loop writes its real share again on its next unpaused pass.
    SpawnOrderPreps[Index(name)] = 0.0f;
}

std::int32_t Castle::CountTroopsByName(AllTroopName name, bool includeOrders) const {
    if (!ValidName(name) || SpawnedCounts.size() != static_cast<std::size_t>(AllTroopNameCount)) return 0;
    return SpawnedCounts[Index(name)] + (includeOrders ? SpawnOrderCounts[Index(name)] : 0);
}

void Castle::TakeManufacturedFood(TroopHunter* hunter) {
    if (!hunter) return;
    // nearbyint rounds halves to the even neighbour under the default rounding mode.
    ManufacturedFoods += static_cast<std::int32_t>(std::nearbyint(hunter->HoldingFoods));
    // The whole load is cleared, rounding difference included: 7.4 adds 7 and 2.5 adds 2, and
    // neither leaves a rest with the hunter.
    hunter->HoldingFoods = 0.0f;
}

bool Castle::TryUseAvailableFood(std::int32_t amount) {
    // All or nothing: 5 of 5 leaves 0, while 6 of 5 takes nothing.
    if (ManufacturedFoods < amount) return false;
    ManufacturedFoods -= amount;
    return true;
}

std::int32_t Castle::LimitPopulation() const {
    // Only the allied team follows the stage's limit. Other teams, and a castle without a battle
    // or stage data, use the castle's own.
    if (teamIndex == ConfigConstants::TeamIndexAlly)
        if (IBattleContext* bc = IBattleContext::Current())
            if (const StageScenarioScriptableObject* stage = bc->StageData()) return stage->limitNumberTroop;
    return limitPopulation;
}

bool Castle::IsReduceCooldownPercent() const { return runtimeBattleStats.reduceSpawnTimePercent > 0.0f; }

void Castle::StartSpawnLoop(std::int32_t populationSlots) {
    // One loop at a time: two would both work on the front order.
    if (isSpawning || destroyed) return;
    spawnRoutine = StartCoroutine(DoSpawnOrdered(populationSlots));
}

// Compared by id, as the name is not enough: when the front order is cancelled, another of the
// same troop may move up, and it must wait its own full time.
bool Castle::IsFrontOrder(std::uint32_t id) const { return !spawnOrder.empty() && spawnOrder.front().id == id; }

// One order at a time. The slots tested for room are those of the order that started the loop.
// Each pass waits at least one frame, so no queue, however it is cancelled, holds up the frame.
engine::Routine Castle::DoSpawnOrdered(std::int32_t populationSlots) {
    isSpawning = true;
    while (!spawnOrder.empty() && !destroyed) {
        // These are copies because the queue can change during each co_await, and a reference into
        // it could then dangle.
        const std::uint32_t id = spawnOrder.front().id;
        const AllTroopName name = spawnOrder.front().name;
        float total = spawnOrder.front().time;
        if (ImbalanceMode::IsEnabled()) total = ImbalanceMode::PreparationSeconds;
        float cooldown = total;
        bool ready = true;
        while (cooldown > 0.0f) {
            // Tested on every pass, since the order may have been cancelled, or the castle
            // destroyed, while the routine slept.
            if (!IsFrontOrder(id) || destroyed) {
                ready = false;
                break;
            }
            if (!UnitsPaused()) {
                // The reduction is a share of 1, and the clamp bounds it because a value of 1
                // would divide by zero below.
                const float reduce =
                    std::min(runtimeBattleStats.reduceSpawnTimePercent, ConfigConstants::ClampReduceSpawnPercent);
                // The clock runs faster instead of the time being cut: with a reduction of 0.5, a
                // frame of 0.02 s counts as 0.04 s, so a 10 s order is ready after 5 s. A
                // reduction that changes midway acts from then on.
                cooldown -= engine::Time::deltaTime() / (1.0f - reduce);
                // The share already done: 4 s left of 10 gives 0.6. The last step may pass 1
                // slightly, as the cooldown can end below zero. A total of 0 does not reach this
                // division.
                SpawnOrderPreps[Index(name)] = 1.0f - cooldown / total;
            }
            co_await engine::NextFrame();
        }
        // A prepared order stays at the front until there is room and holds up those behind it.
        // With 18 of 20 places taken and 3 slots needed, it waits until the population is 17;
        // reaching the limit exactly is allowed.
        while (ready) {
            if (!IsFrontOrder(id) || destroyed) {
                ready = false;
                break;
            }
            if (PopulationCount + populationSlots <= LimitPopulation()) break;
            co_await engine::NextFrame();
        }
        // A wait that was broken off spawns nothing, and the next pass begins with the new front
        // order at its full time.
        if (ready) SpawnFrontOrder();
        co_await engine::NextFrame();
    }
    // A routine that is stopped from outside does not get here, which is why OnDisable and
    // BackToTheDust clear the flag as well.
    isSpawning = false;
}

void Castle::SpawnFrontOrder() {
    // The queue must not be empty, which the loop has just checked through IsFrontOrder. The order
    // leaves the queue before the troop is made, so callbacks find a queue without it and cannot
    // cancel and refund it a second time.
    Order order = std::move(spawnOrder.front());
    spawnOrder.erase(spawnOrder.begin());
    Troop* troop = nullptr;
    if (IBattleContext* bc = IBattleContext::Current())
        if (TeamManager* team = bc->GetTeamManager(teamIndex)) troop = team->SpawnTroop(order.name, true);
    // Counted before the callback, so a caller counting troops with orders counts this one once.
    UpdateChangedOrderCount(order.name);
    if (troop) {
        if (order.callback) order.callback(troop);
    } else {
        // Nothing came of the order: its food is not lost.
        ManufacturedFoods += order.cost;
        Log::Warning("Castle " + gameObject()->name() + ": no " + ToString(order.name) +
                     " could be spawned; its order was refunded");
    }
}

void Castle::RegisterTroop(Troop* troop) {
    if (!troop) return;
    const std::string name = troop->Name();
    const std::optional<AllTroopName> kind = TryParse<AllTroopName>(name);
    if (!kind) Log::Warning("Castle: troop \"" + name + "\" is counted in the population but has no per-name count");
    // Copied so that death takes off the same number that was added here, even if the troop's own
    // value has changed by then.
    const std::int32_t population = troop->population;
    PopulationCount += population;
    EventDispatcherExtension::PostEvent(this, EventID::PopulationChange, PopulationCount);
    if (kind) SpawnedCounts[Index(*kind)] += 1;
    // A handle with the spawn generation: a death after this castle went back to its pool
    // must not change the counts of the castle's next life.
    engine::PooledHandle<Castle> self(this);
    troop->CbOnHitPointZero.Add(UnitCallback<Unit*>::Handler::Lambda(this, this, [self, kind, population](Unit*) {
        Castle* castle = self.Get();
        if (!castle) return;
        castle->PopulationCount -= population;
        EventDispatcherExtension::PostEvent(castle, EventID::PopulationChange, castle->PopulationCount);
        if (kind) castle->SpawnedCounts[Index(*kind)] -= 1;
    }));
}

// ---- garrison and archers ----

bool Castle::IsReadyImportTroop() const { return engine::Time::time() >= nextValidTimeToImport; }

void Castle::ForgetGoneGarrison() {
    std::size_t i = 0;
    while (i < importedTroops.size()) {
        if (importedTroops[i].troop.Get()) {
            ++i;
            continue;
        }
        // A troop that is gone cannot be asked for its population, so the value stored at import
        // is subtracted.
        importPopulationCount -= importedTroops[i].population;
        importedTroops.erase(importedTroops.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// For a troop that leaves by another way than the gate: it is neither moved nor released here, and
// the cooldown does not start. A troop that is not inside changes nothing.
void Castle::ForgetGarrisoned(Troop* troop) {
    auto it = std::find_if(importedTroops.begin(), importedTroops.end(),
                           [troop](const Garrisoned& g) { return g.troop.Get() == troop; });
    if (it == importedTroops.end()) return;
    importPopulationCount -= it->population;
    importedTroops.erase(it);
    RefreshSnipperArchers();
}

bool Castle::TryImportTroop(Troop* troop) {
    // Rubble shelters no one: a troop taken in there would be hidden for good.
    if (!troop || destroyed || !IsReadyImportTroop()) return false;
    // Entries whose troop is gone are dropped first, so the sum used for the archers counts only
    // troops still there.
    ForgetGoneGarrison();
    // Taking the same troop in twice would count its population double. This refusal does not
    // start the cooldown.
    for (const Garrisoned& g : importedTroops)
        if (g.troop.Get() == troop) return false;
    // One timer serves both directions: after a troop enters or leaves, neither is possible again
    // for troopImportCd seconds.
    nextValidTimeToImport = static_cast<float>(engine::Time::time()) + troopImportCd;
    // The castle that shelters it is its home: it leaves this garrison should it fall inside.
    troop->SetMainCastle(this);
    importedTroops.push_back({engine::PooledHandle<Troop>(troop), troop->population});
    importPopulationCount += troop->population;
    troop->SetIsThisEntrenced(true);
    // Called after the sum has changed, because the number of archers is worked out from it.
    RefreshSnipperArchers();
    return true;
}

bool Castle::TryExportTroops(Troop* troop) {
    if (!troop || !IsReadyImportTroop()) return false;
    ForgetGoneGarrison();
    auto it = std::find_if(importedTroops.begin(), importedTroops.end(),
                           [troop](const Garrisoned& g) { return g.troop.Get() == troop; });
    if (it == importedTroops.end()) return false;
    nextValidTimeToImport = static_cast<float>(engine::Time::time()) + troopImportCd;
    importPopulationCount -= it->population;
    importedTroops.erase(it);
    // Moved while still entrenched, so the troop comes out at the gate and not where it went in.
    troop->transform().SetPosition(PickARandomPosGate());
    troop->SetIsThisEntrenced(false);
    RefreshSnipperArchers();
    return true;
}

engine::Vector3 Castle::PickARandomPosGate() const {
    const engine::GameObject* gate = gatePosition.Get();
    // Without a gate the castle's own position serves.
    if (!gate) return Position();
    const engine::Transform& g = gate->transform();
    const engine::Vector3 scale = g.localScale();
    const float u1 = engine::Random::value();
    const float u2 = engine::Random::value();
    // The point lies from the gate's middle to half its depth ahead, and up to half its width to
    // either side. With a scale of 4 wide and 2 deep, u1 = 0.5 gives 0.5 ahead, and u2 = 0.25
    // gives 1 - 2 = -1, one unit to the left.
    return g.position() + g.forward() * (u1 * scale.z * 0.5f) + g.right() * (u2 * scale.x - scale.x * 0.5f);
}

std::int32_t Castle::ShownArcherCount(std::int32_t garrisonPopulation) const {
    std::int32_t perArcher = ConfigConstants::NumberDefensePerUnitDefault;
    // -1 means no limit, while a stage limit of 0 is a real one and leaves the wall empty.
    std::int32_t most = -1;
    const IBattleContext* bc = IBattleContext::Current();
    if (const StageScenarioScriptableObject* stage = bc ? bc->StageData() : nullptr) {
        if (teamIndex == ConfigConstants::TeamIndexEnemy) {
            perArcher = stage->numberDefensePerUnit;
            most = stage->limitNumberDefenseEnemy;
        } else if (teamIndex == ConfigConstants::TeamIndexAlly) {
            perArcher = stage->numberDefenseAllyPerUnit;
            most = stage->limitNumberDefenseAlly;
        }
    }
    // A stage that leaves the ratio at 0 gets the default rather than a division by zero.
    if (perArcher <= 0) perArcher = ConfigConstants::NumberDefensePerUnitDefault;
    // Whole division: a population of 11 at 5 per archer gives 2, and a limit of 1 brings that
    // down to 1.
    std::int32_t count = garrisonPopulation / perArcher;
    if (most >= 0) count = std::clamp(count, 0, most);
    return std::max(count, 0);
}

void Castle::RefreshSnipperArchers() {
    if (builtInArchers.empty()) return;
    const std::int32_t count = ShownArcherCount(importPopulationCount);
    for (std::size_t i = 0; i < builtInArchers.size(); ++i) {
        TroopWarrior* archer = builtInArchers[i].Get();
        if (!archer || !archer->IsAlive()) continue;
        // Places are filled from the first: with a count of 2 and four archers, 0 and 1 stand on
        // the wall while 2 and 3 are entrenched. A dead archer keeps its index, so its place is
        // not given to another.
        const bool onWall = static_cast<std::int32_t>(i) < count;
        archer->SetIsThisEntrenced(!onWall);
        archer->SetTeamIndex(teamIndex);
        if (onWall) archer->SetCurrentBehaviour(TroopBehaviours::Defense);
    }
}

void Castle::SetBuiltInArchers(const std::vector<TroopWarrior*>& archers) {
    // These take the place of the ones the castle would raise.
    if (archersRoutine.IsRunning()) StopCoroutine(archersRoutine);
    builtInArchers.assign(archers.begin(), archers.end());
    RefreshSnipperArchers();
}

engine::Routine Castle::DelayedGenerateArchers() {
    // Archer bonuses set in the same frame as the enable still count, and a call of
    // SetBuiltInArchers in that frame stops this routine before it raises anyone.
    co_await engine::NextFrame();
    UnitBattleStats stats = GameDataUtility::LoadCharactersConfig("Goalkeeper").battleStats;
    // A guardian damage above 0 replaces the base value and the bonus together. Without it, a base
    // of 40 with a bonus of 25 gives 40 x 1.25 = 50.
    stats.attackDamage =
        guardianAtkDamage > 0.0f ? guardianAtkDamage : stats.attackDamage * (1.0f + BonusArcherDamageMult / 100.0f);
    if (guardianAtkRange > 0.0f) stats.attackRange = guardianAtkRange;
    // One empty handle per place: a place skipped below leaves a gap, and archer i still belongs
    // to place i, as DoUpdate expects.
    builtInArchers.assign(archerPositions.size(), {});
    UnitManager* manager = UnitManager::Instance();
    if (!manager || archerPositions.empty()) co_return;
    const std::string skin = ToString(guardianSkinPrefab);
    for (std::size_t i = 0; i < archerPositions.size(); ++i) {
        engine::GameObject* place = archerPositions[i].Get();
        if (!place) continue;
        Troop* troop = manager->SpawnTroop(skin, teamIndex, place->transform().position(),
                                           place->transform().rotation(), stats, {}, 0, {}, 0.0f, false, true, false);
        auto* archer = dynamic_cast<TroopWarrior*>(troop);
        if (!archer) {
            if (troop) {
                Log::Warning("Castle: the archer template \"" + skin + "\" is no warrior; the wall stays empty");
                // The troop has already been spawned, so it is put away here; no handle to it is
                // kept.
                troop->SetActive(false);
            }
            continue;
        }
        builtInArchers[i].Reset(archer);
        archer->SetTeamIndex(teamIndex);
        // Each archer starts entrenched. The refresh after the loop brings out as many as the
        // garrison allows, which is none while it is empty.
        archer->SetIsThisEntrenced(true);
    }
    RefreshSnipperArchers();
}

// ---- hits and destruction ----

engine::Vector3 Castle::HeadHUDPosition() const {
    // A collider 3 high with no offset puts the point 3.25 above the castle's position.
    return Position() + engine::Vector3::up * (ColliderHeight() + 0.25f) + headHUDOffset;
}

void Castle::TakeDamage(Unit* attacker, float damage, float critical) {
    DynamicUnit::TakeDamage(attacker, damage, critical);
    if (engine::ParticleSystem* ps = psHitImpact.Get()) ps->Play();
}

bool Castle::InfiniteCameraCanSeePoint(const engine::Vector3& point) {
    // Without a main camera nothing counts as seen, so the collapse does not shake anything.
    const engine::Camera* camera = engine::Camera::main();
    return camera && camera->CanSee(point);
}

// The wreck stays on the field: the castle keeps its object and its place in the pool.
void Castle::BackToTheDust() {
    // Set before the rest, so that code called from the steps below, such as the archers' deaths,
    // already finds a castle that takes no orders and shelters no one.
    destroyed = true;
    if (spawnRoutine.IsRunning()) StopCoroutine(spawnRoutine);
    isSpawning = false;
    // Switched off before the pieces get bodies, which could otherwise collide with it where they
    // stand.
    if (engine::CharacterController* c = controller.Get()) c->SetEnabled(false);
    BreakIntoPieces();
    if (!vfxBreaking.empty())
        if (IEffectPool* fx = IEffectPool::Current())
            fx->SpawnVisualFX(vfxBreaking, nullptr, Position(), transform().rotation());
    for (const auto& h : builtInArchers)
        if (TroopWarrior* archer = h.Get()) archer->Suicide();
    if (InfiniteCameraCanSeePoint(Position()))
        if (engine::Camera* camera = engine::Camera::main())
            engine::Tweens::ShakePosition(camera->transform(), 0.5f, 0.5f, 15, 45.0f, true);
}

void Castle::BreakIntoPieces() {
    engine::GameObject* self = gameObject();
    if (!self || self->childCount() == 0) return;
    // The first child is taken as the model, so it must stay at index 0; only parts below it break
    // off.
    engine::GameObject* model = self->GetChild(0);
    for (engine::MeshPart* part : model->GetComponentsInChildren<engine::MeshPart>(true)) {
        engine::GameObject* go = part->gameObject();
        Piece piece;
        piece.object.Reset(go);
        // The pose and layer are saved before physics can move the piece, as RestorePieces puts
        // the same values back.
        piece.localPosition = go->transform().localPosition();
        piece.localRotation = go->transform().localRotation();
        piece.layer = go->layer;
        // Rubble is no target: the units' scans and the player's taps look through it.
        go->layer = LayerConstants::IgnoreRaycast;
        // The piece's collider follows the shape it is drawn with, so it lands on its own edge.
        if (!go->GetComponent<engine::Collider>()) {
            engine::Collider* collider = nullptr;
            const engine::Vector3 size = part->size;
            switch (part->shape) {
                case engine::PartShape::Sphere: {
                    auto* s = go->AddComponent<engine::SphereCollider>();
                    s->radius = std::max(size.x, size.y) * 0.5f;
                    collider = s;
                    break;
                }
                case engine::PartShape::Capsule: {
                    auto* c = go->AddComponent<engine::CapsuleCollider>();
                    c->radius = std::min(size.x, size.y) * 0.5f;
                    c->height = std::max(size.x, size.y);
                    // The capsule lies along the longer of x and y: a size of 3 by 1 gives radius
                    // 0.5, height 3 and direction 0, the x axis.
                    c->direction = size.x > size.y ? 0 : 1;
                    collider = c;
                    break;
                }
                case engine::PartShape::Box: {
                    auto* b = go->AddComponent<engine::BoxCollider>();
                    // A flat part still gets a depth of 0.1, since physics handles a box without
                    // thickness poorly.
                    b->size = {size.x, size.y, std::max(size.z, 0.1f)};
                    collider = b;
                    break;
                }
            }
            collider->center = part->center;
            // Recorded only when added here, as with the body below, so that RestorePieces removes
            // these and leaves the components the part came with.
            piece.addedCollider.Reset(collider);
        }
        engine::Rigidbody* body = go->GetComponent<engine::Rigidbody>();
        if (!body) {
            body = go->AddComponent<engine::Rigidbody>();
            piece.addedBody.Reset(body);
        }
        // Each axis gets a push between -7.5 and 7.5: a random 0.9 gives 0.4 x 15 = 6. An impulse
        // acts at once and is divided by the mass, so heavier pieces fly more slowly.
        body->AddForce(engine::Vector3(engine::Random::value() - 0.5f, engine::Random::value() - 0.5f,
                                       engine::Random::value() - 0.5f) *
                           kDebrisImpulse,
                       engine::ForceMode::Impulse);
        brokenPieces.push_back(std::move(piece));
    }
}

void Castle::RestorePieces() {
    for (Piece& piece : brokenPieces) {
        if (engine::Component* c = piece.addedCollider.Get()) engine::GameObject::Destroy(c);
        // A body added for the collapse is removed. One that was there before stays, so its speed
        // is set to zero, or the piece would drift away from its restored place.
        if (engine::Component* b = piece.addedBody.Get()) engine::GameObject::Destroy(b);
        else if (engine::GameObject* go = piece.object.Get())
            if (auto* body = go->GetComponent<engine::Rigidbody>()) body->velocity = body->angularVelocity = {};
        if (engine::GameObject* go = piece.object.Get()) {
            // With its old layer back, the wall can be found by scans and taps again.
            go->layer = piece.layer;
            go->transform().SetLocalPosition(piece.localPosition);
            go->transform().SetLocalRotation(piece.localRotation);
        }
    }
    // Emptied so that a later disable does not restore the same pieces twice. For a castle that
    // did not fall, the list is empty and the loop does nothing.
    brokenPieces.clear();
}
