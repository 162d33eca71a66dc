/*
 * Holds the common behaviour of the skills: a cooldown shared by class and side, template values
 * that survive pooling, an icon found on demand and small text helpers. Each skill keeps its
 * counter in a cell, and Awake puts that cell in a process-wide registry under the class name.
 * StartCooldownCounter writes a fresh cooldown to the live cells of the same class and team, and
 * SyncCooldownCounter copies a running one back. MoveCooldownTo keeps the registry pointing at the
 * cell in use.
 */
#include "game/abilities/Ability.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "engine/math/Mathf.h"
#include "engine/render/AssetRefCodec.h"
#include "engine/render/Sprite.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/resources/Resources.h"
#include "game/units/Troop.h"

HELLAS_REGISTER_COMPONENT(Ability, engine::Component)

void Ability::Reflect(engine::TypeBuilder<Ability>& t) {
    t.Field("iconHUD", &Ability::iconHUD)
        .Field("description", &Ability::description)
        .Field("performClip", &Ability::performClip)
        .Field("cooldown", &Ability::cooldown)
        .Field("passive", &Ability::passive)
        .Field("speedScale", &Ability::speedScale)
        .Field("castRange", &Ability::castRange)
        .Field("justOneAtSameTime", &Ability::justOneAtSameTime)
        .Field("canShowUI", &Ability::canShowUI);
}

Ability::Registry& Ability::CommonCooldownBufferList() {
    static Registry* registry = new Registry();  // outlives every scene, by design
    return *registry;
}

// The registry may still hold this cell, so it is marked dead for the start and sync loops to
// skip.
Ability::~Ability() {
    cell->alive = false;
    cell->team = 0;
}

std::string Ability::Name() const { return GetTypeInfo()->name; }

const std::shared_ptr<engine::Sprite>& Ability::IconHUD() const {
    if (!iconHUD && !iconLookedUp) {
        // Set before the lookup, so a missing picture costs one file check, not one per call.
        iconLookedUp = true;
        // A skill drawn with no icon of its own keeps the button's generic one, without an error.
        const std::string path = "Icons/skills/" + Name();
        std::error_code ec;
        if (std::filesystem::exists(engine::Resources::Root() / (path + ".png"), ec))
            iconHUD = engine::Resources::Load<engine::Sprite>(path);
    }
    return iconHUD;
}

// A space goes only between a lower-case letter and a capital: "DoubleStrafe" gives "Double
// Strafe", while a run of capitals stays joined.
std::string Ability::DisplayName() const {
    const std::string name = Name();
    std::string words;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const bool upper = std::isupper(static_cast<unsigned char>(name[i])) != 0;
        if (upper && i > 0 && std::islower(static_cast<unsigned char>(name[i - 1])) != 0) words += ' ';
        words += name[i];
    }
    return words;
}

void Ability::Awake() {
    if (!owner) owner = GetComponent<Troop>();
    KeepTemplateValues();
    if (!justOneAtSameTime) return;
    auto& list = CommonCooldownBufferList()[Name()];
    if (std::find(list.begin(), list.end(), cell) == list.end()) list.push_back(cell);
}

void Ability::MoveCooldownTo(std::shared_ptr<CooldownCell> to) {
    if (!to || to == cell) return;
    *to = *cell;
    // Registered already (it woke before its troop gathered it): the registry follows.
    auto& registry = CommonCooldownBufferList();
    if (auto it = registry.find(Name()); it != registry.end())
        std::replace(it->second.begin(), it->second.end(), cell, to);
    // The old pointer is the search key above, so the member changes last.
    cell = std::move(to);
}

void Ability::KeepTemplateValues() {
    if (templateKept) return;
    templateKept = true;
    CopyTemplateValues(TemplateCopy{true});
}

// A first call with nothing kept yet only saves: a template cooldown of 10 later levelled to 8
// goes back to 10 on the next call.
void Ability::RestoreTemplateValues() {
    if (!templateKept) KeepTemplateValues();
    else CopyTemplateValues(TemplateCopy{false});
}

bool Ability::ApplyAttackModifier(Unit*, float) { return false; }
bool Ability::ApplyDamageTakenModifier(Unit*, float) { return false; }

Unit* Ability::DetermineTarget() { return owner ? owner->NearestEnemyInSightRange() : nullptr; }

// The wait must be strictly longer than a tenth of the cooldown: with 20, more than 2 since the
// last cast.
bool Ability::CanCastSkill(float timeCurrent) const {
    if (cooldown == 0.0f) return true;
    return timeCurrent - timeCastSkill > cooldown / 10.0f;
}

float Ability::CastRange() const {
    if (castRange > 0.0f) return castRange;
    return owner ? owner->RuntimeBattleStats().attackRange : 0.0f;
}

void Ability::StartCooldownCounter(Ability* ability) {
    if (!ability) return;
    ability->cell->counter = ability->cooldown;
    if (!ability->owner) return;
    const std::uint8_t team = ability->owner->TeamIndex();
    ability->cell->team = team;
    auto& registry = CommonCooldownBufferList();
    auto it = registry.find(ability->Name());
    if (it == registry.end()) return;
    for (const auto& e : it->second)
        if (e->alive && e->team == team) e->counter = ability->cooldown;
}

// The first live cell of the same class and team decides; with no such cell the counter keeps its
// value.
void Ability::SyncCooldownCounter(Ability* ability) {
    if (!ability || !ability->owner) return;
    const std::uint8_t team = ability->owner->TeamIndex();
    ability->cell->team = team;
    auto& registry = CommonCooldownBufferList();
    auto it = registry.find(ability->Name());
    if (it == registry.end()) return;
    // Its own cell is skipped: a troop back from the pool holds its last life's counter, not
    // the one its side runs now.
    for (const auto& e : it->second) {
        if (e == ability->cell || !e->alive || e->team != team) continue;
        ability->cell->counter = e->counter;
        return;
    }
}

float Ability::GetValue(std::int32_t skillLevel, const std::vector<float>& values, float defaultValue) {
    if (skillLevel >= 0 && static_cast<std::size_t>(skillLevel) < values.size())
        return values[static_cast<std::size_t>(skillLevel)];
    return defaultValue;
}

// The sign is lost: 10 to 8 and 10 to 12 both give 20.
float Ability::GetPercent(float defaultValue, float currentValue) {
    if (defaultValue == 0.0f) return 0.0f;
    return std::fabs(currentValue - defaultValue) * 100.0f / defaultValue;
}

std::string Ability::PercentText(float value) {
    // Converting NaN or infinity to an integer is undefined, so those print as 0%; halves go to
    // the even number, 2.5 to 2% and 3.5 to 4%.
    if (!std::isfinite(value)) value = 0.0f;
    return std::to_string(static_cast<long long>(engine::Mathf::RoundHalfEven(value))) + "%";
}
