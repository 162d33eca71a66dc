// How a battle ends, exactly once, and what it leaves in the player's record.
#include "game/battle/BattlefieldController.h"

void BattlefieldController::CompleteGame() {}
void BattlefieldController::SetCompleteGame(bool won) { ShowFinishResult(won); }
void BattlefieldController::ShowFinishResult(bool won) {
    (void)won;
    isEndGame = true;
}
void BattlefieldController::ShowOplympusResult() { isEndGame = true; }
void BattlefieldController::ShowHellResult() { isEndGame = true; }
float BattlefieldController::GetStageRecordedTime(int stage) {
    (void)stage;
    return 0.0f;
}
void BattlefieldController::RecordStageTimeIfNeeded() {}
std::string BattlefieldController::GetSuggestion() const { return {}; }
void BattlefieldController::HandlePlayerCastleFall(Unit* castle) { (void)castle; }
void BattlefieldController::HandleBotCastleFall(Unit* castle) { (void)castle; }
void BattlefieldController::HandleDefaultTroopFall(Unit* troop) { (void)troop; }
