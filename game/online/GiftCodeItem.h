#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "game/data/BaseItem.h"

// A gift code as staff define it in the staff scene, before the gift-code server knows it.
class GiftCodeItem {
public:
    HELLAS_RECORD(GiftCodeItem)
    static void Reflect(engine::TypeBuilder<GiftCodeItem>& t) {
        t.Key("quantity", "quantity", &GiftCodeItem::quantity)
            .Key("code", "code", &GiftCodeItem::code)
            .Key("data", "data", &GiftCodeItem::data)
            .Key("is_multi_claim", "isMultiClaim", &GiftCodeItem::isMultiClaim);
    }

    // What it counts is the gift-code server's business.
    std::int64_t quantity = 0;
    std::string code;
    std::vector<BaseItem> data;
    bool isMultiClaim = false;

    std::int64_t Quantity() const { return quantity; }
    void SetQuantity(std::int64_t value) { quantity = value; }
    const std::string& Code() const { return code; }
    void SetCode(std::string value) { code = std::move(value); }
    const std::vector<BaseItem>& Data() const { return data; }
    void SetData(std::vector<BaseItem> value) { data = std::move(value); }
    bool IsMultiClaim() const { return isMultiClaim; }
    void SetIsMultiClaim(bool value) { isMultiClaim = value; }
};
