/*
 * Fills one day cell and reports clicks on it by day index. SetData stores the index and the
 * callback, then redraws the label, the reward slots and the state marks, so it can be called
 * again whenever the day's state changes. Awake connects the button to OnClickBtn, which reads the
 * stored values, and OnDestroy disconnects it. The cell claims nothing itself.
 */
#include "game/ui/SevenDayCheckInItemUI.h"

#include <string>

#include "game/frame/GameLocalize.h"

HELLAS_REGISTER_COMPONENT(SevenDayCheckInItemUI, engine::Component)

void SevenDayCheckInItemUI::Reflect(engine::TypeBuilder<SevenDayCheckInItemUI>& t) {
    t.Field("canReceiveGo", &SevenDayCheckInItemUI::canReceiveGo)
        .Field("receivedGo", &SevenDayCheckInItemUI::receivedGo)
        .Field("dayLb", &SevenDayCheckInItemUI::dayLb)
        .Field("quantityLb", &SevenDayCheckInItemUI::quantityLb)
        .Field("btn", &SevenDayCheckInItemUI::btn)
        .Field("lockedGo", &SevenDayCheckInItemUI::lockedGo)
        .Field("itemsUI", &SevenDayCheckInItemUI::itemsUI)
        .Field("dayIndex", &SevenDayCheckInItemUI::dayIndex);
}

namespace {
void Show(const engine::Handle<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.Get()) g->SetActive(shown);
}
}  // namespace

void SevenDayCheckInItemUI::SetData(const ListBaseItem& data, int index, bool canReceive, bool received,
                                    std::function<void(int)> click) {
    dayIndex = index;
    onClick = std::move(click);
    // The index counts from 0 and the label from 1, so index 6 reads as day 7.
    if (engine::Text* day = dayLb.Get()) day->SetText(GameLocalize::GetTextFormat("ui/day_format_name", index + 1));

    const std::vector<BaseItem>& rewards = data.Items();
    if (engine::Text* quantity = quantityLb.Get()) {
        const bool one = rewards.size() == 1;
        quantity->gameObject()->SetActive(one);
        if (one) quantity->SetText(std::to_string(rewards.front().Quantity()));
    }
    // On a one-item day the cell's own label gives the amount; on a longer day each icon does.
    for (std::size_t i = 0; i < itemsUI.size(); ++i) {
        BasicItemUI* slot = itemsUI[i].Get();
        if (!slot) continue;
        // A day of 3 items in a cell of 5 slots fills slots 0 to 2 and hides 3 and 4.
        const bool used = i < rewards.size();
        slot->SetActive(used);
        if (!used) continue;
        slot->SetData(rewards[i]);
        if (rewards.size() == 1) slot->SetActiveQuantity(false);
    }

    Show(canReceiveGo, canReceive);
    Show(receivedGo, received);
    // Locked is derived from the other two flags, so a day that is neither claimable nor received
    // always shows the lock.
    Show(lockedGo, !canReceive && !received);
    if (engine::Button* b = btn.Get()) b->SetInteractable(canReceive);
}

void SevenDayCheckInItemUI::OnClickBtn() {
    if (onClick) onClick(dayIndex);
}

void SevenDayCheckInItemUI::Awake() {
    if (engine::Button* b = btn.Get()) {
        b->onClick.AddListener(engine::Delegate<void()>::Bind(this, &SevenDayCheckInItemUI::OnClickBtn));
        listening_ = true;
    }
}

void SevenDayCheckInItemUI::OnDestroy() {
    // The listener is removed only if Awake added it, with a delegate bound to the same object and
    // method.
    if (!listening_) return;
    if (engine::Button* b = btn.Get())
        b->onClick.RemoveListener(engine::Delegate<void()>::Bind(this, &SevenDayCheckInItemUI::OnClickBtn));
    listening_ = false;
}
