#include "game/units/TroopInputController.h"

#include "game/units/Troop.h"

HELLAS_REGISTER_COMPONENT(TroopInputController, engine::Component)

void TroopInputController::Reflect(engine::TypeBuilder<TroopInputController>& t) { (void)t; }

void TroopInputController::SetSelectionUnit(DynamicUnit* unit) { selectedUnit.Reset(unit); }

void TroopInputController::ClearCurrentSelection() {
    selectedUnit.Reset();
    selectedTroop.Reset();
}
