#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

// The battle HUD's army-order buttons (entrench, defend, attack) of one side.
class CommandButtonGroup : public engine::Component {
    HELLAS_COMPONENT(CommandButtonGroup)
public:
    static void Reflect(engine::TypeBuilder<CommandButtonGroup>& t);

    // Presses the attack button exactly as a player would, when the group has a side.
    void OnClickAttackBtn();
};
