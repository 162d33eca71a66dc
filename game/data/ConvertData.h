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

// Every value of an enumeration, in number order; the enumerations the game lists by name.
template <class T>
struct EnumValues;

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
        std::vector<std::string> out;
        for (T v : EnumValues<T>::All()) out.push_back(ToString(v));
        return out;
    }
};

// The values first..last of an enumeration numbered without gaps.
template <class T, int First, int Last>
struct EnumRange {
    static std::vector<T> All() {
        std::vector<T> out;
        for (int i = First; i <= Last; ++i) out.push_back(static_cast<T>(i));
        return out;
    }
};

template <>
struct EnumValues<ItemType> {
    static std::vector<ItemType> All() {
        return {ItemType::Coin,         ItemType::Exp,          ItemType::MagicBook,  ItemType::TreaSureChest,
                ItemType::Artifact,     ItemType::SpeedUpBattle, ItemType::CampaignStar, ItemType::UnlockTest,
                ItemType::UnlockLog,    ItemType::GiftCode};
    }
};
template <>
struct EnumValues<ArtifactType> : EnumRange<ArtifactType, -1, ArtifactTypeCount - 1> {};
template <>
struct EnumValues<TreasureItems> : EnumRange<TreasureItems, 0, TreasureItemsCount - 1> {};
template <>
struct EnumValues<MagicBookType> : EnumRange<MagicBookType, -1, 18> {};
template <>
struct EnumValues<TroopClothSets> : EnumRange<TroopClothSets, 0, 10> {};
template <>
struct EnumValues<UnitType> : EnumRange<UnitType, -1, 9> {};
template <>
struct EnumValues<QuestTargetType> : EnumRange<QuestTargetType, 0, 49> {};
template <>
struct EnumValues<DifficultyType> : EnumRange<DifficultyType, -1, 2> {};
template <>
struct EnumValues<GameModeType> : EnumRange<GameModeType, 0, 2> {};
