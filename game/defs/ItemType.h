#pragma once
#include <cstdint>
#include <string>

// Stored in the saved record and the configuration assets; 5 is not used.
enum class ItemType : std::int32_t {
    Coin = 0,
    Exp = 1,
    MagicBook = 2,
    TreaSureChest = 3,
    Artifact = 4,
    SpeedUpBattle = 6,
    CampaignStar = 7,
    UnlockTest = 8,
    UnlockLog = 9,
    GiftCode = 10,
};

// The member name, or the number for a value that has no member.
inline std::string ToString(ItemType v) {
    switch (v) {
    case ItemType::Coin: return "Coin";
    case ItemType::Exp: return "Exp";
    case ItemType::MagicBook: return "MagicBook";
    case ItemType::TreaSureChest: return "TreaSureChest";
    case ItemType::Artifact: return "Artifact";
    case ItemType::SpeedUpBattle: return "SpeedUpBattle";
    case ItemType::CampaignStar: return "CampaignStar";
    case ItemType::UnlockTest: return "UnlockTest";
    case ItemType::UnlockLog: return "UnlockLog";
    case ItemType::GiftCode: return "GiftCode";
    }
    return std::to_string(static_cast<std::int32_t>(v));
}
