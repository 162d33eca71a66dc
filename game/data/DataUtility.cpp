#include "game/data/DataUtility.h"

#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Time.h"
#include "engine/platform/FileSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/abilities/Talent.h"
#include "game/data/AutoSaveData.h"
#include "game/data/BaseData.h"
#include "game/data/ConvertData.h"
#include "game/data/DataSaveConstants.h"
#include "game/devtools/CheatUI.h"
#include "game/frame/GameAudioManager.h"
#include "game/frame/GameSetup.h"
#include "game/frame/IPlayerRecord.h"
#include "game/frame/PathObjectConstants.h"
#include "game/online/GameServicesWrapper.h"
#include "game/online/PopupPromoItem.h"
#include "game/online/PopupPromoService.h"
#include "game/ui/UIEffectContextRenderer.h"

namespace {

// What the start-up object reads in the record, on the loaded one.
class LoadedRecordView : public IPlayerRecord {
public:
    std::int32_t GraphicSetting() const override { return Record().Setting().graphicQuantity; }
    std::string AuthToken() const override { return Record().AuthToken(); }
    std::int64_t Money() const override { return Record().Money(); }
    std::int64_t Exp() const override { return Record().Exp(); }
    std::int64_t TreasureChest() const override { return Record().TreasureChest(); }
    std::int32_t MapUnlockedCurrent() const override { return Record().MapUserRomaingData().MapUnlockedCurrent(); }
    std::int64_t TimeStartGameSeconds() const override { return Record().Analytics().TimeStartGameSeconds(); }
    std::int64_t NumberShowRewardAd() const override { return Record().Analytics().NumberShowRewardAdComplete(); }
    std::int64_t NumberShowInterAd() const override { return Record().Analytics().NumberShowInterAdComplete(); }
    void SetNumberShowRewardAd(std::int64_t value) override { Record().Analytics().SetNumberShowRewardAdComplete(value); }
    void SetNumberShowInterAd(std::int64_t value) override { Record().Analytics().SetNumberShowInterAdComplete(value); }

private:
    static PlayerRoammingData& Record() { return DataUtility::RoammingData(); }
};

const bool providerInstalled = [] {
    IPlayerRecord::SetProvider([]() -> IPlayerRecord* {
        static LoadedRecordView view;
        return &view;
    });
    return true;
}();

// Parses a save file; none with the reason in `error` when it is not a record.
std::shared_ptr<PlayerRoammingData> ReadRecord(const std::string& path, std::string& error) {
    std::string text;
    if (!engine::FileSystem::ReadAllText(path, text, &error)) return nullptr;
    try {
        engine::Json json = engine::JsonRecord::Parse(text, path);
        if (!json.is_object()) {
            error = path + ": not a saved record (" + engine::JsonTypeName(json) + ")";
            return nullptr;
        }
        auto record = std::make_shared<PlayerRoammingData>();
        engine::JsonRecord::FromJson(json, *record, path);
        return record;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

// A name next to `path` that no file has yet.
std::string FreeName(const std::string& path, const std::string& suffix) {
    std::string candidate = path + suffix;
    for (int n = 1; engine::FileSystem::Exists(candidate); ++n) candidate = path + suffix + "-" + std::to_string(n);
    return candidate;
}

// The save text as the log shows it: the player id is the server's auth token.
std::string MaskedForLog(engine::Json json) {
    if (auto it = json.find("playerId"); it != json.end() && !it->is_null()) *it = "***";
    return json.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

}  // namespace

std::string DataUtility::RoammingDataPath() {
    return engine::FileSystem::Combine(engine::FileSystem::DataFolder(), FileName);
}

PlayerRoammingData& DataUtility::RoammingData() {
    if (playerRoammingData) return *playerRoammingData;
    std::shared_ptr<PlayerRoammingData> loaded = LoadFromDisk();
    // A new player is stored by CreateNewPlayer itself, before its setters post their events.
    if (!loaded) loaded = CreateNewPlayer();
    playerRoammingData = loaded;
    lastMoneyAvailable = loaded->money;
    loaded->RefreshData();
    RequestSaveRoamingData(true);
    return *loaded;
}

std::shared_ptr<PlayerRoammingData> DataUtility::LoadFromDisk() {
    const std::string path = RoammingDataPath();
    if (!engine::FileSystem::Exists(path)) return nullptr;
    std::string error;
    if (auto record = ReadRecord(path, error)) {
        Log::Info("Loaded RoammingData path " + path);
        return record;
    }
    Log::Error("[Data] The save file cannot be read: " + error);
    // Kept aside, never overwritten: the next save would otherwise replace it and its backup.
    damagedFilePath = FreeName(path, ".damaged");
    std::string moveError;
    if (!engine::FileSystem::Move(path, damagedFilePath, &moveError)) {
        Log::Error("[Data] The unreadable save file cannot be moved aside: " + moveError);
        damagedFilePath = path;
    } else {
        Log::Error("[Data] The unreadable save file is kept as " + damagedFilePath);
    }
    const std::string backup = BackupPath();
    if (engine::FileSystem::Exists(backup)) {
        std::string backupError;
        if (auto record = ReadRecord(backup, backupError)) {
            Log::Info("Loaded RoammingData path " + backup);
            loadProblem = LoadProblem::RestoredBackup;
            return record;
        }
        Log::Error("[Data] The backup cannot be read either: " + backupError);
    }
    loadProblem = LoadProblem::StartedNewPlayer;
    return nullptr;
}

std::shared_ptr<PlayerRoammingData> DataUtility::CreateNewPlayer() {
    auto record = std::make_shared<PlayerRoammingData>();
    playerRoammingData = record;
    record->SetPlayerName("玩家");
    record->SetMoney(100);
    record->SetExp(0);
    record->talentPoint = 0;
    record->magicBookQtt = std::vector<std::int32_t>{1, 1, 1, 0, 0, 0, 0, 0, 0};
    record->lastUnitsReleased.emplace();
    record->claimedAchievementRewards.emplace();
    record->unlockedAchievements.emplace();
    PlayerRoammingData::UnitList units;
    for (const char* name : DEFAULT_PLAYER_UNITS) {
        auto unit = std::make_shared<UnitRoammingData>();
        unit->prefabName = name;
        unit->isUnlocked = std::find_if(DEFAULT_UNLOCKED_UNITS.begin(), DEFAULT_UNLOCKED_UNITS.end(), [&](const char* n) {
                               return std::string_view(n) == name;
                           }) != DEFAULT_UNLOCKED_UNITS.end();
        std::size_t talents = 0;
        const std::string templatePath = PathObjectConstants::GetUnit(name);
        if (engine::GameObject* unitTemplate = BaseData::Instance().GetDataFromResources<engine::GameObject>(templatePath, true))
            talents = unitTemplate->GetComponents<Talent>().size();
        else
            Log::Error("[Data] Missing unit template \"" + templatePath + "\": the unit starts with no talents");
        unit->talentLevels = std::vector<std::int32_t>(talents, 0);
        units.push_back(std::move(unit));
    }
    record->units = std::move(units);
    return record;
}

void DataUtility::RequestSaveRoamingData(bool canSaveCloud) {
    if (!playerRoammingData) {
        Log::Error("[Data] Save data null");
        return;
    }
    RequestSaveRecord(playerRoammingData.get(), canSaveCloud);
}

void DataUtility::RequestSaveRecord(ISaveRoamingData* record, bool canSaveCloud) {
    AutoSaveData* queue = AutoSaveData::Instance();
    if (!queue) return;
    // The queue keeps a record alive; one that is not shared (a test's own) stands for the
    // loaded record, which is what every save writes anyway.
    std::shared_ptr<ISaveRoamingData> kept = record ? record->weak_from_this().lock() : nullptr;
    if (!kept) kept = playerRoammingData;
    if (!kept) {
        Log::Error("[Data] Save data null");
        return;
    }
    queue->AddStack(DataSaveConstants::UserData, std::move(kept), canSaveCloud);
}

bool DataUtility::WriteFile(const std::string& json) {
    const std::string path = RoammingDataPath();
    std::string error;
    if (engine::FileSystem::Exists(path)) {
        // Keep the file being replaced: a hard link costs nothing, a copy is the fallback.
        const std::string staging = BackupPath() + ".tmp";
        std::error_code ec;
        std::filesystem::remove(staging, ec);
        std::filesystem::create_hard_link(path, staging, ec);
        if (ec) {
            ec.clear();
            std::filesystem::copy_file(path, staging, std::filesystem::copy_options::overwrite_existing, ec);
        }
        if (!ec) std::filesystem::rename(staging, BackupPath(), ec);
        if (ec) {
            std::filesystem::remove(staging, ec);
            error = "the backup cannot be made";
        }
    }
    if (error.empty() && engine::FileSystem::WriteAllTextAtomic(path, json, &error)) {
        if (saveFailing) Log::Info("[Data] The save file can be written again");
        saveFailing = false;
        return true;
    }
    if (!saveFailing) Log::Error("[Data] The save file cannot be written, will try again: " + error);
    saveFailing = true;
    return false;
}

bool DataUtility::SaveRoammingData(bool canSaveCloud) {
    if (!playerRoammingData) {
        Log::Error("[Data] Save data null");
        return false;
    }
    PlayerRoammingData& record = *playerRoammingData;
    const double now = engine::Time::time();
    record.totalTimePlayed += now - lastTimeSavedLocal;
    lastTimeSavedLocal = now;

    const std::int32_t difference = record.money - lastMoneyAvailable;
    if (difference != 0) {
        Log::Info("<color=#ff00ff>Money is changed</color> " + std::to_string(difference));
        GameAudioManager* audio = GameAudioManager::Current();
        if (difference > 0) {
            if (UIEffectContextRenderer* effects = UIEffectContextRenderer::Current()) effects->EmitCoinEarn(difference);
            if (audio) audio->PlaySoundFx("Coins 02");
        } else if (audio) {
            audio->PlaySoundFx("Coin and Purse 05");
        }
    }
    lastMoneyAvailable = record.money;

    const engine::Json json = engine::JsonRecord::ToJson(record);
    if (!WriteFile(json.dump(-1, ' ', false, engine::Json::error_handler_t::replace))) return false;
    if (Log::isShowLog) Log::Info("<b>Local PlayerRoammingData is Saved!</b>\n" + MaskedForLog(json));
    if (canSaveCloud) GameServicesWrapper::WriteSavedGame(ObjectToByteArray(&record), nullptr);
    return true;
}

void DataUtility::SyncRoammingData(std::shared_ptr<PlayerRoammingData> data) {
    playerRoammingData = std::move(data);
    if (playerRoammingData) playerRoammingData->RefreshData();
    RequestSaveRoamingData(true);
    Log::Info("Synced player roamming data.");
}

bool DataUtility::SyncRoammingDataFromBytes(const std::vector<std::uint8_t>& bytes) {
    std::shared_ptr<PlayerRoammingData> data;
    try {
        data = ByteArrayToObject<PlayerRoammingData>(bytes);
    } catch (const std::exception& e) {
        Log::Error(std::string("[Data] The cloud copy is refused, the local record is kept: ") + e.what());
        return false;
    }
    if (!data) {
        Log::Error("[Data] The cloud copy is empty, the local record is kept");
        return false;
    }
    SyncRoammingData(std::move(data));
    return true;
}

void DataUtility::ClearData() {
    const std::string path = RoammingDataPath();
    if (engine::FileSystem::Exists(path)) {
        engine::FileSystem::Delete(path);
        // The backup would otherwise bring the old player back after an unreadable file.
        engine::FileSystem::Delete(BackupPath());
        CreateNewPlayer();
        playerRoammingData->RefreshData();
        RequestSaveRoamingData(true);
        Log::Info("<b>PlayerRoammingData is Clean!</b>");
    }
    engine::PlayerPrefs::DeleteAll();
}

void DataUtility::Unload() {
    playerRoammingData.reset();
    Source.reset();
    lastMoneyAvailable = 0;
    lastTimeSavedLocal = 0.0;
    loadProblem = LoadProblem::None;
    damagedFilePath.clear();
    saveFailing = false;
}

void DataUtility::AddData(std::int32_t id, std::int32_t quantity, ItemType itemType,
                          const std::optional<std::string>& source, bool saveData) {
    BaseItem item(id, quantity, itemType);
    AddData(&item, source, saveData);
}

void DataUtility::AddData(const BaseItem* reward, const std::optional<std::string>& source, bool saveData) {
    if (!reward) {
        Log::Error("[Data] Add data item null");
        return;
    }
    GrantTotals totals;
    if (!CheckGrant(*reward, totals)) return;
    const ItemType type = reward->ItemType();
    const std::int32_t quantity = reward->quantity;
    const std::int32_t id = reward->id;
    Source = source;
    PlayerRoammingData& record = RoammingData();
    switch (type) {
    case ItemType::Coin: record.SetMoney(record.Money() + quantity); break;
    case ItemType::Exp: record.SetExp(record.Exp() + quantity); break;
    case ItemType::MagicBook: record.AddMagicBook(static_cast<MagicBookType>(id), quantity); break;
    case ItemType::TreaSureChest: record.AddTreasureChest(quantity); break;
    case ItemType::Artifact: record.UnlockArtifact(static_cast<ArtifactType>(id), false); break;
    case ItemType::SpeedUpBattle: record.Setting().SetCanSpeedUpBattle(true); break;
    case ItemType::CampaignStar: record.SetTreasureChestStarPoint(record.TreasureChestStarPoint() + quantity); break;
    case ItemType::UnlockTest:
        if (GameSetup* setup = GameSetup::Instance()) {
            setup->SetIsTest(true);
            setup->SetShowLog(true);
        }
        if (CheatUI* cheat = CheatUI::Instance()) cheat->SetupCheat();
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
    if (const std::optional<BaseItem> spent = Negated(*data)) AddData(&*spent, source, saveData);
}

std::optional<BaseItem> DataUtility::Negated(const BaseItem& item) {
    if (item.quantity == std::numeric_limits<std::int32_t>::min()) {
        Log::Error("[Data] Cost refused, " + Describe(item) + ": the quantity cannot be spent");
        return std::nullopt;
    }
    return BaseItem(item.id, -item.quantity, item.type);
}

bool DataUtility::CheckGrant(const BaseItem& item, GrantTotals& totals) {
    // Rewards come from outside too (server answers, gift codes, remote offers): an id or a
    // count the game does not have must never reach the record.
    auto refuse = [&](const std::string& why) {
        Log::Error("[Data] Reward refused, " + Describe(item) + ": " + why);
        return false;
    };
    auto fits = [](std::int64_t balance, std::int64_t pending, std::int64_t quantity) {
        const std::int64_t after = balance + pending + quantity;
        return after >= std::numeric_limits<std::int32_t>::min() && after <= std::numeric_limits<std::int32_t>::max();
    };
    auto add = [&](std::int64_t balance, std::int64_t& pending) {
        if (!fits(balance, pending, item.quantity)) return refuse("the balance would pass the 32-bit range");
        pending += item.quantity;
        return true;
    };
    switch (item.ItemType()) {
    case ItemType::Coin: return add(RoammingData().Money(), totals.money);
    case ItemType::Exp: return add(RoammingData().Exp(), totals.exp);
    case ItemType::TreaSureChest: return add(RoammingData().TreasureChest(), totals.chests);
    case ItemType::CampaignStar: return add(RoammingData().TreasureChestStarPoint(), totals.starPoints);
    case ItemType::MagicBook: {
        if (item.id < 0 || static_cast<std::size_t>(item.id) >= totals.books.size()) return refuse("no such magic book");
        const PlayerRoammingData& record = RoammingData();
        const auto index = static_cast<std::size_t>(item.id);
        const std::int64_t stock = record.magicBookQtt && index < record.magicBookQtt->size() ? (*record.magicBookQtt)[index] : 0;
        return add(stock, totals.books[index]);
    }
    case ItemType::Artifact:
        if (item.id < 0 || item.id >= ArtifactTypeCount) return refuse("no such artifact");
        return true;
    case ItemType::SpeedUpBattle:
    case ItemType::UnlockTest:
    case ItemType::UnlockLog:
    // Known but never granted: the grant says so itself.
    case ItemType::GiftCode: return true;
    }
    return refuse("no such kind of item");
}

std::string DataUtility::Describe(const BaseItem& item) {
    return ToString(item.ItemType()) + " id " + std::to_string(item.id) + " quantity " + std::to_string(item.quantity);
}

bool DataUtility::CanSpentData(const BaseItem& reward) {
    PlayerRoammingData& record = RoammingData();
    switch (reward.ItemType()) {
    case ItemType::Exp: return record.Exp() >= reward.quantity;
    case ItemType::Coin: return record.Money() >= reward.quantity;
    default: Log::Error("[Data] Not implement: " + ToString(reward.ItemType())); return true;
    }
}

bool DataUtility::CanPurchase(const BaseItem& item) {
    PlayerRoammingData& record = RoammingData();
    switch (item.ItemType()) {
    case ItemType::Artifact: {
        const auto artifact = static_cast<ArtifactType>(item.id);
        return record.IsUnitUnlocked(ConvertData::GetUnitTypeArtifact(artifact)) && !record.IsArtifactUnlocked(artifact);
    }
    case ItemType::SpeedUpBattle: return !record.Setting().CanSpeedUpBattle();
    default: return true;
    }
}

bool DataUtility::CanPurchase(const std::vector<BaseItem>* rewards) {
    if (!rewards) return true;
    for (const BaseItem& item : *rewards)
        if (!CanPurchase(item)) return false;
    return true;
}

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
    return CanPurchase(data.Items());
}
