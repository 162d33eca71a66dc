// Promo eligibility: read from the record store's API, decided here beside the promo service
// whose shows of this run it counts.
#include "game/data/DataUtility.h"
#include "game/data/ItemCheck.h"
#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"
#include "game/online/PopupPromoItem.h"
#include "game/online/PopupPromoService.h"

bool DataUtility::CanOpen(const PopupPromoItem& data) {
    GameSetup* setup = GameSetup::Instance();
    if (!setup) return false;
    if (data.RequireVersionCode() > 0 && setup->GameVersion() < data.RequireVersionCode()) return false;
    if (data.CanLimitTimeInDay()) {
        const int hour = setup->TimeLocal().Now().Hour();
        if (hour < data.HourStartInDay() || hour > data.HourEndInDay()) return false;
    }
    PopupPromoService& promos = PopupPromoService::Instance();
    if (data.LimitNumberShowPerPlay() > 0 && promos.GetNumberShow(data.PopupKey) >= data.LimitNumberShowPerPlay())
        return false;
    if (!promos.CanShowPromo(data.PopupKey, nullptr)) return false;
    if (!data.CanSpend()) return false;
    // An offer that would pay something the game does not have is not sold at all.
    for (const BaseItem& item : *data.Items())
        if (const std::string why = ItemCheck::Fault(item); !why.empty()) {
            Log::Warning("[Promo] Offer \"" + data.PopupKey + "\" refused, " + ItemCheck::Describe(item) + ": " + why);
            return false;
        }
    if (!CanPurchase(data.Items())) return false;
    return data.ShowAfterPurchased() || !promos.IsPurchasedId(data.PopupKey);
}
