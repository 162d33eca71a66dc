#pragma once
#include <map>
#include <optional>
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

    // Nothing is written on this device: both give an all-zero record.
    static CharacterDataSet SaveCharacterConfig(const std::string& templateName, const std::optional<CharacterDataSet>& configData);
    static MiscObjDataSet SaveMiscObjConfig(const std::string& templateName, const std::optional<MiscObjDataSet>& configData);

    static std::string StatsPath(const std::string& templateName) { return "Units/" + templateName; }
};
