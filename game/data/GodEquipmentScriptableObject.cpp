#include "game/data/GodEquipmentScriptableObject.h"

#include "game/frame/Log.h"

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
    if (!stats) return 0.0f;
    StatValue found;
    for (const StatValue& s : *stats) {
        if (s.Key() == key) {
            found = s;
            break;
        }
    }
    if (logWarning && (found.Value() == 0.0f || found.Key().empty())) Log::Error("[StatValue] Item null or empty: " + key);
    return calculatePercent && found.IsPercent() ? found.Value() / 100.0f : found.Value();
}

void GodEquipmentScriptableObject::Reflect(engine::TypeBuilder<GodEquipmentScriptableObject>& t) {
    t.Field("equipmentSets", &GodEquipmentScriptableObject::equipmentSets);
}

GodEquipmentItemByType GodEquipmentScriptableObject::GetItem(TroopClothSets artifactType) const {
    for (const GodEquipmentItemByType& e : equipmentSets)
        if (e.equipment == artifactType) return e;
    return GodEquipmentItemByType();
}
