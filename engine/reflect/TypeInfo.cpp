/*
 * Searches fields along a type's base chain and keeps the process-wide table of types by name,
 * which registrars fill during static initialisation.
 */
#include "engine/reflect/TypeInfo.h"

#include <map>

namespace engine {
namespace {
// Built on first use, so registrars in other .cpp files find a live map whatever order they run
// in.
std::map<std::string, TypeInfo*, std::less<>>& Types() {
    static std::map<std::string, TypeInfo*, std::less<>> types;
    return types;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // Derived types are searched before their bases, so a redeclared name finds the derived field.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const FieldInfo* TypeInfo::FindJsonKey(std::string_view key) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (!f.jsonKey.empty() && f.jsonKey == key) return &f;
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second;
}

// A repeated name replaces the earlier entry.
void TypeRegistry::Add(TypeInfo* info) { Types()[info->name] = info; }

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : Types()) out.push_back(info);
    return out;
}

}  // namespace engine
