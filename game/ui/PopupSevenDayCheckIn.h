#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/data/BaseItem.h"
#include "game/panels/Panel.h"
#include "game/panels/TimeRemainUI.h"
#include "game/ui/SevenDayCheckInItemUI.h"

// The seven-day check-in: one cell per day, claimed in order, at most one claim per local day.
class PopupSevenDayCheckIn : public Panel {
    HELLAS_COMPONENT(PopupSevenDayCheckIn)
public:
    static void Reflect(engine::TypeBuilder<PopupSevenDayCheckIn>& t);

    std::vector<engine::Handle<SevenDayCheckInItemUI>> items;
    engine::Handle<TimeRemainUI> timeRemainUI;
    // The days' rewards, loaded once per popup.
    std::vector<ListBaseItem> localData;

    void LoadData();
    void HandleOnClick(int dayIndex);

protected:
    void OnEnable() override;
};
