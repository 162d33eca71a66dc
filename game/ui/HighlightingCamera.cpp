/*
 * Shows the player's units as a line-up and moves the camera between an overview and a close view
 * of one place. Start records the camera's resting pose and spawns the units from the save;
 * afterwards the highlight index alone tells LateUpdate where to glide. spawnedUnits runs parallel
 * to unitPositions and to the saved records, so one index serves all three and a gap is held by an
 * empty handle. Newly released units start out as stone and are freed by a coroutine, which then
 * removes them from the saved list.
 */
#include "game/ui/HighlightingCamera.h"

#include <algorithm>
#include <limits>

#include "engine/core/Time.h"
#include "game/abilities/SummonClubman.h"
#include "game/abilities/VisualFXManager.h"
#include "game/data/DataUtility.h"
#include "game/frame/Log.h"
#include "game/panels/PanelController.h"
#include "game/units/Castle.h"
#include "game/units/DynamicUnit.h"
#include "game/units/Troop.h"
#include "game/units/UnitManager.h"

namespace {
// The player's side.
constexpr std::uint8_t kTeam = 1;
// The stone wears off this long after the burst, so the burst hides the change of look.
constexpr float kStoneOverlap = 0.125f;
// Seconds between the burst and the moment the release is saved and the overlay lifted.
constexpr float kAfterBurst = 1.0f;
}  // namespace

HELLAS_REGISTER_COMPONENT(HighlightingCamera, engine::Component)

void HighlightingCamera::SetHighlightingUnitIndex(int value) {
    // With 7 places, 9 becomes 6 and -5 becomes -1. With no places both bounds are -1, so the
    // highlight stays cleared.
    value = std::clamp(value, -1, static_cast<int>(unitPositions.size()) - 1);
    // Choosing the highlighted place again does not call the callback a second time.
    if (value == hightlightIndex) return;
    hightlightIndex = value;
    // A place whose unit could not be spawned has nothing to tell.
    if (value < 0 || value >= static_cast<int>(spawnedUnits.size()) || !CbOnChangedHighlightUnit) return;
    if (DynamicUnit* unit = spawnedUnits[static_cast<std::size_t>(value)].Get()) CbOnChangedHighlightUnit(unit);
}

DynamicUnit* HighlightingCamera::HighlightingUnit() const {
    if (hightlightIndex < 0 || hightlightIndex >= static_cast<int>(spawnedUnits.size())) return nullptr;
    return spawnedUnits[hightlightIndex].Get();
}

void HighlightingCamera::SetHighlightingUnit(DynamicUnit* unit) {
    if (!unit) {
        hightlightIndex = -1;
        return;
    }
    // A unit outside the line-up has index -1, so asking for it clears the highlight.
    SetHighlightingUnitIndex(IndexOfUnit(unit));
}

void HighlightingCamera::Next() {
    const int count = static_cast<int>(unitPositions.size());
    if (count == 0) return;
    // Wraps from the last place to the first; from -1, with nothing highlighted, it goes to place
    // 0.
    SetHighlightingUnitIndex(hightlightIndex >= count - 1 ? 0 : hightlightIndex + 1);
}

void HighlightingCamera::Prev() {
    const int count = static_cast<int>(unitPositions.size());
    if (count == 0) return;
    // Wraps from the first place to the last, and -1 also leads to the last.
    SetHighlightingUnitIndex(hightlightIndex <= 0 ? count - 1 : hightlightIndex - 1);
}

int HighlightingCamera::IndexOfUnit(const DynamicUnit* unit) const {
    // Without this check a null unit would match the first empty slot of the line-up.
    if (!unit) return -1;
    for (std::size_t i = 0; i < spawnedUnits.size(); ++i)
        if (spawnedUnits[i].Get() == unit) return static_cast<int>(i);
    return -1;
}

engine::GameObject* HighlightingCamera::GetParentOfPos(int index) const {
    if (index < 0 || index >= static_cast<int>(unitPositions.size())) return nullptr;
    engine::GameObject* place = unitPositions[index].Get();
    return place ? place->parent() : nullptr;
}

// Expects the save to hold a unit list and the index to lie within both that list and
// unitPositions; the callers see to this, and here only empty entries are caught.
Troop* HighlightingCamera::SpawnAtPlace(int index, const std::string& prefabName) {
    UnitManager* units = UnitManager::Instance();
    engine::GameObject* place = unitPositions[static_cast<std::size_t>(index)].Get();
    const auto& records = *DataUtility::RoammingData().units;
    UnitRoammingData* record = records[static_cast<std::size_t>(index)].get();
    if (!units || !place || !record) return nullptr;
    Troop* troop = units->SpawnTroop(prefabName, kTeam, place->transform().position(), place->transform().rotation(),
                                     {}, record->EquipedCostume(), nullptr, 0.0f, true, false);
    if (!troop) return nullptr;
    // It stands where it is put and keeps the place's facing: the line-up is drawn in profile.
    troop->MoveDestination = troop->LastDestinationReached = troop->Position();
    troop->LookDirection = place->transform().forward();
    // A locked unit is turned to stone with no end, so it stays that way for as long as it stands
    // here.
    if (!record->isUnlocked) troop->TakeStatus(nullptr, TroopStatus::Stoned, std::numeric_limits<float>::infinity());
    return troop;
}

void HighlightingCamera::SpawnLineUp() {
    spawnedUnits.clear();
    UnitManager* units = UnitManager::Instance();
    PlayerRoammingData& record = DataUtility::RoammingData();
    if (!units || !record.units) return;
    const auto& records = *record.units;
    // An older or foreign save may list more kinds than the scene has places.
    if (records.size() > unitPositions.size())
        Log::Warning("[Showcase] the record lists " + std::to_string(records.size()) + " units but the line-up has " +
                     std::to_string(unitPositions.size()) + " places; the rest are not shown");
    // With 9 records and 7 places, 7 are handled and the last 2 left out.
    const std::size_t count = std::min(records.size(), unitPositions.size());
    spawnedUnits.reserve(count);
    std::vector<std::pair<engine::PooledHandle<Troop>, int>> releases;
    for (std::size_t i = 0; i < count; ++i) {
        UnitRoammingData* unit = records[i].get();
        engine::GameObject* place = unitPositions[i].Get();
        if (!unit || !place) {
            // The empty handle keeps later units at their own index; skipping it would shift them
            // against places and records.
            spawnedUnits.emplace_back();
            continue;
        }
        // Place 0 is spawned by its own call, which takes the whole list of records. An empty
        // record is passed as a default one, so positions in the copy match the save.
        if (i == 0) {
            std::vector<UnitRoammingData> all;
            all.reserve(records.size());
            for (const auto& r : records) all.push_back(r ? *r : UnitRoammingData{});
            spawnedUnits.emplace_back(units->SpawnOstrelHorse(kTeam, place->transform().position(),
                                                              place->transform().rotation(), all, 0, nullptr));
            continue;
        }
        Troop* troop = SpawnAtPlace(static_cast<int>(i), unit->PrefabName());
        spawnedUnits.emplace_back(troop);
        // A release is played for a troop that was spawned, is unlocked, and is still listed as
        // released.
        if (!troop || !unit->isUnlocked || !record.lastUnitsReleased) continue;
        const auto& released = *record.lastUnitsReleased;
        if (std::find(released.begin(), released.end(), static_cast<std::int32_t>(i)) != released.end())
            releases.emplace_back(troop, static_cast<int>(i));
    }
    if (releases.empty()) return;
    // Start has just switched this effect off; it is allowed again when there is a release to
    // show.
    if (PanelController* panels = PanelController::Instance()) panels->SetCanShowEffectUnlockTroop(true);
    for (auto& [troop, index] : releases) StartCoroutine(IEDelayRelease(troop, index, ReleaseDelay));
}

// Swaps a troop for the prefab of another cloth set and returns the one now in place. Callers
// should go on with the result: it is the old troop when nothing had to change, and null when the
// new one could not be spawned.
Troop* HighlightingCamera::RefreshSpawnUnit(Troop* troop, std::int32_t clothSet) {
    if (!troop) return nullptr;
    const int k = IndexOfUnit(troop);
    if (k < 0) return troop;
    PlayerRoammingData& record = DataUtility::RoammingData();
    if (!record.units || k >= static_cast<int>(record.units->size()) || !(*record.units)[static_cast<std::size_t>(k)])
        return troop;
    const UnitRoammingData& unit = *(*record.units)[static_cast<std::size_t>(k)];
    const std::string name = unit.GetPrefabName(static_cast<TroopClothSets>(clothSet));
    if (name == troop->Name()) return troop;
    // The summoning ability is told to disable all before its troop is switched off and dropped
    // from the line-up.
    if (troop->GetUnitType() == UnitType::Priest)
        for (Ability* ability : troop->Abilities())
            if (auto* summon = dynamic_cast<SummonClubman*>(ability)) summon->DisableAll();
    troop->SetActive(false);
    Troop* fresh = SpawnAtPlace(k, name);
    // The slot is overwritten even when the spawn failed, so it does not keep pointing at the
    // troop just switched off.
    spawnedUnits[static_cast<std::size_t>(k)].Reset(fresh);
    if (fresh) fresh->SetCooldownAbilitiesReady();
    return fresh;
}

// Holds the overlay on for the delay plus kAfterBurst. The troop is looked up again through its
// handle after the wait, since a pointer taken before it may no longer be good.
engine::Routine HighlightingCamera::IEDelayRelease(engine::PooledHandle<Troop> troop, int index, float delay) {
    if (engine::GameObject* overlay = invisibleOverlay.Get()) overlay->SetActive(true);
    Troop* t = troop.Get();
    Log::Info("Delayed release " + (t ? t->Name() : std::string()));
    // The finite stone outlasts the burst: with a delay of 1 second it ends at 1.125.
    if (t) t->TakeStatus(nullptr, TroopStatus::Stoned, delay + kStoneOverlap);
    co_await engine::WaitForSeconds(delay);
    // The burst marks the place even when the troop was taken away meanwhile.
    engine::Vector3 at;
    if (Troop* now = troop.Get()) at = now->Position();
    else if (engine::GameObject* place = unitPositions[static_cast<std::size_t>(index)].Get())
        at = place->transform().position();
    if (VisualFXManager* fx = VisualFXManager::Instance())
        fx->SpawnVisualFX(ReleaseEffect, nullptr, at, engine::Quaternion::identity);
    co_await engine::WaitForSeconds(kAfterBurst);
    PlayerRoammingData& record = DataUtility::RoammingData();
    if (record.lastUnitsReleased) {
        auto& released = *record.lastUnitsReleased;
        auto it = std::find(released.begin(), released.end(), static_cast<std::int32_t>(index));
        // The index is erased after the burst has played and is saved right below, so a scene left
        // earlier still has the release listed.
        if (it != released.end()) released.erase(it);
    }
    DataUtility::RequestSaveRoamingData(true);
    if (engine::GameObject* overlay = invisibleOverlay.Get()) overlay->SetActive(false);
}

void HighlightingCamera::Start() {
    engine::Transform& tr = transform();
    // The tilt comes before the pose is recorded, so the resting view includes it and LateUpdate
    // does not glide it away.
    tr.Rotate({-5.0f, 0.0f, 0.0f});
    camera.Reset(GetComponent<engine::Camera>());
    defaultPos = tr.position();
    defaultRot = tr.rotation();
    if (engine::Camera* cam = camera.Get()) defaultFOV = cam->fieldOfView;
    // Must come before SpawnLineUp, which switches the effect back on when there are releases.
    if (PanelController* panels = PanelController::Instance()) panels->SetCanShowEffectUnlockTroop(false);
    SpawnLineUp();
}

void HighlightingCamera::LateUpdate() {
    engine::Vector3 targetPos = defaultPos;
    engine::Quaternion targetRot = defaultRot;
    float targetFov = defaultFOV;
    if (hightlightIndex >= 0 && hightlightIndex < static_cast<int>(unitPositions.size())) {
        engine::GameObject* place = unitPositions[static_cast<std::size_t>(hightlightIndex)].Get();
        // The first child of a place marks the close camera pose. Without one the targets stay at
        // the resting view.
        engine::GameObject* anchor = place && !place->children().empty() ? place->children().front().get() : nullptr;
        if (anchor) {
            targetPos = anchor->transform().position();
            targetRot = anchor->transform().rotation();
            targetFov = CloseFieldOfView;
        }
    }
    // A share of the remaining way is covered per frame, so the move slows as it arrives: a
    // smoothSpeed of 6 at 60 frames a second closes a tenth of the gap each time.
    const float t = engine::Time::deltaTime() * smoothSpeed;
    engine::Transform& tr = transform();
    tr.SetPositionAndRotation(engine::Vector3::Lerp(tr.position(), targetPos, t),
                              engine::Quaternion::Lerp(tr.rotation(), targetRot, t));
    if (engine::Camera* cam = camera.Get()) cam->fieldOfView = engine::Mathf::Lerp(cam->fieldOfView, targetFov, t);
}

// Drops the callback together with whatever it holds, so it is not called past this point.
void HighlightingCamera::OnDestroy() { CbOnChangedHighlightUnit = nullptr; }
