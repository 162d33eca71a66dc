#pragma once
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "game/abilities/MagicBookType.h"
#include "game/data/ArtifactType.h"
#include "game/data/TreasureItems.h"
#include "game/frame/DifficultyType.h"
#include "game/frame/GameModeType.h"
#include "game/frame/ItemType.h"
#include "game/frame/QuestTargetType.h"
#include "game/frame/TroopClothSets.h"
#include "game/units/UnitEnums.h"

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

namespace convert_detail {
template <class T>
std::vector<T> Range(int first, int last) {
    std::vector<T> out;
    for (int i = first; i <= last; ++i) out.push_back(static_cast<T>(i));
    return out;
}
}  // namespace convert_detail

template <>
struct EnumValues<ItemType> {
    static std::vector<ItemType> All() {
        return {ItemType::Coin,         ItemType::Exp,          ItemType::MagicBook,  ItemType::TreaSureChest,
                ItemType::Artifact,     ItemType::SpeedUpBattle, ItemType::CampaignStar, ItemType::UnlockTest,
                ItemType::UnlockLog,    ItemType::GiftCode};
    }
};
template <>
struct EnumValues<ArtifactType> {
    static std::vector<ArtifactType> All() { return convert_detail::Range<ArtifactType>(-1, ArtifactTypeCount - 1); }
};
template <>
struct EnumValues<TreasureItems> {
    static std::vector<TreasureItems> All() { return convert_detail::Range<TreasureItems>(0, TreasureItemsCount - 1); }
};
template <>
struct EnumValues<MagicBookType> {
    static std::vector<MagicBookType> All() { return convert_detail::Range<MagicBookType>(-1, 18); }
};
template <>
struct EnumValues<TroopClothSets> {
    static std::vector<TroopClothSets> All() { return convert_detail::Range<TroopClothSets>(0, 10); }
};
template <>
struct EnumValues<UnitType> {
    static std::vector<UnitType> All() { return convert_detail::Range<UnitType>(-1, 9); }
};
template <>
struct EnumValues<QuestTargetType> {
    static std::vector<QuestTargetType> All() { return convert_detail::Range<QuestTargetType>(0, 49); }
};
template <>
struct EnumValues<DifficultyType> {
    static std::vector<DifficultyType> All() { return convert_detail::Range<DifficultyType>(-1, 2); }
};
template <>
struct EnumValues<GameModeType> {
    static std::vector<GameModeType> All() { return convert_detail::Range<GameModeType>(0, 2); }
};
