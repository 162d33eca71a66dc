#pragma once
#include <cstdint>
#include <string>

#include "engine/reflect/TypeBuilder.h"

// One entry of the remote promo list: the key that holds an offer, and its place in the order.
class PopupPromoListItem {
public:
    HELLAS_RECORD(PopupPromoListItem)
    static void Reflect(engine::TypeBuilder<PopupPromoListItem>& t) {
        t.Key("00", "popupKey", &PopupPromoListItem::popupKey).Key("01", "order", &PopupPromoListItem::order);
    }

    std::string popupKey;
    std::int32_t order = 0;
};
