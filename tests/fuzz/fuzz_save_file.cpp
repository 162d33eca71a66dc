// The save file as a player's disk may hold it: loaded, read the way the menu reads it, saved,
// and loaded again, which must give back exactly what was saved.
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/FileSystem.h"
#include "engine/reflect/Serializer.h"
#include "game/data/DataUtility.h"
#include "game/data/MapUserRomaingData.h"
#include "game/data/QuestUserRoamingData.h"
#include "game/data/SettingUserRoammingData.h"
#include "game/data/SevenDayRewardRoamingData.h"
#include "game/data/UnitRoammingData.h"

namespace {

using hellas::fuzz::Fail;

// What the home screen, the unit view and the stage map read of a freshly loaded record.
void MenuReads(PlayerRoammingData& record) {
    // Volatile keeps the compiler from dropping the reads. The sum itself means nothing; the calls
    // only have to run on whatever values the file brought in.
    volatile std::int64_t sink = 0;
    sink = sink + record.Money() + record.Exp() + record.TreasureChest() + static_cast<std::int64_t>(record.PlayerName().size());
    // The cast cuts off the fraction after scaling, so a music value of 0.75 adds 7.
    sink = sink + record.Setting().graphicQuantity + static_cast<std::int64_t>(record.Setting().MusicValue() * 10);
    MapUserRomaingData& map = record.MapUserRomaingData();
    sink = sink + map.MapUnlockedCurrent();
    for (auto d : {DifficultyType::EASY, DifficultyType::NORMAL, DifficultyType::HARD})
        sink = sink + map.GetNumberMapUnlocked(d);
    sink = sink + static_cast<int>(map.GetDifficultyCurrent(map.MapUnlockedCurrent()));
    const CampaignRewardData reward = map.GetCampaignReward(GameModeType::Campaign, DifficultyType::NORMAL, map.MapUnlockedCurrent());
    sink = sink + reward.Gold + reward.Exp + reward.Star;
    sink = sink + (SevenDayRewardRoamingData::CanShowButton() ? 1 : 0) + (SevenDayRewardRoamingData::CanShowPopup() ? 1 : 0);
    sink = sink + (record.SevenDayReward().IsReceivedAllReward() ? 1 : 0);
    sink = sink + (record.QuestUserRoamingData().CanReceive() ? 1 : 0) + (record.CanReceiveAchievement() ? 1 : 0);
    sink = sink + (record.CanShowRatingPopup() ? 1 : 0) + (record.IsCompleteTutorial(15) ? 1 : 0);
    // The books, unit kinds and cloth sets below are walked by number and cast to their enums, so
    // a new enumerator past the upper bound is not read until the bound is raised.
    for (int book = 0; book <= 8; ++book) sink = sink + record.GetMagicBookQuantity(static_cast<MagicBookType>(book));
    for (int kind = 0; kind <= 6; ++kind) {
        const auto type = static_cast<UnitType>(kind);
        sink = sink + (record.IsUnitUnlocked(type) ? 1 : 0);
        // The record may have no data for a unit, so costume, prefab name and the four skill and
        // talent slots are read only behind this check. The unlock and skill-count queries run
        // either way.
        if (UnitRoammingData* unit = record.GetUnitData(type)) {
            sink = sink + unit->EquipedCostume() + static_cast<std::int64_t>(unit->GetPrefabName(TroopClothSets::None).size());
            for (int slot = 0; slot < 4; ++slot) sink = sink + unit->GetSkillLevel(slot) + unit->GetTalentLevel(slot);
        }
        sink = sink + record.GetNumberSkillLevelReached(type, 1);
    }
    for (int set = 0; set <= 10; ++set) sink = sink + (record.IsFullClothEquiped(static_cast<TroopClothSets>(set)) ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hellas::fuzz::Boot();
    hellas::fuzz::ClearDataFolder();
    // Drops the record left by the previous input, so that the first RoammingData call below loads
    // the file written here.
    DataUtility::Unload();
    const std::string path = DataUtility::RoammingDataPath();
    // The explicit size keeps zero bytes inside the input.
    hellas::fuzz::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));

    // The reads come before the save, so anything they change in the record is part of what must
    // load back.
    MenuReads(DataUtility::RoammingData());
    if (!DataUtility::SaveRoammingData(false)) Fail("the loaded record cannot be saved");
    DataUtility::FinishWrites();  // the writer thread puts the file on disk
    // This text, not the fuzz input, is the reference for the checks below: the input may be
    // damaged, but the game's own output must read back exactly.
    const std::string saved = hellas::fuzz::ReadFile(path);

    // Without this the next call would hand back the record still in memory, and the comparison
    // would never touch the file.
    DataUtility::Unload();
    PlayerRoammingData& again = DataUtility::RoammingData();
    if (DataUtility::SaveFileProblem() != DataUtility::LoadProblem::None)
        Fail("the file the game wrote is not read back", saved);
    // The comparison is byte for byte, so these dump settings must match the way the game writes
    // its save: no indentation, and invalid UTF-8 replaced instead of throwing. A change of format
    // there has to be repeated here.
    const std::string reread = engine::JsonRecord::ToJson(again).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    if (reread != saved) Fail("the saved record does not load back the same", "saved:  " + saved + "\nloaded: " + reread);
    DataUtility::Unload();
    return 0;
}
