// How a battle ends, exactly once: the shared steps; each kind of battle pays and writes its own
// record (game/battle/modes/).
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/modes/CampaignBattle.h"
#include "game/battle/modes/EndlessBattle.h"
#include "game/battle/modes/OlympusBattle.h"
#include "game/frame/GameLocalize.h"
#include "game/units/Unit.h"

// Hands the end of a battle to the object for its kind: CompleteGame stops the time limit and lets
// the mode chosen by GameModeType end itself, while the result entries go straight to the
// campaign, Olympus or endless battle. The castle and troop fall handlers are thin forwards of the
// same sort, so the steps of a result live in those mode classes. What is worked out here is
// small: the preference key for a stage's time and the wording of the defeat hint.
void BattlefieldController::StopTimeLimit() {
    if (!timeLimitRoutine) return;
    StopCoroutine(timeLimitRoutine);
    // The emptied handle makes a second call return at the test above.
    timeLimitRoutine = {};
}

void BattlefieldController::CompleteGame() {
    StopTimeLimit();
    ModeOf(GameModeType()).End(false);
}

void BattlefieldController::SetCompleteGame(bool won) { ShowFinishResult(won); }

void BattlefieldController::ShowFinishResult(bool won) { Campaign().Finish(won); }

void BattlefieldController::ShowOplympusResult() { Olympus().Finish(); }

void BattlefieldController::ShowHellResult() { Endless().Finish(); }

std::string BattlefieldController::StageTimeKey(int stage) { return "STAGE_" + std::to_string(stage) + "_SECS"; }

// A stage with no saved time reads as 0.
float BattlefieldController::GetStageRecordedTime(int stage) { return engine::PlayerPrefs::GetFloat(StageTimeKey(stage), 0.0f); }

void BattlefieldController::RecordStageTimeIfNeeded() { Campaign().RecordStageTimeIfNeeded(); }

// Variant 1 carries a percentage that shrinks by pi per stage and is held within 1 to 99. Stage 5
// gives 100 - 15.71 = 84.29, cut to 84; stage 0 gives 99 and stage 32 or later gives 1.
std::string BattlefieldController::SuggestionText(int variant, int stage) {
    const std::string term = "DEFEAT_MSG_" + std::to_string(variant);
    if (variant != 1) return GameLocalize::GetText(term);
    const double left = std::trunc(100.0 - static_cast<double>(stage) * 3.141592653589793);
    const auto percent = static_cast<int>(std::clamp(left, 1.0, 99.0));
    return GameLocalize::GetTextFormat(term, percent);
}

// The upper bound is exclusive for whole numbers, so the variant runs from 0 to 7.
std::string BattlefieldController::GetSuggestion() const { return SuggestionText(engine::Random::Range(0, 8), StageIndex); }

void BattlefieldController::HandlePlayerCastleFall(Unit*) { ShowFinishResult(false); }

void BattlefieldController::HandleBotCastleFall(Unit*) { Campaign().HandleBotCastleFall(); }

engine::Routine BattlefieldController::IEWinAfterLateBosses() { return Campaign().IEWinAfterLateBosses(); }

void BattlefieldController::HandleDefaultTroopFall(Unit* troop) { Campaign().HandleDefaultTroopFall(troop); }
