#pragma once
#include <functional>
#include <map>
#include <string>

#include "game/data/CharacterDataSet.h"

// Reads the per-template stats files "Units/{name}".
class GameDataUtility {
public:
    // Every parsed record, the all-zero ones of missing or broken files included; never emptied.
    static inline std::map<std::string, CharacterDataSet> cachedDataSets;

    static CharacterDataSet LoadCharactersConfig(const std::string& templateName);
    // Parsed again on every call.
    static MiscObjDataSet LoadMiscObjConfig(const std::string& templateName);

    static std::string StatsPath(const std::string& templateName) { return "Units/" + templateName; }

    // The path of the file written, and why it was not written (empty when it was).
    using SaveDone = std::function<void(const std::string& path, const std::string& error)>;
    // A developer's copy of edited stats: written as the stats files are, to
    // "dev/Units/<name>.json" in the data folder, for copying into the resources by hand; the
    // game never reads it back. The writer thread writes it; `done` runs on the main thread
    // when FileWriter's answers are collected. A name that is not a plain file name is refused
    // at once. Both outcomes are logged with the path, a failure on standard error.
    static void SaveCharacterConfig(const std::string& templateName, const CharacterDataSet& record, SaveDone done = {});
    static std::string DevStatsFolder();
};
