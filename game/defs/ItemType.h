/*
 * Defines the kinds of item and the table that gives the shared enumeration templates their names.
 */
#pragma once
#include <cstdint>
#include <string>

#include "game/defs/EnumNames.h"

// Stored in the saved record and the configuration assets; 5 is not used.
enum class ItemType : std::int32_t {
    Coin = 0,
    Exp = 1,
    MagicBook = 2,
    TreaSureChest = 3,
    Artifact = 4,
    // After the gap at 5, a member's number is one more than its table row. NameOf first tries row
    // 6 for this one, finds CampaignStar (7) there, and falls back to the scan.
    SpeedUpBattle = 6,
    CampaignStar = 7,
    UnlockTest = 8,
    UnlockLog = 9,
    GiftCode = 10,
};

inline constexpr EnumName<ItemType> ItemTypeNames[] = {
    {ItemType::Coin, "Coin"}, {ItemType::Exp, "Exp"}, {ItemType::MagicBook, "MagicBook"},
    {ItemType::TreaSureChest, "TreaSureChest"}, {ItemType::Artifact, "Artifact"},
    {ItemType::SpeedUpBattle, "SpeedUpBattle"}, {ItemType::CampaignStar, "CampaignStar"},
    {ItemType::UnlockTest, "UnlockTest"}, {ItemType::UnlockLog, "UnlockLog"}, {ItemType::GiftCode, "GiftCode"},
};
static_assert(IsNameTable(ItemTypeNames));
constexpr std::span<const EnumName<ItemType>> NameTable(ItemType) { return ItemTypeNames; }

