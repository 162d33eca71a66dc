/*
 * Shows one promo offer and sells it. SetData stores the offer and fills the widgets; OnEnable
 * then counts the showing and starts the countdown, and OnDisable drops the offer, so a later
 * opening needs a new SetData. The countdown, the purchase and the "not today" tick all read that
 * one stored offer and skip their work when it is null. A purchase runs from its checks through
 * payment, grant and record to closing the popup.
 */
#include "game/ui/PopupPromo.h"

#include "engine/text/StringFormat.h"
#include "game/data/DataUtility.h"
#include "game/data/ItemCheck.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/GameSetup.h"
#include "game/online/AnalyticsConstants.h"
#include "game/online/PopupPromoService.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"

HELLAS_REGISTER_COMPONENT(PopupPromo, Panel)

void PopupPromo::Awake() {
    Panel::Awake();
    for (const HomeCaption& caption : captions)
        if (engine::Text* label = caption.text.Get()) label->SetText(GameLocalize::GetText(caption.term));
    if (engine::Button* buy = buttonBuy.Get()) {
        engine::Handle<PopupPromo> self(this);
        // The listener holds a handle instead of `this`, so a click that finds the popup gone does
        // nothing.
        buy->onClick.AddListener([self] {
            if (PopupPromo* popup = self.Get()) popup->OnClickBuyBtn();
        });
    }
}

void PopupPromo::SetData(const std::any& value) {
    // The pointer form of any_cast gives null for any other type instead of throwing, so a wrong
    // value leaves the current offer in place.
    if (const auto* offer = std::any_cast<std::shared_ptr<PopupPromoItem>>(&value)) SetData(*offer);
}

void PopupPromo::SetData(std::shared_ptr<PopupPromoItem> offer) {
    data = std::move(offer);
    UISmallIcon* price = spendItemUI.Get();
    if (!data) {
        if (price) price->SetActive(false);
        return;
    }
    if (price) {
        price->SetActive(data->CanSpend());
        if (data->CanSpend()) price->SetData(*data->spendItem);
    }
    const std::vector<BaseItem>* rewards = data->Items();
    const std::size_t count = rewards ? rewards->size() : 0;
    // The loop runs over the cells, so spare cells are hidden and rewards beyond the last cell are
    // not drawn. Two rewards in four cells: cell 0 gets a "+", cell 1 none, cells 2 and 3 are
    // hidden. With five rewards, cell 3 is the last shown and has no "+".
    for (std::size_t i = 0; i < itemsUI.size(); ++i) {
        UIPopupPromoItem* cell = itemsUI[i].Get();
        if (!cell) continue;
        cell->SetActive(i < count);
        // The "+" stands between rewards, so the last one shown has none.
        if (i < count) cell->SetData((*rewards)[i], i + 1 < count && i + 1 < itemsUI.size());
    }
    if (engine::Text* sale = textSaleOff.Get()) {
        sale->gameObject()->SetActive(data->saleOffPercent > 0);
        if (data->saleOffPercent > 0) sale->SetText(GameLocalize::GetTextFormat("ui/sale_off", data->saleOffPercent));
    }
    // An offer set while the popup is open starts its countdown here; for a closed popup OnEnable
    // does it.
    if (gameObject()->activeInHierarchy()) StartCountdown();
}

void PopupPromo::StartCountdown() {
    // SetData and OnEnable can both get here, so the old repeat is cancelled first to keep a
    // single one running. The direct update fills the text at once, as the repeat first fires
    // after a second.
    CancelInvoke(&PopupPromo::UpdateCountdown);
    UpdateCountdown();
    InvokeRepeating(&PopupPromo::UpdateCountdown, 1.0f, 1.0f);
}

void PopupPromo::UpdateCountdown() {
    engine::Text* text = textCountdown.Get();
    if (!text) return;
    GameSetup* setup = GameSetup::Instance();
    if (!data || !data->CanLimitTimeInDay() || !setup) {
        text->gameObject()->SetActive(false);
        return;
    }
    const engine::DateTime now = setup->TimeLocal().Now();
    // The end is rebuilt from today's date on every tick. With an end hour of 18 and the clock at
    // 14:20:30, the text reads "3h 39m 30s". From 18:00:00 on it is hidden, but the repeat goes on
    // until OnDisable.
    const engine::DateTime target(now.Year(), now.Month(), now.Day(), data->HourEndInDay(), 0, 0);
    if (!(target > now)) {
        text->gameObject()->SetActive(false);
        return;
    }
    const engine::TimeSpan left = target - now;
    text->gameObject()->SetActive(true);
    text->SetText(engine::Format("{0}h {1}m {2}s", left.Hours(), left.Minutes(), left.Seconds()));
}

void PopupPromo::OnEnable() {
    Panel::OnEnable();
    if (!data) return;
    PopupPromoService::Instance().AddNumberShow(data->PopupKey);
    StartCountdown();
}

void PopupPromo::OnDisable() {
    Panel::OnDisable();
    // This has to come before data.reset() below, since the key of the hidden offer is read from
    // the data.
    if (engine::Toggle* toggle = notShowToday.Get(); toggle && toggle->isOn()) {
        GameSetup* setup = GameSetup::Instance();
        if (data && !data->PopupKey.empty() && setup)
            PopupPromoService::Instance().SetTimeCanShowPromo(data->PopupKey, setup->TimeLocal().EndTimeOfDaySeconds());
        toggle->SetIsOnWithoutNotify(false);
    }
    // A bought offer may be bought again only once the popup has closed and opened anew.
    if (engine::Button* buy = buttonBuy.Get()) buy->SetInteractable(true);
    CancelInvoke(&PopupPromo::UpdateCountdown);
    data.reset();
}

// Everything that can refuse the purchase comes before the payment, so a refused click costs
// nothing. The rewards, the purchase record and the disabled button follow in the same call.
void PopupPromo::OnClickBuyBtn() {
    if (!data || !data->CanSpend()) return;
    engine::Button* buy = buttonBuy.Get();
    if (buy && !buy->interactable()) return;
    // Nothing said for too little money: the price is on show.
    if (!DataUtility::CanSpentData(*data->spendItem)) return;
    // The rewards may have been had another way since the popup opened.
    if (!DataUtility::CanPurchase(data->Items())) return;
    const std::vector<BaseItem> rewards = ItemCheck::Grantable(*data->items, "promo \"" + data->PopupKey + "\"");
    DataUtility::AddSpentData(data->spendItem.get(), AnalyticsConstants::popup_promo, true);
    DataUtility::AddData(rewards, AnalyticsConstants::popup_promo, true);
    PopupPromoService::Instance().AddPurchased(data->PopupKey);
    // A disabled button makes the check at the top return, so further clicks during this opening
    // do not pay again.
    if (buy) buy->SetInteractable(false);

    PanelController* panels = PanelController::Instance();
    PopupMessage* message = panels ? panels->PopupMessage() : nullptr;
    engine::Handle<PopupPromo> self(this);
    // Passed to the reward message as its callback, or run at once when there is no message popup.
    // The handle covers the popup being gone by then.
    auto closePromo = [self] {
        if (PopupPromo* popup = self.Get()) popup->Close();
    };
    if (message)
        message->Open(GameLocalize::GetText("ui/rewards_name"), "", ListBaseItem(rewards), "", closePromo);
    else
        closePromo();
}
