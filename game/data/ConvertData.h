#pragma once
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "game/defs/MagicBookType.h"
#include "game/defs/ArtifactType.h"
#include "game/defs/TreasureItems.h"
#include "game/defs/DifficultyType.h"
#include "game/defs/GameModeType.h"
#include "game/defs/ItemType.h"
#include "game/defs/QuestTargetType.h"
#include "game/defs/TroopClothSets.h"
#include "game/defs/UnitEnums.h"

// Every value of an enumeration, in number order: the members of its name table.
template <NamedEnum T>
struct EnumValues {
    static std::vector<T> All() { return AllValues<T>(); }
};

// Conversions between the game's numbered kinds. The numbering is stored in saves and assets, so
// most conversions follow the numbering rule rather than a table.
class ConvertData {
public:
    static UnitType GetUnitTypeArtifact(ArtifactType artifactType);
    static TroopClothSets GetTroopsClothSetsArtifact(ArtifactType artifactType);
    static ArtifactType GetArtifactType(TroopClothSets troopCloth, UnitType unitType);
    static TroopClothSets GetTroopsClothSetsTreasure(TreasureItems treasureType);
    static MagicBookType GetMagicBookType(TreasureItems type);
    static MagicBookType GetMagicBookType(TroopClothSets troopCloth);
    static UnitType GetUnitType(QuestTargetType sourceTargetType);
    static TroopClothSets GetClothType(QuestTargetType type);
    static PriorityUnitType GetPriorityType(UnitType unitType);
    static int GetSkillLevel(int level);
    static bool IsCampaignMode(QuestTargetType targetType);
    static bool IsConsecutiveCampaignMode(QuestTargetType targetType);
    static bool IsPlayCampaignMode(QuestTargetType targetType);
    static bool IsDifficultyValid(DifficultyType type, QuestTargetType questTargetType);
    static std::string CapitalizeFirstLetter(const std::string& value);
    // Every letter of the game's scripts in capitals, whatever the locale of the machine.
    static std::string ToUpperInvariant(const std::string& value);

    template <class T>
    static int EnumCount() {
        return static_cast<int>(EnumValues<T>::All().size());
    }
    template <class T>
    static std::vector<std::string> EnumToListString() {
        return AllNames<T>();
    }
};
