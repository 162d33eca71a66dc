#include "game/data/MagicBookScriptableObject.h"

#include "game/frame/Log.h"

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
    if (!stats) return 0.0f;
    StatValue found;
    for (const StatValue& s : *stats) {
        if (s.Key() == key) {
            found = s;
            break;
        }
    }
    if (logWarning && (found.Value() == 0.0f || found.Key().empty())) Log::Error("[MagicBook] Item null or empty: " + key);
    return calculatePercent && found.IsPercent() ? found.Value() / 100.0f : found.Value();
}

void MagicBookScriptableObject::Reflect(engine::TypeBuilder<MagicBookScriptableObject>& t) {
    t.Field("bookItems", &MagicBookScriptableObject::bookItems);
}

MagicBookItem MagicBookScriptableObject::GetItem(::MagicBookType type) const {
    for (const MagicBookItem& b : bookItems)
        if (b.MagicBookType == type) return b;
    return MagicBookItem();
}
