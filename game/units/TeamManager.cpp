/*
 * Turns a side's army order into the behaviour of its troops and keeps the books on them.
 * InitializeCastle settles the castle and then the formation grid; until it has run there is no
 * grid and placement does nothing. RegisterTroop files a troop in the troop list (warriors in a
 * second list too), adds its strength and hangs three shared hooks on it. Those hooks lead back to
 * UnregisterTroop when its hit points reach zero or it leaves the field, so the lists need no
 * polling. Unit records must be loaded before SpawnTroop, which otherwise falls back to plain
 * names and default looks.
 */
#include "game/units/TeamManager.h"

#include <algorithm>

#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/Log.h"
#include "game/units/Castle.h"
#include "game/units/RectangleFormationGrid.h"
#include "game/units/TroopWarrior.h"
#include "game/units/UnitManager.h"

HELLAS_REGISTER_COMPONENT(TeamManager, engine::Component)

void TeamManager::Reflect(engine::TypeBuilder<TeamManager>& t) {
    t.Field("TeamIndex", &TeamManager::TeamIndex).Field("MainCastle", &TeamManager::sceneCastle);
}

void TeamManager::Awake() {
    // A castle already given through SetMainCastle wins over the one placed in the scene.
    if (Castle* c = sceneCastle.Get(); c && !mainCastle.Get()) mainCastle.Reset(c);
}

Castle* TeamManager::MainCastle() const { return mainCastle.Get(); }
void TeamManager::SetMainCastle(Castle* castle) { mainCastle.Reset(castle); }

void TeamManager::InitializeUnitsData(std::vector<UnitRoammingData> data) { unitsRoammingData = std::move(data); }

// Negative food or an empty name skips the spawning and keeps the castle already held; a failed
// spawn keeps it too. The grid is settled in either case.
void TeamManager::InitializeCastle(const std::string& castleName, float castleHitpoint, std::int32_t castleDefaultFood,
                                   std::span<const std::int32_t> talentLevels) {
    if (castleDefaultFood >= 0 && !castleName.empty()) {
        UnitManager* units = UnitManager::Instance();
        Castle* spawned = units ? units->SpawnCastle(castleName, TeamIndex, transform().position(),
                                                     transform().rotation(), castleHitpoint, castleDefaultFood,
                                                     talentLevels)
                                : nullptr;
        if (spawned) mainCastle.Reset(spawned);
        else Log::Error("TeamManager " + std::to_string(TeamIndex) + ": castle \"" + castleName + "\" could not be spawned");
    }

    Castle* castle = MainCastle();
    formationGrid.Reset(castle ? castle->FormationGrid() : nullptr);
    if (castle && !formationGrid.Get())
        // Without a grid no warrior would get a point; a grid at the anchor stands in.
        Log::Warning("TeamManager " + std::to_string(TeamIndex) + ": the castle has no formation grid");
    if (!formationGrid.Get()) {
        engine::GameObject* go = runtimeGrid.Get();
        if (!go) {
            go = engine::GameObject::Create("RuntimeFormationGrid");
            go->transform().SetPositionAndRotation(transform().position(), transform().rotation());
            go->AddComponent<RectangleFormationGrid>();
            runtimeGrid.Reset(go);
        }
        formationGrid.Reset(go->GetComponent<RectangleFormationGrid>());
    }
    // Either grid is present by now, so the pointer needs no check; the spacing replaces whatever
    // the grid had before.
    formationGrid.Get()->SetSpacing({1.5f, 1.25f});
}

void TeamManager::SetArmyState(ArmyState state, bool force) {
    // Repeating the current order does nothing unless forced; force hands it out again to troops
    // whose behaviour has drifted from it, such as patrolling warriors.
    if (state == CurrentArmyState && !force) return;
    // Stored before the walk, so a troop registered while it runs already reads the new order in
    // RegisterTroop.
    CurrentArmyState = state;
    orderScratch.assign(managedTroops.begin(), managedTroops.end());
    for (const auto& h : orderScratch) {
        Troop* t = h.Get();
        if (!t) continue;
        switch (state) {
        case ArmyState::Entrench: t->SetCurrentBehaviour(TroopBehaviours::Evade); break;
        case ArmyState::Defense: t->SetCurrentBehaviour(TroopBehaviours::Defense); break;
        case ArmyState::Attack:
            t->SetCurrentBehaviour(dynamic_cast<TroopWarrior*>(t) ? TroopBehaviours::Attack : TroopBehaviours::Defense);
            break;
        }
    }
    orderScratch.clear();
    // Only Defense recomputes the warriors' points here; under the other orders they stay as they
    // were until the next refresh.
    if (state == ArmyState::Defense) RefreshWarriorsDefPos();
}

engine::Vector3 TeamManager::PointBehindAnchor(float back) const {
    const engine::Transform& anchor = transform();
    const float r = engine::Random::value();
    // The random value maps 0 to -2.5, 0.5 to the middle and 1 to +2.5; 0.2 gives 5 * 0.2 - 2.5 =
    // -1.5, which is to the left.
    return anchor.position() - anchor.forward() * back + anchor.right() * (5.0f * r - 2.5f);
}

Troop* TeamManager::SpawnTroop(AllTroopName troopNameType, bool registerTroop) {
    std::string name = ToString(troopNameType);
    // The record's template name is also the key for the look-ups below. The cast is needed
    // because PrefabName() caches on first read; the records are held in a mutable vector, so
    // writing to them is allowed.
    if (const UnitRoammingData* record = TryGetUnitRoammingDataAlly(troopNameType))
        name = const_cast<UnitRoammingData*>(record)->PrefabName();
    Castle* castle = MainCastle();
    // Only a troop that joins the side comes out of the gate; an unregistered one, or a side
    // without a castle, uses the ground behind the anchor.
    const engine::Vector3 position =
        registerTroop && castle ? castle->PickARandomPosGate() : PointBehindAnchor(5.0f);
    const engine::Quaternion rotation = engine::Quaternion::LookRotation(transform().forward());

    UnitManager* units = UnitManager::Instance();
    if (!units) {
        Log::Error("TeamManager " + std::to_string(TeamIndex) + ": no unit manager to spawn " + name);
        return nullptr;
    }
    const std::vector<std::int32_t>* talents = TryGetTalentLevels(name);
    Troop* troop = units->SpawnTroop(name, TeamIndex, position, rotation,
                                     talents ? std::span<const std::int32_t>(*talents) : std::span<const std::int32_t>(),
                                     static_cast<std::int32_t>(TryGetEquipedClothSet(name)), {}, 0.0f,
                                     TryGetApplySkinArtifact(name), false);
    if (!troop) return nullptr;
    // Set ahead of RegisterTroop, so whoever hears the BuildTroop event posted there finds the
    // priority in place.
    troop->SetPriorityUnit(TryGetPriorityUnit(name));
    if (registerTroop) RegisterTroop(troop);
    return troop;
}

engine::Vector3 TeamManager::GetSpawnPos() const {
    if (Castle* castle = MainCastle()) return castle->PickARandomPosGate();
    return PointBehindAnchor(4.5f);
}

void TeamManager::RegisterTroop(Troop* troop) {
    if (!troop) return;
    // A second entry would count the strength twice and add the hooks twice, while UnregisterTroop
    // erases just one entry.
    if (std::any_of(managedTroops.begin(), managedTroops.end(), [troop](const auto& h) { return h == troop; })) {
        Log::Info("Warning: Troop " + troop->gameObject()->name() + " is registered.");
        return;
    }
    if (Castle* castle = MainCastle()) castle->RegisterTroop(troop);
    managedTroops.emplace_back(troop);
    EventDispatcherExtension::PostEvent(troop, EventID::BuildTroop);
    allTroopsStrength += static_cast<float>(troop->EstimatedStrength());

    // Attack is 2, so next is 3: a warrior attacks, while the min below holds other troops at
    // Defense. The numbering of TroopBehaviours must stay in step with the switch in SetArmyState.
    const auto next = static_cast<TroopBehaviours>(static_cast<std::int32_t>(CurrentArmyState) + 1);
    if (auto* warrior = dynamic_cast<TroopWarrior*>(troop)) {
        managedWarriors.emplace_back(warrior);
        troop->SetCurrentBehaviour(next);
    } else {
        troop->SetCurrentBehaviour(std::min(next, TroopBehaviours::Defense));
    }

    BindHooks();
    troop->CbOnHitPointZero.Add(hitPointZeroHook);
    troop->CbOnTakeDamage.Add(takeDamageHook);
    troop->CbOnLeaveField.Add(leaveFieldHook);
    // Comes last, since the new warrior must be in the list to get a point.
    RefreshWarriorsDefPos();
}

void TeamManager::UnregisterTroop(Troop* troop) {
    if (!troop) return;
    auto it = std::find_if(managedTroops.begin(), managedTroops.end(), [troop](const auto& h) { return h == troop; });
    // A troop that dies and later leaves the field reaches this twice; the second call stops here,
    // so its strength is subtracted once.
    if (it == managedTroops.end()) return;
    managedTroops.erase(it);
    allTroopsStrength -= static_cast<float>(troop->EstimatedStrength());
    auto w = std::find_if(managedWarriors.begin(), managedWarriors.end(),
                          [troop](const auto& h) { return h.Get() == troop; });
    if (w != managedWarriors.end()) managedWarriors.erase(w);
    // Its hits no longer count for the side, and a later life starts with no hooks of ours.
    BindHooks();
    // These are the same handler objects that RegisterTroop added, shared by all the side's
    // troops.
    troop->CbOnHitPointZero.Remove(hitPointZeroHook);
    troop->CbOnTakeDamage.Remove(takeDamageHook);
    troop->CbOnLeaveField.Remove(leaveFieldHook);
}

void TeamManager::BindHooks() {
    // The three are bound together, so the first one stands for all.
    if (hitPointZeroHook) return;
    hitPointZeroHook = UnitCallback<Unit*>::Handler::Bind(this, &TeamManager::OnTroopHitPointZero);
    takeDamageHook = UnitCallback<Unit*, float>::Handler::Bind(this, &TeamManager::OnTroopTakeDamage);
    leaveFieldHook = UnitCallback<Unit*>::Handler::Bind(this, &TeamManager::OnTroopLeaveField);
}

// A unit that is no Troop casts to null, which UnregisterTroop ignores.
void TeamManager::OnTroopHitPointZero(Unit* unit) { UnregisterTroop(dynamic_cast<Troop*>(unit)); }
void TeamManager::OnTroopTakeDamage(Unit*, float damage) { allTroopsDamageTaken += damage; }
void TeamManager::OnTroopLeaveField(Unit* unit) { UnregisterTroop(dynamic_cast<Troop*>(unit)); }

void TeamManager::RefreshWarriorsDefPos() {
    IFormationGrid* grid = FormationGrid();
    if (!grid) return;
    // Read before the new layout is computed, so patrolling warriors are tested against the box of
    // the previous one. Those already inside it stop patrolling and take up defence.
    const FormationBox bounds = grid->FormationBounds();
    for (const auto& h : managedWarriors)
        if (TroopWarrior* w = h.Get(); w && w->CurrentBehaviour() == TroopBehaviours::Patrol && bounds.Contains(w->Position()))
            w->SetCurrentBehaviour(TroopBehaviours::Defense);
    grid->CalculateWarriorsDefPos(managedWarriors);
}

UnitRoammingData* TeamManager::FindRecord(const std::string& troopName) const {
    for (UnitRoammingData& r : unitsRoammingData)
        if (r.PrefabName() == troopName) return &r;
    return nullptr;
}

const std::vector<std::int32_t>* TeamManager::TryGetTalentLevels(const std::string& troopName) const {
    const UnitRoammingData* r = FindRecord(troopName);
    // Null means either no record or a record without levels. The pointer leads into the record,
    // so it is good only until InitializeUnitsData replaces the list.
    return r && r->talentLevels ? &*r->talentLevels : nullptr;
}

TroopClothSets TeamManager::TryGetEquipedClothSet(const std::string& troopName) const {
    const UnitRoammingData* r = FindRecord(troopName);
    return r ? r->EquipedCostumeType() : TroopClothSets::None;
}

const UnitRoammingData* TeamManager::TryGetUnitRoammingDataAlly(AllTroopName allTroopName) const {
    // Other sides get null even when they hold records, so SpawnTroop names their troops by the
    // enum's text.
    if (TeamIndex != ConfigConstants::TeamIndexAlly) return nullptr;
    const std::string kind = ToString(allTroopName);
    for (UnitRoammingData& r : unitsRoammingData)
        if (ToString(r.GetUnitType()) == kind) return &r;
    return nullptr;
}

bool TeamManager::TryGetApplySkinArtifact(const std::string& troopName) const {
    const UnitRoammingData* r = FindRecord(troopName);
    return r && r->ApplySkinArtifact;
}

PriorityUnitType TeamManager::TryGetPriorityUnit(const std::string& troopName) const {
    const UnitRoammingData* r = FindRecord(troopName);
    return r ? r->PriorityUnitType : PriorityUnitType::Default;
}
