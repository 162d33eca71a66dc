/*
 * Converts between promo records and the JSON text in `value`. The Get methods overwrite `value`
 * from the records, and the Parse methods read it back into them. Parsing builds a temporary first
 * and replaces the member only once everything has been read, so a failure leaves the earlier
 * records intact.
 */
#include "game/devtools/ConvertRemoteConfig.h"

#include <exception>
#include <stdexcept>

#include "engine/reflect/Serializer.h"
#include "game/frame/Log.h"

void ConvertRemoteConfig::GetPopupPromoList() {
    // Made an array explicitly so that an empty list is written as [], which ParsePopupList
    // accepts.
    engine::Json list = engine::Json::array();
    for (const PopupPromoListItem& item : popupPromoList) list.push_back(engine::JsonRecord::ToJson(item));
    value = list.dump();
    Log::Info("<b>Get List:</b>" + value);
}

bool ConvertRemoteConfig::ParsePopupList() {
    Log::Info("<b>Parse List:</b>" + value);
    try {
        const engine::Json list = engine::JsonRecord::Parse(value, "value");
        if (!list.is_array()) throw std::runtime_error("value: not a list of promo entries");
        std::vector<PopupPromoListItem> read;
        for (const engine::Json& entry : list) {
            // One bad entry rejects the whole list, including the entries already read.
            if (!entry.is_object()) throw std::runtime_error("value: a promo entry is not an object");
            PopupPromoListItem item;
            engine::JsonRecord::FromJson(entry, item, "value");
            read.push_back(std::move(item));
        }
        popupPromoList = std::move(read);
        return true;
    } catch (const std::exception& e) {
        Log::Exception(e);
        return false;
    }
}

void ConvertRemoteConfig::GetPopupPromoItem() {
    value = engine::JsonRecord::ToJson(popupPromoItem).dump();
    Log::Info("<b>Get Item:</b>" + value);
}

bool ConvertRemoteConfig::ParsePopupItem() {
    Log::Info("<b>Parse Item:</b>" + value);
    try {
        const engine::Json j = engine::JsonRecord::Parse(value, "value");
        // A list is refused here even if it holds a single offer; that form belongs to
        // ParsePopupList.
        if (!j.is_object()) throw std::runtime_error("value: not a promo offer");
        PopupPromoItem item;
        engine::JsonRecord::FromJson(j, item, "value");
        popupPromoItem = std::move(item);
        return true;
    } catch (const std::exception& e) {
        Log::Exception(e);
        return false;
    }
}
