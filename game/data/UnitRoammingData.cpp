/*
 * Manages one unit's saved costume, talent and skill state, along with values derived from it. The
 * template name is built from the base name and the worn costume, and the unit type is then read
 * from that name; both are cached until dropped or refreshed. Skill levels grow on demand when a
 * slot is used, while talent levels keep their size. Code that changes prefabName directly must
 * call RefreshData, or the old derived values may remain in use.
 */
#include "game/data/UnitRoammingData.h"

#include <algorithm>
#include <cctype>

#include "engine/reflect/Serializer.h"
#include "game/data/ConvertData.h"
#include "game/data/ISaveRoamingData.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/Log.h"

void UnitRoammingData::Reflect(engine::TypeBuilder<UnitRoammingData>& t) {
    t.Key("prefabName", "prefabName", &UnitRoammingData::prefabName)
        .Key("talentLevels", "talentLevels", &UnitRoammingData::talentLevels)
        .Key("equipedCostume", "equipedCostume", &UnitRoammingData::equipedCostume)
        .Key("unlockedCostumes", "unlockedCostumes", &UnitRoammingData::unlockedCostumes)
        .Key("isUnlocked", "isUnlocked", &UnitRoammingData::isUnlocked)
        .Key("mutationTalentRate", "mutationTalentRate", &UnitRoammingData::mutationTalentRate)
        .Key("mutationSpellRate", "mutationSpellRate", &UnitRoammingData::mutationSpellRate)
        .Key("00", "enhanceSkillLevels", &UnitRoammingData::enhanceSkillLevels)
        .Memory("ApplySkinArtifact", &UnitRoammingData::ApplySkinArtifact)
        .Memory("PriorityUnitType", &UnitRoammingData::PriorityUnitType)
        .Memory("prefabNameCache", &UnitRoammingData::prefabNameCache)
        .Memory("isReloadedPrefabName", &UnitRoammingData::isReloadedPrefabName)
        .Memory("unitTypeCache", &UnitRoammingData::unitTypeCache)
        .Memory("isReloadUnitTypeCache", &UnitRoammingData::isReloadUnitTypeCache);
}

HELLAS_REGISTER_RECORD(UnitRoammingData)

const std::string& UnitRoammingData::PrefabName() {
    // An empty cached name is never trusted, so it is rebuilt on each call until the unit has a
    // name. The returned reference points at the cache and shows the new text after a rebuild.
    if (!isReloadedPrefabName || prefabNameCache.empty()) {
        prefabNameCache = GetPrefabName(prefabName, EquipedCostumeType());
        isReloadedPrefabName = true;
    }
    return prefabNameCache;
}

// The range test relies on China through JoanofArc being consecutive in the enum. A costume in
// that range turns "Hunter" into a name such as "China_Hunter"; outside it the base name is
// returned unchanged.
std::string UnitRoammingData::GetPrefabName(const std::string& prefabName, TroopClothSets troopCloth) {
    // The first five sets are worn as textures; the later ones have templates of their own.
    if (troopCloth >= TroopClothSets::China && troopCloth <= TroopClothSets::JoanofArc)
        return ToString(troopCloth) + "_" + prefabName;
    return prefabName;
}

// The template name depends on the costume, so the cached one must be dropped with every change.
void UnitRoammingData::SetEquipedCostume(std::int32_t value) {
    equipedCostume = value;
    DropPrefabNameCache();
}

// Adds a costume to the owned ones without wearing it. One already owned returns early, so the
// list gets no duplicate and the unlock event is not posted again. The costume is stored before
// the event goes out, so listeners already find it owned.
void UnitRoammingData::GotCloth(TroopClothSets troopCloth) {
    DropPrefabNameCache();
    if (IsUnclockedCloth(troopCloth)) return;
    if (!unlockedCostumes) unlockedCostumes.emplace();
    unlockedCostumes->push_back(static_cast<std::int32_t>(troopCloth));
    if (EventDispatcher* bus = EventDispatcher::Instance())
        bus->PostEvent(bus, EventID::UnlockArtifact, ConvertData::GetArtifactType(troopCloth, GetUnitType()));
}

bool UnitRoammingData::IsUnclockedCloth(TroopClothSets troopClothSet) const {
    if (!unlockedCostumes) return false;
    return std::find(unlockedCostumes->begin(), unlockedCostumes->end(), static_cast<std::int32_t>(troopClothSet)) !=
           unlockedCostumes->end();
}

// A found type is reused, but None is not treated as a finished answer: the search runs again on
// the next call.
UnitType UnitRoammingData::GetUnitType() {
    if (isReloadUnitTypeCache && unitTypeCache != UnitType::None) return unitTypeCache;
    isReloadUnitTypeCache = true;
    // Works on a copy, because lowering the letters in place would damage the cached template
    // name.
    std::string name = PrefabName();
    if (name.empty()) return UnitType::None;
    // Taking the character as unsigned matters: std::tolower is undefined for negative values
    // other than EOF.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    // Costume prefixes such as "china_" come first, so the kind word is searched for anywhere.
    static const std::pair<const char*, UnitType> words[] = {
        {"hunter", UnitType::Hunter},   {"swordman", UnitType::SwordMan}, {"bowman", UnitType::Bowman},
        {"hoplite", UnitType::Hoplite}, {"priest", UnitType::Priest},     {"cyclops", UnitType::Cyclops},
        {"ostrelhorse", UnitType::OstrelHorse},
    };
    unitTypeCache = UnitType::None;
    // The first word found wins, in table order; "china_hunter" contains "hunter" and gives
    // Hunter.
    for (const auto& [word, kind] : words) {
        if (name.find(word) != std::string::npos) {
            unitTypeCache = kind;
            break;
        }
    }
    return unitTypeCache;
}

std::vector<std::int32_t>& UnitRoammingData::EnhanceSkillLevels() {
    return Created(enhanceSkillLevels);
}

// Refuses negative slots only, since a slot past the end is made by growing the list.
bool UnitRoammingData::CheckSlot(int index) const {
    if (index >= 0) return true;
    Log::Error("[Data] Skill slot out of range: " + std::to_string(index) + " of " + prefabName);
    return false;
}

// Grows the list just far enough and never shortens it: with one level stored, index 2 makes three
// slots, the new ones at 0. Growing can move the elements, so references to single levels must not
// be kept across this call.
void UnitRoammingData::CreateEnhanceSkillLevel(int index) {
    if (!CheckSlot(index)) return;
    std::vector<std::int32_t>& levels = EnhanceSkillLevels();
    if (levels.size() < static_cast<std::size_t>(index) + 1) levels.resize(static_cast<std::size_t>(index) + 1, 0);
}

// Reading also creates missing slots, so a query can lengthen the saved list.
std::int32_t UnitRoammingData::GetEnhanceSkillLevel(int index) {
    if (!CheckSlot(index)) return 0;
    CreateEnhanceSkillLevel(index);
    return (*enhanceSkillLevels)[static_cast<std::size_t>(index)];
}

std::int32_t UnitRoammingData::GetSkillLevel(int index) {
    return ConvertData::GetSkillLevel(GetEnhanceSkillLevel(index));
}

// The check comes first so that a bad slot is logged once and is never reported as being at the
// limit.
bool UnitRoammingData::IsSkillMaxLevel(int index) {
    if (!CheckSlot(index)) return false;
    return GetEnhanceSkillLevel(index) >= ConfigConstants::LimitLevelSkill;
}

void UnitRoammingData::SetEnhanceSkillLevel(int index, std::int32_t level) {
    if (!CheckSlot(index)) return;
    CreateEnhanceSkillLevel(index);
    (*enhanceSkillLevels)[static_cast<std::size_t>(index)] = level;
}

// Counts slots at or above the level: {3, 5, 1} with 3 gives 2. Unlike the single-slot reads, it
// does not create the list.
std::int32_t UnitRoammingData::GetNumberSkillLevelReached(std::int32_t requireLevel) const {
    if (!enhanceSkillLevels) return 0;
    return static_cast<std::int32_t>(std::count_if(enhanceSkillLevels->begin(), enhanceSkillLevels->end(),
                                                   [&](std::int32_t level) { return level >= requireLevel; }));
}

// Overwrites only the slots both lists have: {1, 1, 1} with candidate {4, 2} becomes {4, 2, 1}.
// Extra candidate levels are ignored, and a unit without a talent list stays without one.
void UnitRoammingData::TryAssignTalentLvls(const std::vector<std::int32_t>& candidate) {
    if (!talentLevels) return;
    const std::size_t n = std::min(talentLevels->size(), candidate.size());
    std::copy_n(candidate.begin(), n, talentLevels->begin());
}

std::int32_t UnitRoammingData::GetTalentLevel(int index) const {
    // The negative test must come before the cast, which would turn -1 into a huge index. A
    // missing talent is logged and read as 0, not created.
    if (index < 0 || !talentLevels || static_cast<std::size_t>(index) >= talentLevels->size()) {
        Log::Error("[Data] Talent index out of range: " + std::to_string(index) + " of " + prefabName);
        return 0;
    }
    return (*talentLevels)[static_cast<std::size_t>(index)];
}

std::shared_ptr<UnitRoammingData> UnitRoammingData::DeepCopy() const { return engine::ByteSerializer::DeepCopy(*this); }

// Clears both flags together, because the unit type is derived from the template name. The values
// are rebuilt on the next request, not here.
void UnitRoammingData::RefreshData() {
    isReloadedPrefabName = false;
    isReloadUnitTypeCache = false;
}
