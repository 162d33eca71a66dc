#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/data/BaseItem.h"
#include "game/frame/Singleton.h"

// The promo bookkeeping of one run of the game (shows and purchases, never saved) and the
// not-before time of each offer, kept in the preferences under the offer's key.
class PopupPromoService : public Singleton<PopupPromoService> {
public:
    // True when the offer's not-before time has passed on the local clock and, when rewards are
    // given, every one of them can still be granted.
    bool CanShowPromo(const std::string& key, const std::vector<BaseItem>* rewards = nullptr) const;
    void SetTimeCanShowPromo(const std::string& key, std::int64_t seconds) const;

    // Whether a promo may be offered at all now: no tutorial step running, the first stage
    // unlocked, the first tutorial done and no troop-unlock effect waiting on the home screen.
    bool CanShowPopup() const;
    // Keys the game keeps its own preferences under; an offer's key must not be one of them.
    static bool IsGameKey(const std::string& key);

    // All shows of this run, or those of one offer (0 for an empty key).
    std::int32_t GetNumberShow() const;
    std::int32_t GetNumberShow(const std::string& popupKey);
    void AddNumberShow(const std::string& popupKey);
    void AddPurchased(const std::string& popupKey);
    bool IsPurchasedId(const std::string& popupKey) const;
    // A new run of the game: nothing shown, nothing bought.
    void Reset();

private:
    std::map<std::string, std::int32_t> numberShow;
    std::vector<std::string> purchased;
};
