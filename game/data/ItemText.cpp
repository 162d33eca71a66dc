// The texts of items: GameLocalize's item names and reward lines, beside the item record they read.
#include "game/data/BaseItem.h"
#include "game/defs/ItemType.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/Log.h"

std::string GameLocalize::GetItemName(const BaseItem& item) {
    // The key joins the raw kind number and the id: type 2 with id 5 reads "ui/item_name_2_5".
    return GetText("ui/item_name_" + std::to_string(item.type) + "_" + std::to_string(item.id));
}

std::string GameLocalize::GetItemName(const std::vector<BaseItem>& items) {
    std::string out;
    // Each name ends its own line, the last one too, and an empty list gives an empty string.
    for (const BaseItem& item : items) out += GetItemName(item) + "\n";
    return out;
}

std::string GameLocalize::GetRewardDescription(const BaseItem& item) {
    const std::string name = GetItemName(item);
    switch (item.ItemType()) {
    case ItemType::Coin:
    case ItemType::Exp:
    case ItemType::MagicBook:
    case ItemType::TreaSureChest: return GetTextFormat("ui/reward_quantity_format", item.quantity, name);
    // An artifact is shown by name alone, so its quantity never appears in the text.
    case ItemType::Artifact: return name;
    default:
        // A kind without a reward format is logged but still shown by its name, so the reward line
        // is not left blank.
        Log::Error("[Localize] Not implement itemType: " + ToString(item.ItemType()));
        return name;
    }
}

std::string GameLocalize::GetRewardDescription(const std::vector<BaseItem>& items) {
    std::string out;
    for (const BaseItem& item : items) out += GetRewardDescription(item) + "\n";
    return out;
}
