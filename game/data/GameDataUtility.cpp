/*
 * Turns a template name into a stats record by loading its text resource and parsing it as JSON,
 * and writes edited stats back out as a developer copy. Character stats go through a cache shared
 * by the whole run, while misc object stats skip it. Saving touches neither the cache nor the
 * resources, so a later load in the same run still returns the cached values.
 */
#include "game/data/GameDataUtility.h"

#include <filesystem>

#include "engine/platform/FileSystem.h"
#include "engine/platform/FileWriter.h"
#include "engine/reflect/Serializer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "game/data/BaseData.h"
#include "game/frame/Log.h"

namespace {

// The stats file's name under the resources root, for messages: "Units/Hunter.json".
std::string FileName(const std::string& path) {
    std::filesystem::path file = engine::Resources::FindFile(path, {".json", ".txt", ".bytes"});
    // With no matching file on disk the resource path itself still gives the message a usable
    // name.
    if (file.empty()) return path;
    return std::filesystem::relative(file, engine::Resources::Root()).generic_string();
}

// A file that cannot be read counts as a missing one: the unit gets zero stats, and the error
// names the file and the member.
template <class Record>
Record Parse(const std::string& templateName) {
    Record record;
    const std::string path = GameDataUtility::StatsPath(templateName);
    std::shared_ptr<engine::TextAsset> text = BaseData::Instance().GetDataFromResources<engine::TextAsset>(path, true);
    if (!text) return record;
    try {
        engine::JsonRecord::FromText(text->text, record, FileName(path));
    } catch (const std::exception& e) {
        Log::Error(std::string("[Data] Unit stats file cannot be read, using zero stats: ") + e.what());
        // Parsing fills the record in place, so a failure halfway could leave some members set;
        // starting afresh avoids a mix of read and default stats.
        record = Record();
    }
    return record;
}

}  // namespace

CharacterDataSet GameDataUtility::LoadCharactersConfig(const std::string& templateName) {
    if (auto it = cachedDataSets.find(templateName); it != cachedDataSets.end()) return it->second;
    CharacterDataSet record = Parse<CharacterDataSet>(templateName);
    // A failed parse is stored as well, so its error is logged once per template, and a file
    // repaired during the run is not picked up.
    cachedDataSets.emplace(templateName, record);
    return record;
}

MiscObjDataSet GameDataUtility::LoadMiscObjConfig(const std::string& templateName) {
    return Parse<MiscObjDataSet>(templateName);
}

std::string GameDataUtility::DevStatsFolder() {
    return engine::FileSystem::Combine(engine::FileSystem::DataFolder(), "dev/Units");
}

void GameDataUtility::SaveCharacterConfig(const std::string& templateName, const CharacterDataSet& record,
                                          SaveDone done) {
    const std::string folder = DevStatsFolder();
    // The name becomes part of a path, so it is tested with its extension before anything is
    // queued. On refusal `done` runs inside this call, with an empty path.
    if (!engine::FileSystem::IsPlainFileName(templateName + ".json")) {
        const std::string why = "\"" + templateName + "\" is not a plain file name";
        Log::Alert("[Data] Unit stats not saved: " + why);
        if (done) done({}, why);
        return;
    }
    const std::string path = engine::FileSystem::Combine(folder, templateName + ".json");
    // The stats files' own layout, so the copy can replace one as it stands.
    std::string text = engine::JsonRecord::ToJson(record).dump(1, ' ', false, engine::Json::error_handler_t::replace) + "\n";
    // The record is already turned into text here and the job owns its copies, so the caller may
    // change or drop the record at once.
    engine::FileWriter::Instance().Submit(
        path,
        [folder, path, text = std::move(text)] {
            std::string error;
            // The folder has to exist before the file can be written into it; if it cannot be
            // made, that error is the job's answer.
            if (!engine::FileSystem::CreateDirectories(folder, &error)) return error;
            engine::FileSystem::WriteAllTextAtomic(path, text, &error);
            return error;
        },
        [path, done = std::move(done)](const std::string& error) {
            if (error.empty()) Log::Info("[Data] Unit stats saved to " + path);
            else Log::Alert("[Data] Unit stats not saved to " + path + ": " + error);
            if (done) done(path, error);
        });
}
