/*
 * Turns taps into the selection of one unit, keeps that unit under the player's control and gives
 * it back to its own behaviours on release. Update reads the touch first, then checks that the
 * held unit is still usable, then applies keys and health bars. The hasSelection_ flag is kept
 * apart from the handles, so a unit that vanished can still be noticed and cleaned up after.
 * Selecting hooks the troop's damage callback, which reports kills until the hook is taken off.
 */
#include "game/units/TroopInputController.h"

#include <array>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/Log.h"
#include "game/units/Castle.h"
#include "game/units/IBattleContext.h"
#include "game/units/IEffectPool.h"
#include "game/units/IHudPool.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/TroopHunter.h"
#include "game/units/TroopWarrior.h"
#include "game/units/UnitSearches.h"
#include "game/units/VisualFXBehaviour.h"

HELLAS_REGISTER_COMPONENT(TroopInputController, engine::Component)

void TroopInputController::Reflect(engine::TypeBuilder<TroopInputController>& t) {
    t.Field("slingCamera", &TroopInputController::slingCamera)
        .Field("mouseDistanceBreakThreshold", &TroopInputController::mouseDistanceBreakThreshold)
        .Field("mouseEnsureRadius", &TroopInputController::mouseEnsureRadius)
        .Field("targetTeamInBuild", &TroopInputController::targetTeamInBuild);
}

namespace {
using DamageHook = UnitCallback<Unit*, float>::Handler;

const char* BehaviourName(TroopBehaviours b) {
    switch (b) {
    case TroopBehaviours::Passive: return "Passive";
    case TroopBehaviours::Evade: return "Evade";
    case TroopBehaviours::Defense: return "Defense";
    case TroopBehaviours::Attack: return "Attack";
    case TroopBehaviours::Patrol: return "Patrol";
    }
    // Reached only by a value outside the five names, which a cast from an integer could produce.
    return "?";
}
}  // namespace

VisualFXBehaviour* TroopInputController::SelectionFx() const { return selectionFxInstance.Get(); }

void TroopInputController::Start() { mainCamera.Reset(engine::Camera::main()); }

void TroopInputController::OnDestroy() {
    // The hook is bound to this controller, so it must come off before the controller goes, or the
    // troop would call into a destroyed object.
    if (Troop* troop = selectedTroop.Get())
        troop->CbOnDealedDamage.Remove(DamageHook::Bind(this, &TroopInputController::OnSelectedTroopDealDmg));
}

void TroopInputController::Update() {
    // Runs before the selection test, so a unit tapped in this frame is served in the same frame.
    TrackingMouseSelection();
    if (!hasSelection_) return;
    DynamicUnit* unit = selectedUnit.Get();
    // Covers both a handle that has gone empty and a unit that can no longer be attacked.
    if (!unit || !unit->IsThisValidForAttack()) {
        ClearCurrentSelection();
        return;
    }
    TempControlSelection();
    IHudPool* hud = IHudPool::Current();
    if (hud) hud->PoolHealthBar(unit);
    const float now = static_cast<float>(engine::Time::time());
    // The selected unit's bar is requested on each update, the bar of the nearest enemy in attack
    // range only once per interval.
    if (now >= nextTimeUpdateEnemyHB) {
        nextTimeUpdateEnemyHB = now + EnemyHealthBarInterval;
        if (DynamicUnit* foe = unit->NearestEnemyInAtkRange(); foe && hud) hud->PoolHealthBar(foe);
    }
}

void TroopInputController::TrackingMouseSelection() {
    if (engine::Input::touchCount() <= 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    const engine::Vector3 pointer{touch.position.x, touch.position.y, 0.0f};
    switch (touch.phase) {
    case engine::TouchPhase::Began:
        isDragBreaked = false;
        lastMousePosDown = pointer;
        // The controlled flag is raised by a press while a unit is held, not in SetSelectionUnit;
        // ClearCurrentSelection lowers it.
        if (DynamicUnit* unit = selectedUnit.Get()) unit->IsSelectedByController = true;
        return;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
        // Once broken, the tap stays broken until the next press, even if the finger returns to
        // where it began.
        if (!isDragBreaked && engine::Vector3::Distance(lastMousePosDown, pointer) >= mouseDistanceBreakThreshold)
            isDragBreaked = true;
        return;
    case engine::TouchPhase::Canceled: return;
    case engine::TouchPhase::Ended: break;
    }
    // The travel of the last frame counts too: a release 30 px away from the press is a drag.
    if (isDragBreaked || engine::Vector3::Distance(lastMousePosDown, pointer) >= mouseDistanceBreakThreshold) return;
    if (IBattleCamera* cam = slingCamera.Get())
        if (!cam->PointerOnOverlay()) return;
    engine::Camera* camera = mainCamera.Get();
    if (!camera) camera = engine::Camera::main();

    // The old selection goes before the rays are cast, so a tap that hits no troop also deselects.
    ClearCurrentSelection();
    if (!camera) return;

    const float w = static_cast<float>(camera->pixelWidth());
    const float h = static_cast<float>(camera->pixelHeight());
    // The pointer is divided by both sizes below, so a camera without an area ends the tap here.
    if (w <= 0.0f || h <= 0.0f) return;
    std::array<Troop*, RayCount> troops{};
    std::array<engine::Vector3, RayCount> grounds{};
    int troopCount = 0;
    int groundCount = 0;
    for (int i = 0; i < RayCount; ++i) {
        const float a = static_cast<float>(i) * 45.0f * engine::Mathf::Deg2Rad;
        // The rays form a ring around the pointer in steps of 45 degrees. At angle 0, a pointer at
        // 540 on a width of 1080 with a radius of 0.02 gives x 0.52. The radius is a share of each
        // screen side, so in pixels the ring is wider along the longer side.
        const engine::Vector3 viewport{pointer.x / w + mouseEnsureRadius * std::cos(a),
                                       pointer.y / h + mouseEnsureRadius * std::sin(a), 0.0f};
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(camera->ViewportPointToRay(viewport), hit)) continue;
        engine::GameObject* go = hit.gameObject();
        if (!go) continue;
        Troop* troop = go->GetComponent<Troop>();
        // A hit counts as a troop only if it can be attacked and belongs to the chosen team. Each
        // ray adds at most one entry to each array, so the counts cannot pass RayCount.
        if (troop && troop->IsThisValidForAttack() && troop->TeamIndex() == targetTeamInBuild)
            troops[static_cast<std::size_t>(troopCount++)] = troop;
        if (hit.isStatic()) grounds[static_cast<std::size_t>(groundCount++)] = hit.point;
    }
    // A troop hit by even one ray beats the ground, and among several the lowest ray index wins,
    // not the nearest troop.
    if (troopCount > 0) SetSelectionUnit(troops[0]);
    else if (groundCount > 0 && CbOnTappedGround) CbOnTappedGround(grounds[0]);
}

void TroopInputController::SetSelectionUnit(DynamicUnit* unit) {
    if (!unit) return;
    const bool same = hasSelection_ && selectedUnit.Get() == unit;
    // A different troop held before would keep its suspended behaviours, aura and hook for good.
    if (hasSelection_ && !same) ClearCurrentSelection();

    selectedUnit.Reset(unit);
    hasSelection_ = true;
    if (auto* troop = dynamic_cast<Troop*>(unit)) {
        selectedTroop.Reset(troop);
        if (IBattleCamera* cam = slingCamera.Get()) cam->SetFocusingTroop(troop);
        // Makes the troop's own spot its destination, so it does not walk on towards an earlier
        // goal.
        troop->MoveDestination = troop->Position();
        // Taken off first, so selecting the same troop again never reports its kills twice.
        const DamageHook hook = DamageHook::Bind(this, &TroopInputController::OnSelectedTroopDealDmg);
        troop->CbOnDealedDamage.Remove(hook);
        troop->CbOnDealedDamage.Add(hook);
    }
    // The aura is spawned again only for another unit or when the old effect is gone, so selecting
    // the same unit twice does not stack effects.
    if (!same || !selectionFxInstance.Get()) {
        if (IEffectPool* fx = IEffectPool::Current())
            selectionFxInstance.Reset(fx->SpawnVisualFX("SelectionBuffAura", unit->gameObject(), unit->Position(),
                                                        engine::Quaternion::identity));
    }
    Log::Info("InputController picked unit " + unit->gameObject()->name() +
              " Strength : " + std::to_string(unit->EstimatedStrength()) + " DealedDmg / TakenDmg: " +
              std::to_string(unit->AllDamageDealed) + " / " + std::to_string(unit->AllDamageTaken));
}

// Works on the controller's own state alone, because the unit can no longer be reached through its
// handle.
void TroopInputController::DropLeftovers() {
    if (VisualFXBehaviour* aura = selectionFxInstance.Get()) aura->Stop();
    selectionFxInstance.Reset();
    if (IBattleCamera* cam = slingCamera.Get()) cam->SetFocusingTroop(nullptr);
    selectedUnit.Reset();
    selectedTroop.Reset();
    hasSelection_ = false;
}

void TroopInputController::ClearCurrentSelection() {
    if (!hasSelection_) return;
    DynamicUnit* unit = selectedUnit.Get();
    if (!unit) {
        // Gone back to its pool: its own state was reset there, only ours is left.
        DropLeftovers();
        return;
    }
    if (VisualFXBehaviour* aura = selectionFxInstance.Get()) aura->Stop();
    selectionFxInstance.Reset();
    // Listeners are told while the handles still point to the unit. hasSelection_ is also still
    // true, so a listener that called ClearCurrentSelection would enter it again.
    if (CbOnSelectOrUnselect) CbOnSelectOrUnselect(unit, false);
    // Clears the direction set from the keys, which would otherwise outlive the player's control.
    unit->MoveDirection = engine::Vector3::zero;
    unit->IsSelectedByController = false;
    selectedUnit.Reset();
    hasSelection_ = false;
    Troop* troop = selectedTroop.Get();
    if (!troop) {
        if (IBattleCamera* cam = slingCamera.Get()) cam->SetFocusingTroop(nullptr);
        return;
    }
    // The behaviour must be chosen before the log line below, which reports the result.
    ChooseReleaseBehaviour(troop);
    troop->CbOnDealedDamage.Remove(DamageHook::Bind(this, &TroopInputController::OnSelectedTroopDealDmg));
    if (IBattleCamera* cam = slingCamera.Get()) cam->SetFocusingTroop(nullptr);
    Log::Info("InputController dropped " + troop->Name() + " behaviour " + BehaviourName(troop->CurrentBehaviour()));
    selectedTroop.Reset();
}

void TroopInputController::ChooseReleaseBehaviour(Troop* troop) {
    IBattleContext* battle = IBattleContext::Current();
    TeamManager* player = battle ? battle->GetTeamManager(IBattleContext::PLAYER_TEAM) : nullptr;
    // Without a battle or a player manager the order counts as Defense, which sends a warrior with
    // a castle to Patrol.
    const ArmyState playerOrder = player ? player->CurrentArmyState : ArmyState::Defense;

    auto* hunter = dynamic_cast<TroopHunter*>(troop);
    auto* warrior = dynamic_cast<TroopWarrior*>(troop);
    // A load or a deer in sight selects Defense, the behaviour that runs the harvest loop. A
    // hunter with neither ends in the last branch and patrols.
    if (hunter && (hunter->HoldingFoods > 0.0f ||
                   UnitSearches::FindDeadDeer(hunter, hunter->RuntimeBattleStats().sightRange))) {
        troop->SetCurrentBehaviour(TroopBehaviours::Defense);
    } else if (Castle* castle = warrior ? warrior->MainCastle() : nullptr) {
        const bool holding = playerOrder == ArmyState::Defense || playerOrder == ArmyState::Entrench;
        if (warrior->TeamIndex() == 1 && warrior->IsThisValidForAttack() && holding) warrior->RemoveTarget();
        if (playerOrder == ArmyState::Defense) {
            warrior->SetCurrentBehaviour(TroopBehaviours::Patrol);
            IFormationGrid* grid = castle->FormationGrid();
            // Positions are refreshed only when the warrior is let go inside its castle's
            // formation bounds; elsewhere the arrangement stays as it is.
            if (player && grid && grid->FormationBounds().Contains(warrior->Position())) player->RefreshWarriorsDefPos();
        } else {
            TeamManager* own = battle ? battle->GetTeamManager(warrior->TeamIndex()) : nullptr;
            const ArmyState order = own ? own->CurrentArmyState : playerOrder;
            // Relies on the numeric order of both enums: an army state of value 1 becomes the
            // behaviour of value 2. Inserting or reordering values in either one changes the
            // outcome. The order of the warrior's own side is used, with the player's as fallback.
            warrior->SetCurrentBehaviour(static_cast<TroopBehaviours>(static_cast<std::int32_t>(order) + 1));
        }
    } else {
        if (warrior && warrior->TeamIndex() == 1 && warrior->IsThisValidForAttack() &&
            (playerOrder == ArmyState::Defense || playerOrder == ArmyState::Entrench))
            warrior->RemoveTarget();
        troop->SetCurrentBehaviour(TroopBehaviours::Patrol);
    }
    // Stands last because it overrides whatever the branches above chose.
    if (warrior && warrior->ClothSet() && warrior->ClothSet()->IsEnameled())
        warrior->SetCurrentBehaviour(TroopBehaviours::Attack);
}

void TroopInputController::TempControlSelection() {
    DynamicUnit* unit = selectedUnit.Get();
    if (!unit) return;
    // Keys steer only when no sling camera is set. Clamping keeps diagonals from being faster:
    // input (1, 0, 1) has length 1.41 and is cut to 1 before the speed is applied.
    if (!slingCamera.Get()) {
        const engine::Vector3 keys{engine::Input::GetAxis("Horizontal"), 0.0f, engine::Input::GetAxis("Vertical")};
        unit->MoveDirection = engine::Vector3::ClampMagnitude(keys, 1.0f) * unit->MovementSpeed();
    }
    Troop* troop = selectedTroop.Get();
    if (!troop) return;
    // The chain allows one action per update, and with several keys held the earlier test wins, so
    // attacking comes before the spells.
    if (engine::Input::GetKey(engine::KeyCode::Q)) troop->Attack();
    else if (engine::Input::GetKey(engine::KeyCode::E)) troop->CastSpell(0);
    else if (engine::Input::GetKey(engine::KeyCode::R)) troop->CastSpell(1);
    else if (engine::Input::GetKey(engine::KeyCode::T)) troop->CastSpell(2);
}

void TroopInputController::OnSelectedTroopDealDmg(Unit* victim, float) {
    // Only the hit that takes the victim down counts; later hits on the fallen add nothing.
    if (!victim || !victim->LastHitWasFatal()) return;
    Troop* troop = selectedTroop.Get();
    if (!troop) return;
    Log::Info(troop->Name() + " <color=#ff0000>killed</color> " + victim->gameObject()->name());
    // This callback runs before lastKiller is set and the event is posted after it, so event
    // listeners read the new name while the callback still sees the one before.
    if (CbOnKillAnVictim) CbOnKillAnVictim(victim);
    lastKiller = troop->Name();
    EventDispatcherExtension::PostEvent(victim, EventID::TroopSelectedKill, troop);
}
