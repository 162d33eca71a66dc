#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"

enum class ArmyState : std::int32_t;

// The battle HUD's army-order buttons (entrench, defend, attack) of one side.
class CommandButtonGroup : public engine::Component {
    HELLAS_COMPONENT(CommandButtonGroup)
public:
    static void Reflect(engine::TypeBuilder<CommandButtonGroup>& t);

    // In army-order number: entrench, defend, attack.
    std::vector<engine::Handle<engine::Button>> buttons;
    // The side whose order the buttons set; 0 for none.
    std::uint8_t teamIndex = 0;

    // Presses the attack button exactly as a player would, when the group has a side.
    void OnClickAttackBtn();
    // What a press of the button of that order does.
    void OnClickOrder(ArmyState state);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClickEntrenchBtn();
    void OnClickDefendBtn();
    void OnClickAttackOrderBtn();
    void Listen(bool on);
    bool listening_ = false;
};
