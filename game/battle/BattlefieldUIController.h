#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/battle/CommandButtonGroup.h"

// The battle HUD's controller.
class BattlefieldUIController : public engine::Component {
    HELLAS_COMPONENT(BattlefieldUIController)
public:
    static void Reflect(engine::TypeBuilder<BattlefieldUIController>& t) {
        t.Field("commandGroup", &BattlefieldUIController::commandGroup);
    }

    engine::Handle<CommandButtonGroup> commandGroup;
};
