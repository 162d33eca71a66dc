#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"

enum class ArmyState : std::int32_t;
class TeamManager;
class PopupPause;

// The battle HUD's army-order buttons (entrench, defend, attack) of the player's side, the
// current one shown by its picture, and the pause button.
class CommandButtonGroup : public engine::Component {
    HELLAS_COMPONENT(CommandButtonGroup)
public:
    static void Reflect(engine::TypeBuilder<CommandButtonGroup>& t);

    engine::Handle<engine::Button> pauseButton;
    // In army-order number: entrench, defend, attack.
    std::vector<engine::Handle<engine::Button>> strategyButtons;
    // The picture of the current order's button, and of the others (taken from the scene).
    std::vector<std::shared_ptr<engine::Sprite>> buttonMaskOn;
    std::vector<std::shared_ptr<engine::Sprite>> buttonMaskOff;
    engine::Handle<TeamManager> targetTeam;
    engine::Handle<PopupPause> popupPause;
    // Until the battle sets `targetTeam`, the battle's team manager of this side stands in; 0 for
    // none.
    std::uint8_t teamIndex = 0;

    TeamManager* TargetTeam() const;
    // Defense while there is no team.
    ArmyState CurrentArmyState() const;
    void RefreshButton(int index);
    void RefreshButtons();
    // As a press of the attack or the defend button; nothing without a team.
    void OnClickAttackBtn();
    void OnClickDefenseBtn();
    // What a press of the button of that order does: the order is given again to every troop
    // even when it is the current one.
    void OnClickOrder(ArmyState state);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnClickEntrenchBtn();
    void OnClickDefendBtn();
    void OnClickAttackOrderBtn();
    void OnClickPause();
    engine::Routine IERefreshWhenTeamSet();
    void Listen(bool on);
    bool listening_ = false;
};
