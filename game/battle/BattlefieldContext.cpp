// What the battle answers to its units and skills; the flow itself lives in the other
// Battlefield*.cpp files.
#include "game/battle/BattlefieldController.h"
#include "game/battle/CommandButtonGroup.h"
#include "game/battle/SlingCamera.h"

IBattleCamera* BattlefieldController::BattleCamera() const { return SlingCamera::Instance(); }

void BattlefieldController::OrderPlayerAttack() {
    BattlefieldUIController* hud = UiController();
    if (CommandButtonGroup* orders = hud ? hud->commandGroup.Get() : nullptr) orders->OnClickAttackBtn();
}
