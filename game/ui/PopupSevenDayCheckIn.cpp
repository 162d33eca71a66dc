/*
 * Shows the check-in days and pays the one that is due. LoadData draws the cells from two sources,
 * the reward list from the config and the player's saved progress, and hands each cell a callback
 * to HandleOnClick. A claim advances the record, grants the rewards, shows them and calls LoadData
 * again, so the cells and the countdown follow the record. The saved dayReceived is both the
 * number of days claimed and the index of the next one.
 */
#include "game/ui/PopupSevenDayCheckIn.h"

#include <string>

#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/data/RewardConfigScriptableObject.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"
#include "game/frame/ScriptableObjectConstants.h"
#include "game/online/AnalyticsConstants.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"

HELLAS_REGISTER_COMPONENT(PopupSevenDayCheckIn, Panel)

void PopupSevenDayCheckIn::Reflect(engine::TypeBuilder<PopupSevenDayCheckIn>& t) {
    t.Field("items", &PopupSevenDayCheckIn::items).Field("timeRemainUI", &PopupSevenDayCheckIn::timeRemainUI);
}

void PopupSevenDayCheckIn::OnEnable() {
    Panel::OnEnable();
    LoadData();
}

void PopupSevenDayCheckIn::LoadData() {
    SevenDayRewardRoamingData& data = DataUtility::RoammingData().SevenDayReward();
    data.FirstShowPopup = true;
    // The list is kept after the first successful load. After a failed one it stays empty, so the
    // next LoadData tries again, and meanwhile every cell is hidden.
    if (localData.empty()) {
        auto config = BaseData::Instance().GetDataFromResources<RewardConfigScriptableObject>(
            ScriptableObjectConstants::RewardConfigData, true);
        if (config)
            localData = config->SevenDayCheckinRewards;
        else
            Log::Error("[CheckIn] no \"RewardConfigData\": the check-in has no days to show");
    }

    GameSetup* setup = GameSetup::Instance();
    // Without the local clock nothing can be claimed (the record's own rule says the same).
    const bool pastNextTime = setup && data.nextTimeReceiveSeconds < setup->TimeLocal().NowInSeconds();
    engine::Handle<PopupSevenDayCheckIn> self(this);
    for (std::size_t i = 0; i < items.size(); ++i) {
        SevenDayCheckInItemUI* cell = items[i].Get();
        if (!cell) continue;
        // Cells beyond the configured days are hidden; days beyond the last cell are not drawn.
        if (i >= localData.size()) {
            cell->gameObject()->SetActive(false);
            continue;
        }
        cell->gameObject()->SetActive(true);
        const int day = static_cast<int>(i);
        // With dayReceived at 2, cells 0 and 1 are claimed, cell 2 can be claimed if the time has
        // passed, and cell 3 is neither. The comparison with the clock is strict, so the second
        // stored in the record itself is still too early.
        cell->SetData(localData[i], day, pastNextTime && day == data.dayReceived, data.dayReceived >= day + 1,
                      [self](int index) {
                          if (PopupSevenDayCheckIn* popup = self.Get()) popup->HandleOnClick(index);
                      });
    }

    TimeRemainUI* countdown = timeRemainUI.Get();
    if (!countdown) return;
    // The countdown is only for a player who has to wait. It is also hidden without a GameSetup,
    // whose clock it needs.
    if (data.CanReceiveReward() || !setup) {
        countdown->SetActiveText(false);
        return;
    }
    countdown->SetActiveText(true);
    TimeManager& clock = setup->TimeLocal();
    // Counts to the end of the local day, the same moment HandleOnClick stores as the next claim
    // time.
    countdown->SetTimeRemain(clock.EndTimeOfDaySeconds() - clock.NowInSeconds(),
                             GameLocalize::GetText("ui/next_day_in_format"), "", TimeRemainFormatType::HHMMSS, "");
}

void PopupSevenDayCheckIn::HandleOnClick(int dayIndex) {
    SevenDayRewardRoamingData& data = DataUtility::RoammingData().SevenDayReward();
    // A second press before the cells are redrawn, or a press on any other day, pays nothing.
    if (!data.CanReceiveReward() || dayIndex != data.dayReceived) return;
    // The negative test comes first because the cast would turn -1 into a huge index. The log
    // counts days from 1, so index 7 is reported as day 8.
    if (dayIndex < 0 || static_cast<std::size_t>(dayIndex) >= localData.size()) {
        Log::Error("[CheckIn] \"RewardConfigData\" has no rewards for day " + std::to_string(dayIndex + 1));
        return;
    }
    GameSetup* setup = GameSetup::Instance();
    // Checked before the record changes, so a claim is never counted without its next time being
    // set.
    if (!setup) return;

    // The record moves on before anything is paid or drawn. Claiming index 2 makes dayReceived 3,
    // so a repeated press on index 2 no longer matches and is turned away above.
    data.dayReceived += 1;
    data.nextTimeReceiveSeconds = setup->TimeLocal().EndTimeOfDaySeconds();
    // A copy: LoadData may refill the list while the popup still shows these items.
    const ListBaseItem rewards = localData[static_cast<std::size_t>(dayIndex)];
    DataUtility::AddData(rewards.Items(), std::string(AnalyticsConstants::seven_reward), true);
    if (PanelController* panels = PanelController::Instance())
        if (PopupMessage* popup = panels->PopupMessage())
            popup->Open(GameLocalize::GetText("ui/rewards_name"), "", rewards);
    // Redraws from the advanced record: the claimed cell changes state and the countdown is set
    // again. The badge is then updated from the same new state.
    LoadData();
    EventDispatcher::UpdateBadge(this, BadgeType::SevenDayReward, data.CanReceiveReward());
}
