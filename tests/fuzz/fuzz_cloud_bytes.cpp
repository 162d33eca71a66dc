// A cloud copy as another device (or anybody) may have written it: taken over when it passes
// the reader's checks, then saved and loaded back; what the game took over must survive that.
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/reflect/Serializer.h"
#include "game/data/DataUtility.h"
#include "game/data/MapUserRomaingData.h"
#include "game/data/QuestUserRoamingData.h"

namespace {

void WriteSeed(const std::string& folder, const std::string& name, const PlayerRoammingData& record) {
    const std::vector<std::uint8_t> bytes = DataUtility::ObjectToByteArray(&record);
    hellas::fuzz::WriteFile(folder + "/" + name, std::string(bytes.begin(), bytes.end()));
}

}  // namespace

// With HELLAS_FUZZ_WRITE_SEEDS=<folder>, writes the seed corpus (the bytes of a new player and of
// a player well into the game) and stops.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* folder = std::getenv("HELLAS_FUZZ_WRITE_SEEDS");
    if (!folder) return 0;
    hellas::fuzz::Boot();
    hellas::fuzz::ClearDataFolder();
    DataUtility::Unload();
    PlayerRoammingData& record = DataUtility::RoammingData();
    WriteSeed(folder, "new_player.bin", record);
    record.money = 5230;
    record.exp = 870;
    record.treasureChest = 3;
    record.tutorialCheckpoint = 20;
    record.totalTimePlayed = 5123.25;
    record.AddMagicBook(MagicBookType::SpellOfHera, 4);
    record.UnlockArtifact(ArtifactType::AchlysHunter, true);
    record.MapUserRomaingData().UnlockMap(DifficultyType::HARD, 3);
    record.QuestUserRoamingData().SetCompleteQuest(2);
    WriteSeed(folder, "veteran.bin", record);
    std::exit(0);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using hellas::fuzz::Fail;
    hellas::fuzz::Boot();
    hellas::fuzz::ClearDataFolder();
    DataUtility::Unload();
    DataUtility::RoammingData();
    const std::vector<std::uint8_t> bytes(data, data + size);
    if (!DataUtility::SyncRoammingDataFromBytes(bytes)) {
        if (!DataUtility::LoadedRoammingData()) Fail("a refused cloud copy dropped the local record");
        DataUtility::Unload();
        return 0;
    }
    if (!DataUtility::SaveRoammingData(false)) Fail("the record taken over cannot be saved");
    DataUtility::FinishWrites();  // the writer thread puts the file on disk
    const std::string path = DataUtility::RoammingDataPath();
    const std::string saved = hellas::fuzz::ReadFile(path);

    DataUtility::Unload();
    PlayerRoammingData& again = DataUtility::RoammingData();
    if (DataUtility::SaveFileProblem() != DataUtility::LoadProblem::None)
        Fail("the record taken over was saved as a file the game cannot read", saved);
    const std::string reread = engine::JsonRecord::ToJson(again).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    if (reread != saved) Fail("the record taken over does not load back the same", "saved:  " + saved + "\nloaded: " + reread);
    DataUtility::Unload();
    return 0;
}
