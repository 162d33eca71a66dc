/*
 * Decides once, at start, whether its object stays active; without a GameSetup it is hidden.
 */
#include "game/devtools/BuildSetup.h"

#include "game/frame/GameSetup.h"

HELLAS_REGISTER_COMPONENT(BuildSetup, engine::Component)

void BuildSetup::Start() {
    const GameSetup* setup = GameSetup::Instance();
    canShowUI = setup && setup->ShowLog();
    gameObject()->SetActive(canShowUI);
}
