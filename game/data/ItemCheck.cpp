/*
 * Decides whether an item may be granted and words the reason when not, an empty string meaning no
 * objection. Fault builds on UnknownItem, so kind and id are settled before the quantity is looked
 * at, and LogSkipped reports what Grantable leaves out.
 */
#include "game/data/ItemCheck.h"

#include "game/defs/EnumNames.h"
#include "game/frame/Log.h"

std::string ItemCheck::UnknownItem(const BaseItem& item) {
    switch (item.ItemType()) {
    case ItemType::Coin:
    case ItemType::Exp:
    case ItemType::TreaSureChest:
    case ItemType::CampaignStar:
    case ItemType::SpeedUpBattle:
    case ItemType::UnlockTest:
    case ItemType::UnlockLog:
    case ItemType::GiftCode: return {};
    case ItemType::MagicBook:
        // FullJoanofArc itself is a valid id, while the artifact bound below is a count and so is
        // excluded.
        if (item.id < 0 || item.id > static_cast<std::int32_t>(MagicBookType::FullJoanofArc)) return "no such magic book";
        return {};
    case ItemType::Artifact:
        if (item.id < 0 || item.id >= ArtifactTypeCount) return "no such artifact";
        return {};
    }
    // Reached by a kind number that matches no case above.
    return "no such kind of item";
}

std::string ItemCheck::Fault(const BaseItem& item) {
    if (std::string why = UnknownItem(item); !why.empty()) return why;
    switch (item.ItemType()) {
    case ItemType::Coin:
    case ItemType::Exp:
    case ItemType::MagicBook:
    case ItemType::TreaSureChest:
    case ItemType::CampaignStar:
        if (item.quantity <= 0) return "the quantity is not above 0";
        return {};
    // A gift-code item names a code, not a reward.
    case ItemType::GiftCode: return "not a reward";
    // Artifacts and the unlock kinds pass whatever their quantity: an artifact with quantity 0 is
    // accepted, a coin item with 0 is not.
    default: return {};
    }
}

std::string ItemCheck::Describe(const BaseItem& item) {
    return ToString(item.ItemType()) + " id " + std::to_string(item.id) + " quantity " + std::to_string(item.quantity);
}

void ItemCheck::LogSkipped(const BaseItem& item, const std::string& origin, const std::string& why) {
    Log::Error("[Data] Item skipped from " + origin + ", " + Describe(item) + ": " + why);
}
