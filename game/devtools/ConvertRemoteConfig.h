#pragma once
#include <string>
#include <vector>

#include "game/online/PopupPromoItem.h"
#include "game/online/PopupPromoListItem.h"

// Turns promo records into the remote configuration's JSON texts and back, for whoever writes
// the offers. The texts carry the records' short keys and no indentation.
class ConvertRemoteConfig {
public:
    std::string value;
    std::vector<PopupPromoListItem> popupPromoList;
    PopupPromoItem popupPromoItem;

    void GetPopupPromoList();
    // A `value` that is no promo list leaves the list as it was; false, and logged, then.
    bool ParsePopupList();
    void GetPopupPromoItem();
    bool ParsePopupItem();
};
