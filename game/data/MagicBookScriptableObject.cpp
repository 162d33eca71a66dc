/*
 * Finds the configuration of a magic book and reads its stats. GetItem returns a copy that stays
 * valid if the table changes, and GetStat searches through StatValue::Find under the magic book
 * tag.
 */
#include "game/data/MagicBookScriptableObject.h"

HELLAS_REGISTER_RECORD(MagicBookItem)
HELLAS_REGISTER_RECORD(MagicBookScriptableObject)

void MagicBookItem::Reflect(engine::TypeBuilder<MagicBookItem>& t) {
    t.Field("name", &MagicBookItem::name)
        .Field("description", &MagicBookItem::description)
        .Field("price", &MagicBookItem::price)
        .Field("icon", &MagicBookItem::icon)
        .Field("MagicBookType", &MagicBookItem::MagicBookType)
        .Field("firstCooldown", &MagicBookItem::firstCooldown)
        .Field("cooldown", &MagicBookItem::cooldown)
        .Field("stats", &MagicBookItem::stats);
}

float MagicBookItem::GetStat(const std::string& key, bool logWarning, bool calculatePercent) const {
    return StatValue::Find(stats, key, logWarning, calculatePercent, "[MagicBook]");
}

void MagicBookScriptableObject::Reflect(engine::TypeBuilder<MagicBookScriptableObject>& t) {
    t.Field("bookItems", &MagicBookScriptableObject::bookItems);
}

MagicBookItem MagicBookScriptableObject::GetItem(::MagicBookType type) const {
    for (const MagicBookItem& b : bookItems)
        if (b.MagicBookType == type) return b;
    // The empty record still carries DeerhornsArtemis as its type, so the type alone does not
    // prove that a book was found.
    return MagicBookItem();
}
