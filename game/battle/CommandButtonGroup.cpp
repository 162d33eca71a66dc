/*
 * Turns presses of the order buttons into army orders for one team and shows the team's current
 * order in the buttons' pictures. Awake records the scene's pictures and adds the click listeners;
 * Start then waits for a team before the first refresh. Each press goes through OnClickOrder,
 * which orders the team and redraws the buttons. A button's index doubles as its order's number,
 * so the button and picture lists must keep the same order.
 */
#include "game/battle/CommandButtonGroup.h"

#include "engine/ui/Image.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/PopupPause.h"
#include "game/frame/Log.h"
#include "game/units/TeamManager.h"

HELLAS_REGISTER_COMPONENT(CommandButtonGroup, engine::Component)

void CommandButtonGroup::Reflect(engine::TypeBuilder<CommandButtonGroup>& t) {
    t.Field("pauseButton", &CommandButtonGroup::pauseButton)
        .Field("strategyButtons", &CommandButtonGroup::strategyButtons)
        .Field("buttonMaskOn", &CommandButtonGroup::buttonMaskOn)
        .Field("targetTeam", &CommandButtonGroup::targetTeam)
        .Field("popupPause", &CommandButtonGroup::popupPause)
        .Field("teamIndex", &CommandButtonGroup::teamIndex);
}

namespace {
// Prefers the button's target graphic when that is an Image, otherwise takes an Image on the
// button's own object; null if neither exists.
engine::Image* Picture(engine::Button* b) {
    if (!b) return nullptr;
    if (auto* g = dynamic_cast<engine::Image*>(b->targetGraphic.Get())) return g;
    return b->GetComponent<engine::Image>();
}
}  // namespace

void CommandButtonGroup::Awake() {
    // Must run before any refresh, which overwrites these sprites with the "on" pictures.
    buttonMaskOff.clear();
    for (const auto& b : strategyButtons) {
        engine::Image* picture = Picture(b.Get());
        // A button without a picture still gets an empty entry, so later indexes stay lined up
        // with strategyButtons.
        buttonMaskOff.push_back(picture ? picture->sprite : nullptr);
    }
    Listen(true);
}

void CommandButtonGroup::Start() { StartCoroutine(IERefreshWhenTeamSet()); }

engine::Routine CommandButtonGroup::IERefreshWhenTeamSet() {
    while (!TargetTeam()) co_await engine::NextFrame();
    RefreshButtons();
}

void CommandButtonGroup::OnDestroy() { Listen(false); }

void CommandButtonGroup::Listen(bool on) {
    // Makes repeated calls harmless: listeners are neither added twice nor removed when none were
    // added.
    if (on == listening_) return;
    using Click = engine::Delegate<void()>;
    auto bind = [on](engine::Button* b, const Click& handler) {
        if (!b) return;
        if (on) b->onClick.AddListener(handler);
        else b->onClick.RemoveListener(handler);
    };
    const Click handlers[] = {Click::Bind(this, &CommandButtonGroup::OnClickEntrenchBtn),
                              Click::Bind(this, &CommandButtonGroup::OnClickDefendBtn),
                              Click::Bind(this, &CommandButtonGroup::OnClickAttackOrderBtn)};
    // Stops at the shorter of the two lists: with two buttons only entrench and defend are wired,
    // and a fourth button would get no handler.
    for (std::size_t i = 0; i < strategyButtons.size() && i < 3; ++i) bind(strategyButtons[i].Get(), handlers[i]);
    bind(pauseButton.Get(), Click::Bind(this, &CommandButtonGroup::OnClickPause));
    listening_ = on;
}

TeamManager* CommandButtonGroup::TargetTeam() const {
    // An assigned team wins over the one looked up by teamIndex.
    if (TeamManager* team = targetTeam.Get()) return team;
    if (teamIndex == 0) return nullptr;
    BattlefieldController* battle = BattlefieldController::Instance();
    return battle ? battle->GetTeamManager(teamIndex) : nullptr;
}

ArmyState CommandButtonGroup::CurrentArmyState() const {
    TeamManager* team = TargetTeam();
    return team ? team->CurrentArmyState : ArmyState::Defense;
}

void CommandButtonGroup::RefreshButton(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= strategyButtons.size()) return;
    engine::Image* picture = Picture(strategyButtons[static_cast<std::size_t>(index)].Get());
    if (!picture) return;
    // The order's number is compared with the index. If the current order is number 2, button 2
    // takes buttonMaskOn[2] while buttons 0 and 1 take their buttonMaskOff entries.
    const auto& masks = static_cast<int>(CurrentArmyState()) == index ? buttonMaskOn : buttonMaskOff;
    const auto i = static_cast<std::size_t>(index);
    // A short list or an empty entry leaves the button's picture as it is.
    if (i < masks.size() && masks[i]) picture->sprite = masks[i];
}

void CommandButtonGroup::RefreshButtons() {
    for (std::size_t i = 0; i < strategyButtons.size(); ++i) RefreshButton(static_cast<int>(i));
}

void CommandButtonGroup::OnClickEntrenchBtn() { OnClickOrder(ArmyState::Entrench); }
void CommandButtonGroup::OnClickDefendBtn() { OnClickOrder(ArmyState::Defense); }
void CommandButtonGroup::OnClickAttackOrderBtn() { OnClickOrder(ArmyState::Attack); }

void CommandButtonGroup::OnClickOrder(ArmyState state) {
    TeamManager* team = TargetTeam();
    if (!team) return;
    team->SetArmyState(state, true);
    // Comes after the order, since the refresh reads the state back from the team.
    RefreshButtons();
}

void CommandButtonGroup::OnClickAttackBtn() { OnClickOrder(ArmyState::Attack); }
void CommandButtonGroup::OnClickDefenseBtn() { OnClickOrder(ArmyState::Defense); }

void CommandButtonGroup::OnClickPause() {
    if (PopupPause* popup = popupPause.Get()) popup->Open();
}
