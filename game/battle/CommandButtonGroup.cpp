#include "game/battle/CommandButtonGroup.h"

#include "game/battle/BattlefieldController.h"
#include "game/frame/Log.h"
#include "game/units/TeamManager.h"

HELLAS_REGISTER_COMPONENT(CommandButtonGroup, engine::Component)

void CommandButtonGroup::Reflect(engine::TypeBuilder<CommandButtonGroup>& t) {
    t.Field("buttons", &CommandButtonGroup::buttons).Field("teamIndex", &CommandButtonGroup::teamIndex);
}

void CommandButtonGroup::Awake() { Listen(true); }

void CommandButtonGroup::OnDestroy() { Listen(false); }

void CommandButtonGroup::Listen(bool on) {
    if (on == listening_) return;
    using Click = engine::Delegate<void()>;
    const Click handlers[] = {Click::Bind(this, &CommandButtonGroup::OnClickEntrenchBtn),
                              Click::Bind(this, &CommandButtonGroup::OnClickDefendBtn),
                              Click::Bind(this, &CommandButtonGroup::OnClickAttackOrderBtn)};
    for (std::size_t i = 0; i < buttons.size() && i < 3; ++i) {
        engine::Button* b = buttons[i].Get();
        if (!b) continue;
        if (on) b->onClick.AddListener(handlers[i]);
        else b->onClick.RemoveListener(handlers[i]);
    }
    listening_ = on;
}

void CommandButtonGroup::OnClickEntrenchBtn() { OnClickOrder(ArmyState::Entrench); }
void CommandButtonGroup::OnClickDefendBtn() { OnClickOrder(ArmyState::Defense); }
void CommandButtonGroup::OnClickAttackOrderBtn() { OnClickOrder(ArmyState::Attack); }

void CommandButtonGroup::OnClickOrder(ArmyState state) {
    if (teamIndex == 0) return;
    BattlefieldController* battle = BattlefieldController::Instance();
    TeamManager* team = battle ? battle->GetTeamManager(teamIndex) : nullptr;
    if (!team) {
        Log::Warning("CommandButtonGroup: no team manager for side " + std::to_string(teamIndex));
        return;
    }
    team->SetArmyState(state, false);
}

void CommandButtonGroup::OnClickAttackBtn() {
    if (teamIndex == 0 || buttons.size() < 3) return;
    if (engine::Button* attack = buttons[2].Get()) attack->Press();
}
