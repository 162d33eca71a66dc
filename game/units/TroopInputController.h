#pragma once
#include <functional>
#include <string>

#include "engine/core/PooledHandle.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/frame/UnloadableSingleton.h"

class DynamicUnit;
class SlingCamera;
class Troop;
class Unit;
class VisualFXBehaviour;

// Tap selection of one of the player's troops and its steering: a tap on the battlefield picks
// the troop under the pointer, the battle camera follows it, and from the next touch on its own
// behaviours wait until it is released.
class TroopInputController : public UnloadableSingleton<TroopInputController> {
    HELLAS_COMPONENT(TroopInputController)
public:
    static void Reflect(engine::TypeBuilder<TroopInputController>& t);

    void SetSelectionUnit(DynamicUnit* unit);
    void ClearCurrentSelection();

    Troop* SelectedTroop() const { return selectedTroop.Get(); }
    DynamicUnit* SelectedUnit() const { return selectedUnit.Get(); }
    const std::string& LastKiller() const { return lastKiller; }

    std::function<void(DynamicUnit*, bool)> CbOnSelectOrUnselect;
    std::function<void(const engine::Vector3&)> CbOnTappedGround;
    std::function<void(Unit*)> CbOnKillAnVictim;

protected:
    engine::PooledHandle<DynamicUnit> selectedUnit;
    engine::PooledHandle<Troop> selectedTroop;
    std::string lastKiller;
};
