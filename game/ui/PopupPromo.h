#pragma once
#include <any>
#include <memory>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/online/PopupPromoItem.h"
#include "game/panels/Panel.h"
#include "game/ui/PanelHome.h"
#include "game/ui/UIPopupPromoItem.h"
#include "game/ui/UISmallIcon.h"

// The one promo popup: an offer's rewards, its price, its sale label and the time left in its
// daily window, bought with coins or experience. Ticking "not today" at closing hides the offer
// until the next local day.
class PopupPromo : public Panel {
    HELLAS_COMPONENT(PopupPromo)
public:
    static void Reflect(engine::TypeBuilder<PopupPromo>& t) {
        t.Field("textCountdown", &PopupPromo::textCountdown)
            .Field("notShowToday", &PopupPromo::notShowToday)
            .Field("textSaleOff", &PopupPromo::textSaleOff)
            .Field("itemsUI", &PopupPromo::itemsUI)
            .Field("spendItemUI", &PopupPromo::spendItemUI)
            .Field("buttonBuy", &PopupPromo::buttonBuy)
            .Field("captions", &PopupPromo::captions);
    }

    engine::Handle<engine::Text> textCountdown;
    engine::Handle<engine::Toggle> notShowToday;
    engine::Handle<engine::Text> textSaleOff;
    std::vector<engine::Handle<UIPopupPromoItem>> itemsUI;
    engine::Handle<UISmallIcon> spendItemUI;
    engine::Handle<engine::Button> buttonBuy;
    std::vector<HomeCaption> captions;

    // Fills the popup with `offer` (called before it opens).
    void SetData(std::shared_ptr<PopupPromoItem> offer);
    void SetData(const std::any& data) override;
    void OnClickBuyBtn();
    const PopupPromoItem* Data() const { return data.get(); }

    // "{0}h {1}m {2}s" until the window's last hour begins, hidden outside a window or past it.
    void UpdateCountdown();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartCountdown();

    std::shared_ptr<PopupPromoItem> data;
};
