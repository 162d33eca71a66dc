/*
 * Runs the endless mode in the real battle scene on a night table built by the test. Nights makes
 * the table; OpenHell puts it in the configuration cache, sets the static mode choice, loads the
 * scene and keeps the controller in `battle`. PassIntro and KillNight then step the world through
 * a night, and CompleteGame events gather in `completeGames` on the way. KillNight uses `battle`
 * without a null check, so OpenHell must have succeeded first.
 */
#include "harness/HellBattleFixture.h"

#include <algorithm>
#include <typeinfo>

#include "engine/input/Input.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/PopupStageIntro.h"
#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/defs/GameModeType.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"

namespace hellas::test {

void HellBattleFixture::SetUp() {
    BattleSceneFixture::SetUp();
    DataUtility::Unload();
    BattlefieldController::needSaveWhenPause = false;
}

void HellBattleFixture::TearDown() {
    // Process-wide: a chest found here must not ask later tests' pauses for a save.
    BattlefieldController::needSaveWhenPause = false;
    BattleSceneFixture::TearDown();
}

HellModeScriptableObject HellBattleFixture::Nights(int nights, std::vector<AllTroopName> troops, int perWave,
                                                   float treasureRate) {
    HellModeScriptableObject setting;
    setting.playerTroops = {AllTroopName::SwordMan};
    setting.playertFoods = 500;
    setting.treasureRate = treasureRate;
    for (int n = 0; n < nights; ++n) {
        WaveScenario wave;
        wave.delayedSpawnTime = 0.1f;
        wave.delayedPushTime = 0.1f;
        // The index stops at the last kind: with two kinds and four nights, n = 0, 1, 2, 3 picks
        // 0, 1, 1, 1. `troops` must hold at least one kind and `perWave` must not be negative,
        // since both feed unsigned arithmetic.
        wave.troops.assign(static_cast<std::size_t>(perWave),
                           troops[std::min(static_cast<std::size_t>(n), troops.size() - 1)]);
        HellModeNight night;
        night.waves.push_back(wave);
        setting.nights.push_back(night);
    }
    return setting;
}

BattlefieldController* HellBattleFixture::OpenHell(const HellModeScriptableObject& setting, int index) {
    BaseData::BaseObjectCache::Entry entry;
    entry.object = std::make_shared<HellModeScriptableObject>(setting);
    entry.kind = typeid(HellModeScriptableObject);
    entry.recordType = &HellModeScriptableObject::StaticType();
    // Replaces an entry already under this key, so a second call in one test serves its own table.
    // The entry holds a copy of `setting`, which the caller may change or drop afterwards.
    BaseData::Instance().objectDataCache.mapObjectCache.insert_or_assign("HellModeSetting", entry);
    BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Hell);
    BattlefieldController::StageIndex = index;
    BattlefieldController::DifficultyIndex = -1;
    // On a failed load `battle` keeps its earlier value; tests should check the returned pointer.
    if (!LoadScene("Battle")) return nullptr;
    // Registered before the first step, so an event posted in that frame is recorded as well.
    if (EventDispatcher* bus = EventDispatcher::Instance())
        bus->RegisterListener(EventID::CompleteGame, EventCallback::Bind(this, &HellBattleFixture::OnCompleteGame));
    Step(1);
    battle = BattlefieldController::Instance();
    return battle;
}

std::string HellBattleFixture::PassIntro(int frames) {
    if (!StepUntilIntro(frames)) return {};
    auto* intro = FindObject<PopupStageIntro>(true);
    // Copied before the button is invoked, so the result does not depend on the popup outliving
    // its own closing.
    const std::string title = intro->textTitle ? intro->textTitle->text : std::string();
    intro->buttonClose->onClick.Invoke();
    Step(2);
    return title;
}

bool HellBattleFixture::KillNight(std::size_t count, double seconds) {
    // Builds a new list from the handles at each call, leaving out troops that are gone or dead.
    // The felling loop below therefore walks its own copy, not the battle's list, while troops
    // die.
    auto alive = [this] {
        std::vector<Troop*> out;
        for (const auto& h : battle->NightTroops())
            if (Troop* t = h.Get(); t && t->IsAlive()) out.push_back(t);
        return out;
    };
    // The time limit is counted in simulated frames, not real time: 15 s at a fixedDt of 0.02
    // allows 750 steps. The field is checked before the budget, so troops that arrive on the last
    // step still count.
    for (int frames = static_cast<int>(seconds / fixedDt); alive().size() < count; --frames) {
        if (frames <= 0) return false;
        Step(1);
    }
    // Fells all that are alive, even when more than `count` have come.
    for (Troop* t : alive()) Fell(t);
    return true;
}

void HellBattleFixture::Fell(Unit* unit) { unit->TakeDamage(nullptr, 1.0e9f, 0.0f); }

Castle* HellBattleFixture::PlayerCastle() const {
    return battle && battle->PlayerTeamManager ? battle->PlayerTeamManager->MainCastle() : nullptr;
}

void HellBattleFixture::CloseMessage(bool byEscape) {
    ::PopupMessage* popup = PanelController::Instance()->PopupMessage();
    if (!byEscape) {
        popup->ClickButton();
        return;
    }
    // The key stays down for one step so that a frame sees it pressed. The release is only
    // injected here and takes effect when the test steps again.
    engine::Input::InjectKey(engine::KeyCode::Escape, true);
    Step(1);
    engine::Input::InjectKey(engine::KeyCode::Escape, false);
}

}  // namespace hellas::test
