/*
 * Builds a battle controller and its HUD by hand, and sorts the end events it hears. Open replaces
 * the previous battle, so at most one is held, and the controller pointer marks whether there is
 * one. The lists of heard results are not emptied by Open or Close, so they run on across battles.
 */
#include "harness/ResultPopupsBattle.h"

#include <any>

#include "game/battle/BattlefieldController.h"
#include "game/battle/BattlefieldUIController.h"
#include "game/battle/PopupDefeat.h"
#include "game/battle/PopupVictory.h"
#include "game/data/BaseData.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/frame/PathObjectConstants.h"

namespace hellas::test {

BattlefieldController* ResultPopupsBattle::Open(DifficultyType difficulty, int stage, float seconds) {
    Close();
    // The selection is static and is set before the controller is created, so it is already in
    // place for it.
    BattlefieldController::StageIndex = stage;
    BattlefieldController::DifficultyIndex = static_cast<int>(difficulty);
    hud = engine::GameObject::Create("BattleUI");
    auto* ui = hud->AddComponent<BattlefieldUIController>();
    engine::GameObject* v = engine::GameObject::Create("PopupVictory", hud);
    // Switched off before its popup component is added, so the component never sits on an active
    // object.
    v->SetActive(false);
    victory = v->AddComponent<PopupVictory>();
    engine::GameObject* d = engine::GameObject::Create("PopupDefeat", hud);
    d->SetActive(false);
    defeat = d->AddComponent<PopupDefeat>();
    ui->popupVictory.Reset(victory);
    ui->popupDefeat.Reset(defeat);
    controller = engine::GameObject::Create("BattlefieldController")->AddComponent<BattlefieldController>();
    controller->uiController.Reset(ui);
    controller->SetStageData(BaseData::Instance().GetDataFromResources<StageScenarioScriptableObject>(
        PathObjectConstants::GetCampaignStage(difficulty, stage), true));
    controller->SetTimeElapsed(seconds);
    return controller;
}

void ResultPopupsBattle::Listen(EventDispatcher& bus) {
    // The callback is bound to this object, which must therefore outlive the bus's use of it.
    bus.RegisterListener(EventID::CompleteGame, EventCallback::Bind(this, &ResultPopupsBattle::OnCompleteGame));
}

void ResultPopupsBattle::OnCompleteGame(engine::Component*, const EventParam& param) {
    // The pointer form of any_cast gives null for another type instead of throwing. A Hell end
    // carrying the int 3 thus goes to otherEnds and is not taken for a win.
    if (const bool* won = std::any_cast<bool>(&param)) completeGames.push_back(*won);
    else otherEnds.push_back(param);
}

void ResultPopupsBattle::Close() {
    // Makes a second Close, or the one in the first Open, do nothing.
    if (!controller) return;
    engine::GameObject::Destroy(controller->gameObject());
    engine::GameObject::Destroy(hud);
    controller = nullptr;
    hud = nullptr;
    victory = nullptr;
    defeat = nullptr;
}

}  // namespace hellas::test
