#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "game/defs/TreasureItems.h"

// One possible content of a chest tier; the amount is drawn from minAmount to maxAmount - 1.
class TreasureItemConfig {
public:
    HELLAS_RECORD(TreasureItemConfig)
    static void Reflect(engine::TypeBuilder<TreasureItemConfig>& t);

    TreasureItems itemType = TreasureItems::Coins;
    std::int32_t minAmount = 1;
    std::int32_t maxAmount = 1;
};

// One chest tier with its chances in percent.
class TreasureChestConfig {
public:
    HELLAS_RECORD(TreasureChestConfig)
    static void Reflect(engine::TypeBuilder<TreasureChestConfig>& t);

    std::int32_t baseChance = 0;
    std::int32_t luckyPointAdd = 0;
    std::int32_t luckyThreshold = 0;
    std::int32_t luckyChance = 0;
    std::vector<TreasureItemConfig> items;
};

// "ChestConfiguration": the chest tiers in draw order and the content icons.
class ChestConfigScriptableObject {
public:
    HELLAS_RECORD(ChestConfigScriptableObject)
    static void Reflect(engine::TypeBuilder<ChestConfigScriptableObject>& t);

    std::vector<std::string> icons;  // sprite resource paths, looked up by their last segment
    std::vector<TreasureChestConfig> treasureChests;
};
