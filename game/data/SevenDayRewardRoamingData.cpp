/*
 * Decides when the seven-day check-in can be claimed and when its button and popup may appear.
 * Claiming depends on this record and the local clock; the button depends on the loaded player's
 * progress, and the popup adds the state of the menus to the button's conditions.
 */
#include "game/data/SevenDayRewardRoamingData.h"

#include "game/data/DataUtility.h"
#include "game/data/RecordServices.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/GameSetup.h"

void SevenDayRewardRoamingData::Reflect(engine::TypeBuilder<SevenDayRewardRoamingData>& t) {
    t.Key("00", "nextTimeReceiveSeconds", &SevenDayRewardRoamingData::nextTimeReceiveSeconds)
        .Key("01", "dayReceived", &SevenDayRewardRoamingData::dayReceived)
        .Memory("FirstShowPopup", &SevenDayRewardRoamingData::FirstShowPopup);
}

HELLAS_REGISTER_RECORD(SevenDayRewardRoamingData)

bool SevenDayRewardRoamingData::IsReceivedAllReward() const {
    return dayReceived >= ConfigConstants::SevenDayRewardLimitDay;
}

bool SevenDayRewardRoamingData::CanReceiveReward() const {
    if (IsReceivedAllReward()) return false;
    GameSetup* setup = GameSetup::Instance();
    if (!setup) return false;
    // The comparison is strict: with a next time of 1000, the claim opens at second 1001, not at
    // 1000.
    return nextTimeReceiveSeconds < setup->TimeLocal().NowInSeconds();
}

bool SevenDayRewardRoamingData::CanShowButton() {
    PlayerRoammingData& record = DataUtility::RoammingData();
    if (record.SevenDayReward().IsReceivedAllReward()) return false;
    return record.MapUserRomaingData().MapUnlockedCurrent() >= ConfigConstants::RequireMapIndexShowSevenDayReward &&
           record.tutorialCheckpoint >= ConfigConstants::FirstTutorialCheckPoint;
}

bool SevenDayRewardRoamingData::CanShowPopup() {
    // Without a menu state, no tutorial or unlock effect is taken to be running, and the button's
    // conditions alone decide.
    const IMenuState* menus = IMenuState::Current();
    if (menus && menus->TutorialRunning()) return false;
    if (!CanShowButton()) return false;
    return !(menus && menus->UnlockEffectPending());
}

// Restarts the saved progress at day 0 with no waiting time. FirstShowPopup is left alone, so the
// popup still counts as loaded in this run.
void SevenDayRewardRoamingData::ClearData() {
    nextTimeReceiveSeconds = 0;
    dayReceived = 0;
}
