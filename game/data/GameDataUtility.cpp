#include "game/data/GameDataUtility.h"

#include <filesystem>

#include "engine/reflect/Serializer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "game/data/BaseData.h"
#include "game/frame/Log.h"

namespace {

// The stats file's name under the resources root, for messages: "Units/Hunter.json".
std::string FileName(const std::string& path) {
    std::filesystem::path file = engine::Resources::FindFile(path, {".json", ".txt", ".bytes"});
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
        record = Record();
    }
    return record;
}

}  // namespace

CharacterDataSet GameDataUtility::LoadCharactersConfig(const std::string& templateName) {
    if (auto it = cachedDataSets.find(templateName); it != cachedDataSets.end()) return it->second;
    CharacterDataSet record = Parse<CharacterDataSet>(templateName);
    cachedDataSets.emplace(templateName, record);
    return record;
}

MiscObjDataSet GameDataUtility::LoadMiscObjConfig(const std::string& templateName) {
    return Parse<MiscObjDataSet>(templateName);
}
