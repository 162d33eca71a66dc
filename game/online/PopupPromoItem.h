#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "game/data/BaseItem.h"

// One promo offer as remote configuration describes it, under its promo key.
class PopupPromoItem {
public:
    HELLAS_RECORD(PopupPromoItem)
    static void Reflect(engine::TypeBuilder<PopupPromoItem>& t) {
        t.Key("00", "hourStartInDay", &PopupPromoItem::hourStartInDay)
            .Key("01", "hourEndInDay", &PopupPromoItem::hourEndInDay)
            .Key("02", "limitNumberShowPerPlay", &PopupPromoItem::limitNumberShowPerPlay)
            .Key("03", "saleOffPercent", &PopupPromoItem::saleOffPercent)
            .Key("05", "spendItem", &PopupPromoItem::spendItem)
            .Key("06", "items", &PopupPromoItem::items)
            .Key("07", "requireVersionCode", &PopupPromoItem::requireVersionCode)
            .Key("08", "showAfterPurchased", &PopupPromoItem::showAfterPurchased);
    }

    std::int32_t hourStartInDay = 0;
    std::int32_t hourEndInDay = 0;
    std::int32_t limitNumberShowPerPlay = 0;
    std::int32_t saleOffPercent = 0;
    std::shared_ptr<BaseItem> spendItem;
    std::optional<std::vector<BaseItem>> items;
    std::int32_t requireVersionCode = 0;
    std::int32_t showAfterPurchased = 0;
    // The promo key the offer was read from; not part of its JSON.
    std::string PopupKey;

    std::int32_t RequireVersionCode() const { return requireVersionCode; }
    std::int32_t HourStartInDay() const { return hourStartInDay; }
    std::int32_t HourEndInDay() const { return hourEndInDay; }
    std::int32_t LimitNumberShowPerPlay() const { return limitNumberShowPerPlay; }
    // A window cannot start at hour 0.
    bool CanLimitTimeInDay() const { return hourStartInDay > 0 && hourEndInDay > 0 && hourStartInDay < hourEndInDay; }
    // Only coins or experience pay: any other price would be taken as a negated grant.
    bool CanSpend() const {
        return spendItem && spendItem->quantity > 0 &&
               (spendItem->ItemType() == ItemType::Coin || spendItem->ItemType() == ItemType::Exp) && items.has_value();
    }
    bool ShowAfterPurchased() const { return showAfterPurchased > 0; }
    const std::vector<BaseItem>* Items() const { return items ? &*items : nullptr; }
};
