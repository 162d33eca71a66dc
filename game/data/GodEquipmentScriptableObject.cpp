/*
 * Finds the configuration of a costume set and reads its stats. GetItem copies the entry out of
 * the table, so changes to the result do not reach the table, and GetStat leaves the search to
 * StatValue::Find.
 */
#include "game/data/GodEquipmentScriptableObject.h"

HELLAS_REGISTER_RECORD(GodEquipmentItemByType)
HELLAS_REGISTER_RECORD(GodEquipmentScriptableObject)

void GodEquipmentItemByType::Reflect(engine::TypeBuilder<GodEquipmentItemByType>& t) {
    t.Field("equipment", &GodEquipmentItemByType::equipment)
        .Field("description", &GodEquipmentItemByType::description)
        .Field("fullEquipedDescription", &GodEquipmentItemByType::fullEquipedDescription)
        .Field("price", &GodEquipmentItemByType::price)
        .Field("vfxEquips", &GodEquipmentItemByType::vfxEquips)
        .Field("stats", &GodEquipmentItemByType::stats);
}

float GodEquipmentItemByType::GetStat(const std::string& key, bool logWarning, bool calculatePercent) const {
    return StatValue::Find(stats, key, logWarning, calculatePercent, "[StatValue]");
}

void GodEquipmentScriptableObject::Reflect(engine::TypeBuilder<GodEquipmentScriptableObject>& t) {
    t.Field("equipmentSets", &GodEquipmentScriptableObject::equipmentSets);
}

GodEquipmentItemByType GodEquipmentScriptableObject::GetItem(TroopClothSets artifactType) const {
    for (const GodEquipmentItemByType& e : equipmentSets)
        if (e.equipment == artifactType) return e;
    // The empty item has equipment None and price 0, so a caller that asked for another set can
    // tell a miss by comparing equipment.
    return GodEquipmentItemByType();
}
