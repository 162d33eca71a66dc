#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/Serializer.h"
#include "game/data/BaseItem.h"
#include "game/data/PlayerRoammingData.h"
#include "game/frame/Log.h"

class PopupPromoItem;

// Owner of the one loaded player record: loads it on first use (or makes a new player), writes
// it to "PlayerRoammingData.json" and, when a save asks for it, the cloud copy (ICloudSave),
// grants and spends items, and asks the scene's save queue for writes.
//
// The file is written atomically, and the file it replaces is kept as
// "PlayerRoammingData.json.bak". A file that cannot be parsed is never overwritten: it is moved
// aside ("….damaged") and the backup is tried, itself moved aside ("….bak.damaged") when it
// fails too. A member that cannot be read costs only that member (the file is kept as
// "….damaged"). A file that cannot be opened is left alone and nothing is saved in that run.
// The player is told on standard error and by the menu (TakeSaveFileNotice).
class DataUtility {
public:
    static inline const std::array<const char*, 7> DEFAULT_PLAYER_UNITS = {
        "OstrelHorse", "Hunter", "SwordMan", "Bowman", "Hoplite", "Priest", "Cyclops"};
    static inline const std::array<const char*, 3> DEFAULT_UNLOCKED_UNITS = {"OstrelHorse", "Hunter", "SwordMan"};
    static constexpr const char* FileName = "PlayerRoammingData.json";

    // Money at the first load or the last save, for the coin effect.
    static inline std::int32_t lastMoneyAvailable = 0;
    // Game time of the last save, for the play-time counter.
    static inline double lastTimeSavedLocal = 0.0;

    // The loaded record, loading it first.
    static PlayerRoammingData& RoammingData();
    // The loaded record, or none when nothing is loaded yet.
    static PlayerRoammingData* LoadedRoammingData() { return playerRoammingData.get(); }
    static std::string RoammingDataPath();
    static std::string BackupPath() { return RoammingDataPath() + ".bak"; }

    // What happened to the save file at this run's load.
    enum class LoadProblem {
        None,
        RestoredBackup,    // the file could not be parsed; the backup was loaded
        StartedNewPlayer,  // neither the file nor a backup could be parsed
        ResetMembers,      // some members could not be read and kept their constructor values
        CannotOpen,        // the file (or the backup needed) could not be opened: saving is held
    };
    static LoadProblem SaveFileProblem() { return loadProblem; }
    // Where the unreadable file was moved (or copied, for reset members); empty when none.
    static const std::string& DamagedFilePath() { return damagedFilePath; }
    // Where an unreadable backup was moved; empty when none.
    static const std::string& DamagedBackupPath() { return damagedBackupPath; }
    // The paths of the members that were reset, as the file names them ("03.00", "units[2]").
    static const std::vector<std::string>& ResetMemberPaths() { return resetMembers; }
    // True while nothing may be written: this run could not open the file it would replace.
    static bool SavingHeld() { return savingHeld; }
    // True while a new player's record is being made.
    static bool IsCreatingPlayer() { return creatingPlayer; }

    // What the menu tells the player about this run's load; given once per run.
    struct SaveFileNotice {
        std::string title;
        std::string message;
    };
    static std::optional<SaveFileNotice> TakeSaveFileNotice();
    // Why progress of this run is not on disk at quit (the last save failed, or saving was
    // held); empty when everything was saved.
    static std::string UnsavedProgressAtQuit();

    // Queues the whole record under "user_data" in the scene's save queue; nothing without one.
    static void RequestSaveRoamingData(bool canSaveCloud);
    // The same for any record of the graph (it is what the queue keeps).
    static void RequestSaveRecord(ISaveRoamingData* record, bool canSaveCloud);
    // Serializes now and hands the file work to the writer thread; false when there is no
    // record or saving is held. A failed write is said once until one succeeds again, and asks
    // the queue for another save.
    static bool SaveRoammingData(bool canSaveCloud);
    // Whether the last write that has answered failed.
    static bool LastSaveFailed() { return saveFailing; }
    // Takes the writer's answers (main thread; the frame does it through its queue).
    static void CollectWrites();
    // Waits for every handed-over write and takes the answers.
    static void FinishWrites();

    template <engine::Reflected T>
    static std::vector<std::uint8_t> ObjectToByteArray(const T* data) {
        return engine::ByteSerializer::ToBytes(data);
    }
    // None for no bytes; throws engine::DataError for bytes that fail the checks or hold another
    // record type.
    template <engine::Reflected T>
    static std::shared_ptr<T> ByteArrayToObject(const std::vector<std::uint8_t>& bytes) {
        return engine::ByteSerializer::FromBytes<T>(bytes);
    }

    // Makes `data` the loaded record, refreshes it and asks for a save with the cloud copy.
    static void SyncRoammingData(std::shared_ptr<PlayerRoammingData> data);
    // The cloud copy's bytes: taken over when they pass every check; refused with an error (and
    // false) otherwise, keeping the local record.
    static bool SyncRoammingDataFromBytes(const std::vector<std::uint8_t>& bytes);
    // Deletes the save file (and its backup) and starts a new player when it existed; deletes
    // every preference in any case.
    static void ClearData();
    // Forgets the loaded record and this run's counters, so that the next use loads again.
    static void Unload();

    // Grants (DataUtilityGrants.cpp). `source` names where a grant came from in the analytics
    // reports of its change; `saveData` queues one save of the whole record after the change.
    static void AddData(std::int32_t id, std::int32_t quantity, ItemType itemType,
                        const std::optional<std::string>& source, bool saveData);
    static void AddData(const BaseItem* reward, const std::optional<std::string>& source, bool saveData);
    static void AddData(const BaseItem& reward, const std::optional<std::string>& source, bool saveData) {
        AddData(&reward, source, saveData);
    }
    // A list is granted whole or not at all: one item that the game does not have refuses the
    // whole list. A balance at its limit stays there.
    template <class T>
    static void AddData(const std::vector<T>* rewards, const std::optional<std::string>& source, bool saveData) {
        if (!rewards) {
            Log::Error("[Data] Add data list item null");
            return;
        }
        bool refused = false;
        for (const T& reward : *rewards) refused = !CheckGrant(reward) || refused;
        if (refused) {
            Log::Error("[Data] Reward list refused, nothing of it is granted");
            return;
        }
        for (const T& reward : *rewards) AddData(&reward, source, false);
        if (saveData) RequestSaveRoamingData(true);
    }
    template <class T>
    static void AddData(const std::vector<T>& rewards, const std::optional<std::string>& source, bool saveData) {
        AddData(&rewards, source, saveData);
    }

    // Spends by granting negated copies; the given items are not changed. A balance does not go
    // below 0; callers ask CanSpentData first, so that nothing is had for less.
    template <class T>
    static void AddSpentData(const std::vector<T>* items, const std::optional<std::string>& source, bool saveData) {
        if (!items) {
            Log::Error("[Data] Data null");
            return;
        }
        std::vector<BaseItem> spent;
        spent.reserve(items->size());
        for (const T& item : *items) {
            std::optional<BaseItem> negated = Negated(item);
            if (!negated) {
                Log::Error("[Data] Cost list refused, nothing of it is spent");
                return;
            }
            spent.push_back(*negated);
        }
        AddData(&spent, source, saveData);
    }
    static void AddSpentData(const BaseItem* data, const std::optional<std::string>& source, bool saveData);

    static bool CanSpentData(const BaseItem& reward);
    template <class T>
    static bool CanSpentData(const std::vector<T>& cost) {
        for (const T& item : cost)
            if (!CanSpentData(item)) return false;
        return true;
    }
    template <class T>
    static std::vector<T> GetNotEnoughtItems(const std::vector<T>& items) {
        std::vector<T> out;
        for (const T& item : items)
            if (!CanSpentData(item)) out.push_back(item);
        return out;
    }
    static bool CanPurchase(const BaseItem& item);
    static bool CanPurchase(const std::vector<BaseItem>* rewards);
    // Whether a remote-configured offer may be shown now; never without a start-up object,
    // whose version and local clock it needs. Decided with the promo service
    // (game/online/PromoEligibility.cpp), whose shows of this run it counts.
    static bool CanOpen(const PopupPromoItem& data);

private:
    // None, with an error, for the one quantity whose negation has no 32-bit value.
    static std::optional<BaseItem> Negated(const BaseItem& item);
    // Whether the game has the item; an item that fails is reported by name.
    static bool CheckGrant(const BaseItem& item);
    static std::shared_ptr<PlayerRoammingData> CreateNewPlayer();
    static std::shared_ptr<PlayerRoammingData> LoadFromDisk();
    static std::shared_ptr<PlayerRoammingData> LoadBackup();
    static void HoldSaving(const std::string& reason);
    // The writer thread's part: backup, then the atomic write. An error text, or empty.
    static std::string WriteFile(const std::string& path, const std::string& json);
    static void OnWritten(const std::string& error, const std::string& savedLog);

    static inline std::shared_ptr<PlayerRoammingData> playerRoammingData;
    static inline LoadProblem loadProblem = LoadProblem::None;
    static inline std::string damagedFilePath;
    static inline std::string damagedBackupPath;
    static inline std::vector<std::string> resetMembers;
    static inline std::string openError;
    static inline bool savingHeld = false;
    static inline bool creatingPlayer = false;
    static inline bool noticeTaken = false;
    static inline bool saveFailing = false;
    static inline std::string lastWriteError;
};
