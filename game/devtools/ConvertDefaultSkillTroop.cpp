/*
 * Copies skill data between troop templates in two phases, working on their JSON directly. The
 * first phase reads the converted templates, then each default one, pairs them by unit type and
 * their abilities by index, and queues the values to copy. Any mismatch throws and ends the run
 * while the documents are still unchanged. The second phase writes the queued values through
 * pointers into the converted documents, so those documents must not be moved or restructured in
 * between.
 */
#include "game/devtools/ConvertDefaultSkillTroop.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/reflect/Contexts.h"
#include "game/abilities/Ability.h"
#include "game/units/Troop.h"

namespace {

// A component inside a template's document. `json` points into that document and owns nothing, so
// it holds only while the document stays in place; `where` is the path used in error messages.
struct FoundComponent {
    engine::Json* json = nullptr;
    const engine::TypeInfo* type = nullptr;
    std::string where;
};

// The components of `type` on the object and its children, in the order a lookup in children
// walks them. A copy of another template keeps its components in that template's file: refused.
void Gather(engine::Json& object, const engine::TypeInfo& base, const std::string& where,
            std::vector<FoundComponent>& out) {
    if (!object.is_object()) throw std::runtime_error(where + ": not an object");
    if (object.contains("template"))
        throw std::runtime_error(where + ": a copy of template \"" + object["template"].dump() +
                                 "\", whose abilities are in that template's own file");
    if (auto components = object.find("components"); components != object.end() && components->is_array()) {
        std::size_t index = 0;
        for (engine::Json& component : *components) {
            // The index counts every component, not just the matching ones, so
            // "Archer/components[2]" is the third entry in the file.
            const std::string at = where + "/components[" + std::to_string(index++) + "]";
            const auto typeName = component.is_object() ? component.find("$type") : component.end();
            if (typeName == component.end() || !typeName->is_string()) throw std::runtime_error(at + ": no \"$type\"");
            const engine::TypeInfo* type = engine::TypeRegistry::Find(typeName->get<std::string>());
            // An unknown type stops the run instead of being skipped: if it were an ability,
            // leaving it out would shift the indices by which abilities are paired.
            if (!type) throw std::runtime_error(at + ": unknown component type " + typeName->dump());
            // Derived types count too, which is how one call with the Ability base finds every
            // kind of skill.
            if (type->IsA(&base)) out.push_back({&component, type, at});
        }
    }
    if (auto children = object.find("children"); children != object.end() && children->is_array()) {
        std::size_t index = 0;
        for (engine::Json& child : *children) {
            const std::string name = child.is_object() ? child.value("name", std::string()) : std::string();
            // An object's own components come before its children's, depth first. A nameless child
            // is shown by its position, as in "Archer/children[1]".
            Gather(child, base, where + "/" + (name.empty() ? "children[" + std::to_string(index) + "]" : name), out);
            ++index;
        }
    }
}

// The member as the file has it, or, when it is left out, the value a fresh component starts with.
engine::Json MemberOf(const FoundComponent& found, const std::string& member) {
    if (auto it = found.json->find(member); it != found.json->end()) return *it;
    engine::Json value;
    // A left-out member is found by creating a component of the same type and writing just that
    // one field to JSON. This way the default comes from the class itself and needs no second list
    // here.
    const auto fresh = std::static_pointer_cast<engine::Component>(found.type->createObject());
    engine::WriteContext ctx;
    bool known = false;
    found.type->ForEachField([&](const engine::FieldInfo& f) {
        if (known || f.jsonKey != member) return;
        f.write(fresh.get(), value, ctx);
        known = true;
    });
    // Reached when the type has no field with that key, for example when TableOf names a member
    // the class does not reflect.
    if (!known) throw std::runtime_error(found.where + ": " + found.type->name + " has no member \"" + member + "\"");
    return value;
}

struct TemplateAbilities {
    engine::Json unitType;
    std::vector<FoundComponent> abilities;
};

// Collects what the pairing needs from one template. The unit type comes from the first troop
// component found, and is kept as JSON because it is only compared for equality.
TemplateAbilities Read(ConvertDefaultSkillTroop::TroopTemplate& t) {
    TemplateAbilities troop;
    std::vector<FoundComponent> troops;
    Gather(t.doc, Troop::StaticType(), t.name, troops);
    if (troops.empty()) throw std::runtime_error(t.name + ": no troop component");
    troop.unitType = MemberOf(troops.front(), "unitType");
    Gather(t.doc, Ability::StaticType(), t.name, troop.abilities);
    return troop;
}

}  // namespace

std::string ConvertDefaultSkillTroop::TableOf(const std::string& kind) {
    // Keyed by the reflected type name of the ability. A kind missing here still gets its
    // `canShowUI` copied, but no table.
    static const std::map<std::string, std::string, std::less<>> tables = {
        {"Hunting", "foodPerSecsLevels"},
        {"RazorFocus", "criticalMultipliers"},
        {"CripplingStrikes", "cooldowns"},
        {"DoubleStrafe", "numberArrows"},
        {"HellArrowShower", "burnDurations"},
        {"ShieldAttack", "baseDamageBonuss"},
        {"SolidDefense", "blockBonusPercents"},
        {"ChainsOfLight", "aoeRanges"},
        {"Encouragement", "attackSpeedBuffPercents"},
        {"SummonClubman", "cooldowns"},
        {"RagingRoar", "aoeRanges"},
        {"BeatenToDeath", "attackPercents"},
    };
    const auto it = tables.find(kind);
    return it == tables.end() ? std::string() : it->second;
}

bool ConvertDefaultSkillTroop::ConvertSkillData(std::string& error, std::vector<std::size_t>* changed) {
    // A write put off until every check has passed. `value` is a copy, so the source document is
    // not needed when it is applied.
    struct Copy {
        engine::Json* target;
        std::string member;
        engine::Json value;
    };
    std::vector<Copy> copies;
    std::vector<std::size_t> touched;
    try {
        std::vector<TemplateAbilities> targets;
        // Kept in the order of `convertTroops`, so index t means the same template in both lists.
        for (TroopTemplate& c : convertTroops) targets.push_back(Read(c));
        for (TroopTemplate& d : defaultTroops) {
            const TemplateAbilities source = Read(d);
            for (std::size_t t = 0; t < targets.size(); ++t) {
                const TemplateAbilities& target = targets[t];
                if (target.unitType != source.unitType) continue;
                const std::string& name = convertTroops[t].name;
                // Extra abilities on the target are allowed: with 2 on the default and 3 on the
                // target, the first two are paired and the third stays as it is. This check also
                // keeps the index below within range.
                if (target.abilities.size() < source.abilities.size())
                    throw std::runtime_error(name + " has " + std::to_string(target.abilities.size()) +
                                             " abilities, fewer than the " + std::to_string(source.abilities.size()) +
                                             " of " + d.name);
                for (std::size_t i = 0; i < source.abilities.size(); ++i) {
                    const FoundComponent& from = source.abilities[i];
                    const FoundComponent& to = target.abilities[i];
                    // The types must be identical; a class derived from the default's ability is
                    // refused as well.
                    if (from.type != to.type)
                        throw std::runtime_error(to.where + " is " + to.type->name + ", but ability " +
                                                 std::to_string(i) + " of " + d.name + " is " + from.type->name);
                    copies.push_back({to.json, "canShowUI", MemberOf(from, "canShowUI")});
                    if (const std::string table = TableOf(from.type->name); !table.empty())
                        copies.push_back({to.json, table, MemberOf(from, table)});
                }
                // One index per matching default, so a template matched by two defaults appears
                // twice. The later default's values then overwrite the earlier one's.
                touched.push_back(t);
            }
        }
    } catch (const std::exception& e) {
        // Nothing has been written yet, and `changed` is left as the caller passed it.
        error = e.what();
        return false;
    }
    // every check passed: now the targets change (the caller writes them back), each table a copy of its own
    for (Copy& copy : copies) (*copy.target)[copy.member] = std::move(copy.value);
    if (changed) {
        changed->clear();
        for (std::size_t t : touched)
            if (std::find(changed->begin(), changed->end(), t) == changed->end()) changed->push_back(t);
    }
    return true;
}
