// The grants, spending and purchase checks of the record store.
#include <limits>

#include "game/data/ConvertData.h"
#include "game/data/DataUtility.h"
#include "game/data/ItemCheck.h"
#include "game/data/RecordServices.h"
#include "game/frame/GameSetup.h"

// Wraps the three values in a temporary item, so this form passes the same check and switch as the
// pointer form.
void DataUtility::AddData(std::int32_t id, std::int32_t quantity, ItemType itemType,
                          const std::optional<std::string>& source, bool saveData) {
    BaseItem item(id, quantity, itemType);
    AddData(&item, source, saveData);
}

// The other grant and spend forms end here, one item at a time. The list form passes false for
// saveData on each item and queues one save itself, so ten rewards cost one request.
void DataUtility::AddData(const BaseItem* reward, const std::optional<std::string>& source, bool saveData) {
    if (!reward) {
        Log::Error("[Data] Add data item null");
        return;
    }
    // Tested before RoammingData() is called, so a refused item neither loads the record nor
    // queues a save.
    if (!CheckGrant(*reward)) return;
    const ItemType type = reward->ItemType();
    const std::int32_t quantity = reward->quantity;
    const std::int32_t id = reward->id;
    PlayerRoammingData& record = RoammingData();
    switch (type) {
    case ItemType::Coin: record.SetMoney(record.Money() + quantity, source); break;
    case ItemType::Exp: record.SetExp(record.Exp() + quantity, source); break;
    case ItemType::MagicBook: record.AddMagicBook(static_cast<MagicBookType>(id), quantity); break;
    case ItemType::TreaSureChest: record.AddTreasureChest(quantity, source); break;
    // The quantity is not read for an unlock: granting 1 or 5 of an artifact gives the same
    // result.
    case ItemType::Artifact: record.UnlockArtifact(static_cast<ArtifactType>(id), false); break;
    case ItemType::SpeedUpBattle: record.Setting().SetCanSpeedUpBattle(true); break;
    case ItemType::CampaignStar: record.SetTreasureChestStarPoint(record.TreasureChestStarPoint() + quantity); break;
    case ItemType::UnlockTest:
        // The setup object and the test tools are looked up separately, so the absence of one does
        // not stop the other.
        if (GameSetup* setup = GameSetup::Instance()) {
            setup->SetIsTest(true);
            setup->SetShowLog(true);
        }
        if (ITestUnlock* tools = ITestUnlock::Current()) tools->TestBuildUnlocked();
        break;
    case ItemType::UnlockLog:
        if (GameSetup* setup = GameSetup::Instance()) setup->SetShowLog(true);
        break;
    default: Log::Error("[Data] Reward not implement: " + ToString(type)); break;
    }
    if (saveData) RequestSaveRoamingData(true);
}

void DataUtility::AddSpentData(const BaseItem* data, const std::optional<std::string>& source, bool saveData) {
    if (!data) {
        Log::Error("[Data] Data null");
        return;
    }
    // When Negated gives none it has already logged the reason, and nothing is granted or saved.
    if (const std::optional<BaseItem> spent = Negated(*data)) AddData(&*spent, source, saveData);
}

std::optional<BaseItem> DataUtility::Negated(const BaseItem& item) {
    // The lowest value is -2147483648; its negation, 2147483648, is one above the 32-bit maximum,
    // and that signed overflow would be undefined.
    if (item.quantity == std::numeric_limits<std::int32_t>::min()) {
        Log::Error("[Data] Cost refused, " + ItemCheck::Describe(item) + ": the quantity cannot be spent");
        return std::nullopt;
    }
    // A cost of 50 coins becomes a grant of -50, so a balance of 120 ends at 70.
    return BaseItem(item.id, -item.quantity, item.type);
}

bool DataUtility::CheckGrant(const BaseItem& item) {
    // Rewards come from outside too (server answers, gift codes, remote offers): an id the game
    // does not have must never reach the record. Amounts need no check here, as spending grants
    // negated amounts and balances are held to their range; outside lists go through
    // ItemCheck::Grantable first.
    const std::string why = ItemCheck::UnknownItem(item);
    if (why.empty()) return true;
    Log::Error("[Data] Reward refused, " + ItemCheck::Describe(item) + ": " + why);
    return false;
}

bool DataUtility::CanSpentData(const BaseItem& reward) {
    PlayerRoammingData& record = RoammingData();
    switch (reward.ItemType()) {
    case ItemType::Exp: return record.Exp() >= reward.quantity;
    // Equality is enough: 100 coins cover a cost of 100, but not one of 101.
    case ItemType::Coin: return record.Money() >= reward.quantity;
    default: Log::Error("[Data] Not implement: " + ToString(reward.ItemType())); return true;
    }
}

bool DataUtility::CanPurchase(const BaseItem& item) {
    PlayerRoammingData& record = RoammingData();
    switch (item.ItemType()) {
    case ItemType::Artifact: {
        const auto artifact = static_cast<ArtifactType>(item.id);
        // The artifact's unit must be unlocked first, and an artifact already owned cannot be
        // bought again.
        return record.IsUnitUnlocked(ConvertData::GetUnitTypeArtifact(artifact)) && !record.IsArtifactUnlocked(artifact);
    }
    case ItemType::SpeedUpBattle: return !record.Setting().CanSpeedUpBattle();
    default: return true;
    }
}

// One item that cannot be bought blocks the whole list, so coins bundled with an owned artifact
// are refused. A null or empty list passes.
bool DataUtility::CanPurchase(const std::vector<BaseItem>* rewards) {
    if (!rewards) return true;
    for (const BaseItem& item : *rewards)
        if (!CanPurchase(item)) return false;
    return true;
}
