#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/data/BaseItem.h"
#include "game/panels/BasicItemUI.h"

// One reward cell of the promo popup: the item with its amount, and the "+" before the next.
class UIPopupPromoItem : public engine::Component {
    HELLAS_COMPONENT(UIPopupPromoItem)
public:
    static void Reflect(engine::TypeBuilder<UIPopupPromoItem>& t) {
        t.Field("itemUI", &UIPopupPromoItem::itemUI).Field("sumGo", &UIPopupPromoItem::sumGo);
    }

    engine::Handle<BasicItemUI> itemUI;
    engine::Handle<engine::GameObject> sumGo;

    // The amount shows only above 1: a single piece needs no number.
    void SetData(const BaseItem& item, bool showSum);
    void SetActive(bool isActive) { gameObject()->SetActive(isActive); }
};
