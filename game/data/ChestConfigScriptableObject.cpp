/*
 * Describes the chest configuration to the reflection system by field name and does no drawing
 * itself. The top record holds the icons and the chests, a chest holds its chance and luck
 * settings with its items, and an item entry gives a type with a lower and an upper amount. The
 * quoted names must stay in step with the configuration asset.
 */
#include "game/data/ChestConfigScriptableObject.h"

HELLAS_REGISTER_RECORD(TreasureItemConfig)
HELLAS_REGISTER_RECORD(TreasureChestConfig)
HELLAS_REGISTER_RECORD(ChestConfigScriptableObject)

void TreasureItemConfig::Reflect(engine::TypeBuilder<TreasureItemConfig>& t) {
    t.Field("itemType", &TreasureItemConfig::itemType)
        .Field("minAmount", &TreasureItemConfig::minAmount)
        .Field("maxAmount", &TreasureItemConfig::maxAmount);
}

void TreasureChestConfig::Reflect(engine::TypeBuilder<TreasureChestConfig>& t) {
    t.Field("baseChance", &TreasureChestConfig::baseChance)
        .Field("luckyPointAdd", &TreasureChestConfig::luckyPointAdd)
        .Field("luckyThreshold", &TreasureChestConfig::luckyThreshold)
        .Field("luckyChance", &TreasureChestConfig::luckyChance)
        .Field("items", &TreasureChestConfig::items);
}

void ChestConfigScriptableObject::Reflect(engine::TypeBuilder<ChestConfigScriptableObject>& t) {
    t.Field("icons", &ChestConfigScriptableObject::icons).Field("treasureChests", &ChestConfigScriptableObject::treasureChests);
}
