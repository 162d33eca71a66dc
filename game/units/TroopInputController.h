#pragma once
#include <functional>
#include <string>

#include "engine/core/InterfaceHandle.h"
#include "engine/core/PooledHandle.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/frame/UnloadableSingleton.h"
#include "game/units/IBattleCamera.h"

class DynamicUnit;
class Troop;
class Unit;
class VisualFXBehaviour;
namespace engine {
class Camera;
}

// Tap selection of one of the player's troops and its steering: a tap on the battlefield picks
// the troop under the pointer, the battle camera follows it, and from the next touch on its own
// behaviours wait until it is released.
class TroopInputController : public UnloadableSingleton<TroopInputController> {
    HELLAS_COMPONENT(TroopInputController)
public:
    static void Reflect(engine::TypeBuilder<TroopInputController>& t);
    static constexpr int RayCount = 8;
    static constexpr float EnemyHealthBarInterval = 0.25f;

    engine::InterfaceHandle<IBattleCamera> slingCamera;
    float mouseDistanceBreakThreshold = 30.0f;
    // In viewport units; the scene sets a small fraction of the screen.
    float mouseEnsureRadius = 10.0f;
    std::uint8_t targetTeamInBuild = 1;

    void TrackingMouseSelection();
    void SetSelectionUnit(DynamicUnit* unit);
    void ClearCurrentSelection();
    void TempControlSelection();
    void OnSelectedTroopDealDmg(Unit* victim, float damage);

    Troop* SelectedTroop() const { return selectedTroop.Get(); }
    void SetSelectedTroop(Troop* troop) { selectedTroop.Reset(troop); }
    DynamicUnit* SelectedUnit() const { return selectedUnit.Get(); }
    void SetSelectedUnit(DynamicUnit* unit) {
        selectedUnit.Reset(unit);
        hasSelection_ = unit != nullptr;
    }
    // The aura on the selected unit; none without a selection.
    VisualFXBehaviour* SelectionFx() const;
    const std::string& LastKiller() const { return lastKiller; }
    void SetLastKiller(const std::string& name) { lastKiller = name; }

    std::function<void(DynamicUnit*, bool)> CbOnSelectOrUnselect;
    std::function<void(const engine::Vector3&)> CbOnTappedGround;
    std::function<void(Unit*)> CbOnKillAnVictim;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    engine::PooledHandle<DynamicUnit> selectedUnit;
    engine::PooledHandle<Troop> selectedTroop;
    std::string lastKiller;
    engine::PooledHandle<Unit> targetAroundSelected;
    engine::PooledHandle<VisualFXBehaviour> selectionFxInstance;
    engine::Vector3 lastMousePosDown;
    engine::Handle<engine::Camera> mainCamera;
    bool isDragBreaked = false;
    float nextTimeUpdateEnemyHB = 0.0f;

private:
    // The selection's pieces that outlive the unit's pool life: dropped even when the unit went
    // back to its pool before it could be released.
    void DropLeftovers();
    void ChooseReleaseBehaviour(Troop* troop);
    bool hasSelection_ = false;
};
