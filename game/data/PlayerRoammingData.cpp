/*
 * Holds the player's progress as one record: it maps members to save keys, changes balances and
 * stocks, and answers questions about units and artifacts. Sub-records are created when first
 * asked for, so a save that lacks one can still be used. RefreshData brings a loaded record up to
 * date by creating those sub-records and letting them take over older progress from this one. The
 * currency setters share one path that limits the value, reports it, stores it and then posts it.
 * Writing to storage is left to DataUtility.
 */
#include "game/data/PlayerRoammingData.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Serializer.h"
#include "game/data/ConvertData.h"
#include "game/data/DataUtility.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/EventDispatcher.h"
#include "game/data/RecordServices.h"
#include "game/frame/Log.h"

void PlayerRoammingData::Reflect(engine::TypeBuilder<PlayerRoammingData>& t) {
    using P = PlayerRoammingData;
    // The first string is the key in the save, the second the member's name. Changing a key cuts
    // existing saves off from that value, and a two-digit key must not be given to a second
    // member.
    t.Key("playerName", "playerName", &P::playerName)
        .Key("playerId", "playerId", &P::playerId)
        .Key("money", "money", &P::money)
        .Key("exp", "exp", &P::exp)
        .Key("talentPoint", "talentPoint", &P::talentPoint)
        .Key("treasureChest", "treasureChest", &P::treasureChest)
        .Key("units", "units", &P::units)
        .Key("lastUnitsReleased", "lastUnitsReleased", &P::lastUnitsReleased)
        .Key("magicBookQtt", "magicBookQtt", &P::magicBookQtt)
        .Key("unlockedMap", "unlockedMap", &P::unlockedMap)
        .Key("isMuteMusic", "isMuteMusic", &P::isMuteMusic)
        .Key("tutorialCheckpoint", "tutorialCheckpoint", &P::tutorialCheckpoint)
        .Key("claimedAchievementRewards", "claimedAchievementRewards", &P::claimedAchievementRewards)
        .Key("unlockedAchievements", "unlockedAchievements", &P::unlockedAchievements)
        .Key("totalTimePlayed", "totalTimePlayed", &P::totalTimePlayed)
        .Key("isFirstTimeRewarded", "isFirstTimeRewarded", &P::isFirstTimeRewarded)
        .Key("00", "sevenDayReward", &P::sevenDayReward)
        .Key("02", "analytics", &P::analytics)
        .Key("03", "setting", &P::setting)
        .Key("04", "treasureChestStarPoint", &P::treasureChestStarPoint)
        .Key("05", "isConvertTreasureChestStarPoint", &P::isConvertTreasureChestStarPoint)
        .Key("06", "mapUserRomaingData", &P::mapUserRomaingData)
        .Key("07", "questUserRoamingData", &P::questUserRoamingData)
        .Key("08", "adUserRoammingData", &P::adUserRoammingData)
        .Key("09", "eventQuestUserRoamingData", &P::eventQuestUserRoamingData)
        .Memory("CanShowRating", &P::CanShowRating);
}

HELLAS_REGISTER_RECORD(PlayerRoammingData)

namespace {
// Reports the change with the source of its grant; posts the new value when the scene has an
// event bus. Gives what the change added.
std::int64_t ChangeCurrency(std::int32_t& member, std::int64_t wanted, RecordCurrency currency, EventID eventID,
                            const std::optional<std::string>& source) {
    // Held limits the result to 0..2147483647, and everything below works with the limited value.
    // With a balance of 30 and -50 wanted, 0 is stored and reported, and -30 is returned.
    const std::int32_t value = SavedRanges::Held(wanted);
    const std::int32_t before = member;
    // Analytics gets both balances as arguments because the member still has the old one here. A
    // call that leaves the balance unchanged is reported and posted too.
    if (IRecordAnalytics* analytics = IRecordAnalytics::Current()) analytics->CurrencyChanged(currency, source, before, value);
    member = value;
    // Posted after the store, so a listener that reads the record finds the new balance. Without a
    // bus the change is kept all the same.
    if (EventDispatcher* bus = EventDispatcher::Instance()) bus->PostEvent(bus, eventID, value);
    return std::int64_t{value} - before;
}

// The units of the list that pass `test`, in list order.
template <class Test>
std::vector<UnitRoammingData*> UnitsWhere(const std::optional<PlayerRoammingData::UnitList>& units, Test test) {
    // The pointers are borrowed from the list's shared records; they must not be kept after the
    // list drops or replaces a unit. Empty slots are skipped, so a position in the result is not a
    // UnitType number.
    std::vector<UnitRoammingData*> out;
    if (!units) return out;
    for (const auto& unit : *units)
        if (unit && test(*unit)) out.push_back(unit.get());
    return out;
}
}  // namespace

// These accessors may create what they return, so they are not const, and neither are the
// questions below that go through them.
SevenDayRewardRoamingData& PlayerRoammingData::SevenDayReward() { return Created(sevenDayReward); }
AnalyticsRoamingData& PlayerRoammingData::Analytics() { return Created(analytics); }
SettingUserRoammingData& PlayerRoammingData::Setting() { return Created(setting); }
MapUserRomaingData& PlayerRoammingData::MapUserRomaingData() { return Created(mapUserRomaingData); }
QuestUserRoamingData& PlayerRoammingData::QuestUserRoamingData() { return Created(questUserRoamingData); }
EventQuestUserRoamingData& PlayerRoammingData::EventQuestUserRoamingData() { return Created(eventQuestUserRoamingData); }
AdUserRoammingData& PlayerRoammingData::AdUserRoammingData() { return Created(adUserRoammingData); }

void PlayerRoammingData::SetMoney(std::int64_t value, const std::optional<std::string>& source) {
    // Known before the post, so that the listeners of UpdateMoney read this change.
    const std::int64_t change = std::int64_t{SavedRanges::Held(value)} - money;
    // ChangeCurrency returns the same difference, but only after its post, too late for a
    // listener. With 100 coins, SetMoney(-20) stores 0 and records -100, not -120.
    lastMoneyChange_ = change;
    ChangeCurrency(money, value, RecordCurrency::Coin, EventID::UpdateMoney, source);
}

void PlayerRoammingData::SetExp(std::int64_t value, const std::optional<std::string>& source) {
    ChangeCurrency(exp, value, RecordCurrency::Exp, EventID::UpdateExp, source);
}

void PlayerRoammingData::SetTreasureChest(std::int64_t value, const std::optional<std::string>& source) {
    ChangeCurrency(treasureChest, value, RecordCurrency::TreasureChest, EventID::UpdateTreasureChest, source);
}

void PlayerRoammingData::SetPlayerName(const std::string& value) {
    playerName = value;
    if (EventDispatcher* bus = EventDispatcher::Instance()) bus->PostEvent(bus, EventID::UpdatePlayerName, value);
}

void PlayerRoammingData::AddMagicBook(MagicBookType magicBookType, std::int32_t quantity) {
    const auto index = static_cast<std::int32_t>(magicBookType);
    // A negative id is passed over silently; only an id above the last book is logged.
    if (index < 0) return;
    // The stock grows to the id, so an id beyond the last book must never get this far.
    if (index > static_cast<std::int32_t>(MagicBookType::FullJoanofArc)) {
        Log::Error("[Data] No such magic book: " + ToString(magicBookType));
        return;
    }
    const auto slot = static_cast<std::size_t>(index);
    // Read before the resize, so a book the stock does not reach yet counts as 0. A negative
    // quantity takes books away, down to 0 at the least.
    const std::int32_t current = magicBookQtt && slot < magicBookQtt->size() ? (*magicBookQtt)[slot] : 0;
    if (!magicBookQtt) magicBookQtt.emplace();
    // With a stock of 3 entries, adding 2 of book 5 grows it to 6: slots 3 and 4 become 0 and slot
    // 5 becomes 2. The stock is never shortened here.
    if (magicBookQtt->size() <= slot) magicBookQtt->resize(slot + 1, 0);
    (*magicBookQtt)[slot] = SavedRanges::Held(std::int64_t{current} + quantity);
}

std::int32_t PlayerRoammingData::GetMagicBookQuantity(MagicBookType magicBookType) const {
    const auto index = static_cast<std::int32_t>(magicBookType);
    if (index < 0 || !magicBookQtt || static_cast<std::size_t>(index) >= magicBookQtt->size()) {
        Log::Error("[Data] No stock of magic book " + ToString(magicBookType));
        return 0;
    }
    return (*magicBookQtt)[static_cast<std::size_t>(index)];
}

bool PlayerRoammingData::CanShowRatingPopup() {
    // With no menu service installed, no tutorial counts as running and the saved progress alone
    // decides.
    if (const IMenuState* menus = IMenuState::Current(); menus && menus->TutorialRunning()) return false;
    return MapUserRomaingData().MapUnlockedCurrent() >= ConfigConstants::RequireMapIndexShowRating &&
           tutorialCheckpoint >= ConfigConstants::FirstTutorialCheckPoint;
}

bool PlayerRoammingData::CanReceiveAchievement() { return QuestUserRoamingData().CanReceive(); }

// The copy is built from the reflected members; lastMoneyChange_ is not one of them and starts
// again at 0.
std::shared_ptr<PlayerRoammingData> PlayerRoammingData::DeepCopy() const { return engine::ByteSerializer::DeepCopy(*this); }

void PlayerRoammingData::RefreshData() {
    SevenDayReward();
    Analytics().RefreshData();
    Setting();
    // Migrate is handed this record instead of fetching the one DataUtility holds, so the older
    // progress comes from the very record being refreshed, even if it is a copy or not yet in use.
    MapUserRomaingData().Migrate(*this);
    QuestUserRoamingData().Migrate(*this);
    EventQuestUserRoamingData();
    AdUserRoammingData().RefreshData();
    // The flag is saved with the record and keeps this to one run. A second run would overwrite
    // the star points gained since with the old device preference, or with 0 where there is none.
    if (!isConvertTreasureChestStarPoint) {
        isConvertTreasureChestStarPoint = true;
        treasureChestStarPoint = engine::PlayerPrefs::GetInt("CURRENT_STAR_POINT", 0);
    }
    if (units)
        for (const auto& unit : *units)
            if (unit) unit->RefreshData();
}

// No record is passed on: what gets saved is up to DataUtility, not to the object this is called
// on.
void PlayerRoammingData::SaveRoamingData(bool canSaveCloud) { DataUtility::SaveRoammingData(canSaveCloud); }

void PlayerRoammingData::RequestSaveRoamingData(bool canSaveCloud) { DataUtility::RequestSaveRoamingData(canSaveCloud); }

// Looks up by position and relies on each unit standing at its own UnitType number. A missing
// list, a number out of range and an empty slot all give null.
UnitRoammingData* PlayerRoammingData::UnitAt(UnitType unitType) const {
    const auto index = static_cast<std::int32_t>(unitType);
    if (!units || index < 0 || static_cast<std::size_t>(index) >= units->size()) return nullptr;
    return (*units)[static_cast<std::size_t>(index)].get();
}

// Searches by the type each unit reports, so it does not depend on list order. It agrees with
// UnitAt as long as every unit stands at its own number.
UnitRoammingData* PlayerRoammingData::GetUnitData(UnitType type) {
    if (!units) return nullptr;
    for (const auto& unit : *units)
        if (unit && unit->GetUnitType() == type) return unit.get();
    return nullptr;
}

bool PlayerRoammingData::IsUnitUnlocked(UnitType unitType) const {
    const UnitRoammingData* unit = UnitAt(unitType);
    return unit && unit->isUnlocked;
}

bool PlayerRoammingData::IsArtifactUnlocked(ArtifactType artifactType) {
    UnitRoammingData* unit = GetUnitData(ConvertData::GetUnitTypeArtifact(artifactType));
    return unit && unit->IsUnclockedCloth(ConvertData::GetTroopsClothSetsArtifact(artifactType));
}

// An artifact is one cloth set of one unit, so unlocking it means giving that unit the set. The
// unit need not be unlocked itself, but it must have a record.
void PlayerRoammingData::UnlockArtifact(ArtifactType artifactType, bool setEquip) {
    const UnitType kind = ConvertData::GetUnitTypeArtifact(artifactType);
    const TroopClothSets set = ConvertData::GetTroopsClothSetsArtifact(artifactType);
    UnitRoammingData* unit = UnitAt(kind);
    if (!unit) {
        Log::Error("[Data] Unlock artifact fail: " + ToString(artifactType));
        return;
    }
    unit->GotCloth(set);
    // Equipped after GotCloth, so the unit already owns the set it puts on.
    if (setEquip) unit->SetEquipedCostumeType(set);
}

std::vector<UnitRoammingData*> PlayerRoammingData::GetUnitClothUnlocked(TroopClothSets troopCloth) const {
    return UnitsWhere(units, [&](const UnitRoammingData& unit) { return unit.IsUnclockedCloth(troopCloth); });
}

std::vector<UnitRoammingData*> PlayerRoammingData::GetUnitClothEquiped(TroopClothSets troopCloth) const {
    return UnitsWhere(units, [&](const UnitRoammingData& unit) { return unit.IsEquipedCloth(troopCloth); });
}

// Counts wearers across the whole unit list, not just troops picked for a battle. None is ruled
// out, so units without a set never add up to a full one.
bool PlayerRoammingData::IsFullClothEquiped(TroopClothSets troopCloth) const {
    if (!units || units->empty() || troopCloth == TroopClothSets::None) return false;
    return static_cast<std::int32_t>(GetUnitClothEquiped(troopCloth).size()) >= ConfigConstants::LimitNumberTroopUsage;
}

std::int32_t PlayerRoammingData::GetNumberSkillLevelReached(UnitType unitType, std::int32_t requireLevel) {
    UnitRoammingData* unit = GetUnitData(unitType);
    return unit ? unit->GetNumberSkillLevelReached(requireLevel) : 0;
}
