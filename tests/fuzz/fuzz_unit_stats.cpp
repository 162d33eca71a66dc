// Unit stats files ("Units/{name}") as a designer's slip or a damaged install may leave them: the
// game reads one, or gives the unit zero stats and says so; it never crashes or lets a fault out.
// What it reads writes back and reads again the same, and a castle's reader of the same file
// sees the same battle stats.
#include <exception>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "engine/reflect/Serializer.h"
#include "engine/resources/Resources.h"
#include "game/data/BaseData.h"
#include "game/data/CharacterDataSet.h"
#include "game/data/GameDataUtility.h"

namespace {

constexpr const char* kName = "Fuzz";

const std::string& StatsRoot() {
    static const std::string root = [] {
        const std::string folder = hellas::fuzz::DataFolder() + "-stats";
        std::filesystem::create_directories(folder + "/Units");
        engine::Resources::SetRoot(folder);
        return folder;
    }();
    return root;
}

// Every cache between the file and the record, so each input is read afresh.
void ForgetStats() {
    engine::Resources::ClearCache();
    BaseData::Instance().objectDataCache.ClearCache();
    GameDataUtility::cachedDataSets.erase(kName);
}

// The record as the file itself says, or none when the game must refuse the file.
template <class Record>
bool ReadsAs(const std::string& text, Record& out) {
    try {
        engine::JsonRecord::FromText(text, out, "Fuzz.json");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hellas::fuzz::Boot();
    const std::string& root = StatsRoot();
    const std::string text(reinterpret_cast<const char*>(data), size);
    hellas::fuzz::WriteFile(root + "/Units/" + kName + ".json", text);
    ForgetStats();

    CharacterDataSet loaded;
    MiscObjDataSet castle;
    try {
        loaded = GameDataUtility::LoadCharactersConfig(kName);
        castle = GameDataUtility::LoadMiscObjConfig(kName);
    } catch (const std::exception& e) {
        hellas::fuzz::Fail(std::string("a stats file lets a fault out of the reader: ") + e.what(), text);
    }
    const engine::Json got = engine::JsonRecord::ToJson(loaded);

    CharacterDataSet expected;
    if (!ReadsAs(text, expected)) expected = CharacterDataSet();  // refused: zero stats
    if (got != engine::JsonRecord::ToJson(expected))
        hellas::fuzz::Fail("the stats read are neither the file's nor zero", got.dump());

    CharacterDataSet again;
    try {
        engine::JsonRecord::FromJson(got, again, "Fuzz-written.json");
    } catch (const std::exception& e) {
        hellas::fuzz::Fail(std::string("read stats write what the reader refuses: ") + e.what(), got.dump());
    }
    if (engine::JsonRecord::ToJson(again) != got)
        hellas::fuzz::Fail("read stats do not read back the same", got.dump());

    // A file the troop reader takes, the castle reader takes too, with the same battle stats.
    if (got != engine::JsonRecord::ToJson(CharacterDataSet()) &&
        engine::JsonRecord::ToJson(castle.battleStats) != engine::JsonRecord::ToJson(loaded.battleStats))
        hellas::fuzz::Fail("the troop and castle readers see different battle stats", got.dump());
    return 0;
}
