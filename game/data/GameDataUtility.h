#pragma once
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
};
