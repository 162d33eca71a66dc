#pragma once
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/BaseItem.h"
#include "game/panels/BasicItemUI.h"

// One day cell of the check-in popup.
class SevenDayCheckInItemUI : public engine::Component {
    HELLAS_COMPONENT(SevenDayCheckInItemUI)
public:
    static void Reflect(engine::TypeBuilder<SevenDayCheckInItemUI>& t);

    engine::Handle<engine::GameObject> canReceiveGo;
    engine::Handle<engine::GameObject> receivedGo;
    engine::Handle<engine::Text> dayLb;
    engine::Handle<engine::Text> quantityLb;
    engine::Handle<engine::Button> btn;
    // Shown while the day is neither claimable nor claimed.
    engine::Handle<engine::GameObject> lockedGo;
    // The day's reward icons; slots past the day's items are hidden.
    std::vector<engine::Handle<BasicItemUI>> itemsUI;
    int dayIndex = 0;
    std::function<void(int)> onClick;

    void SetData(const ListBaseItem& data, int index, bool canReceive, bool received, std::function<void(int)> click);
    void OnClickBtn();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool listening_ = false;
};
