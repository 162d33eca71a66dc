#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "game/defs/TroopClothSets.h"
#include "game/defs/UnitEnums.h"

// The saved state of one unit kind: the template it spawns, talent levels, costume sets owned and
// worn, whether it is unlocked, and the enhance level of each skill slot. The battle also builds
// these for the enemy side.
class UnitRoammingData {
public:
    HELLAS_RECORD(UnitRoammingData)
    static void Reflect(engine::TypeBuilder<UnitRoammingData>& t);

    // Template name without costume.
    std::string prefabName;
    std::optional<std::vector<std::int32_t>> talentLevels;
    std::int32_t equipedCostume = 0;  // a TroopClothSets number
    std::optional<std::vector<std::int32_t>> unlockedCostumes = std::vector<std::int32_t>{};
    bool isUnlocked = false;
    float mutationTalentRate = 0.0f;
    float mutationSpellRate = 0.0f;
    std::optional<std::vector<std::int32_t>> enhanceSkillLevels;

    // Not saved.
    bool ApplySkinArtifact = true;
    ::PriorityUnitType PriorityUnitType = ::PriorityUnitType::Default;

    // The template to spawn, with the worn costume applied.
    const std::string& PrefabName();
    // Sets the bare template name only; the dressed name is not rebuilt.
    void SetPrefabName(const std::string& value) { prefabName = value; }
    std::string GetPrefabName(TroopClothSets troopCloth) const { return GetPrefabName(prefabName, troopCloth); }
    static std::string GetPrefabName(const std::string& prefabName, TroopClothSets troopCloth);

    std::int32_t EquipedCostume() const { return equipedCostume; }
    void SetEquipedCostume(std::int32_t value);
    TroopClothSets EquipedCostumeType() const { return static_cast<TroopClothSets>(equipedCostume); }
    void SetEquipedCostumeType(TroopClothSets value) { SetEquipedCostume(static_cast<std::int32_t>(value)); }

    // Owns the set; posts UnlockArtifact the first time.
    void GotCloth(TroopClothSets troopCloth);
    bool IsUnclockedCloth(TroopClothSets troopClothSet) const;
    bool IsEquipedCloth(TroopClothSets troopClothSets) const { return equipedCostume == static_cast<std::int32_t>(troopClothSets); }

    UnitType GetUnitType();

    // Slots grow on demand. A negative slot is no slot: reads give 0 or false with an error, and
    // nothing is stored.
    std::vector<std::int32_t>& EnhanceSkillLevels();
    std::int32_t GetEnhanceSkillLevel(int index);
    std::int32_t GetSkillLevel(int index);
    bool IsSkillMaxLevel(int index);
    void SetEnhanceSkillLevel(int index, std::int32_t level);
    void CreateEnhanceSkillLevel(int index);
    std::int32_t GetNumberSkillLevelReached(std::int32_t requireLevel) const;

    // Copies the common prefix; the length of the saved levels never changes.
    void TryAssignTalentLvls(const std::vector<std::int32_t>& candidate);
    // The level of talent `index`, 0 with an error when the saved list is shorter.
    std::int32_t GetTalentLevel(int index) const;

    std::shared_ptr<UnitRoammingData> DeepCopy() const;
    void RefreshData();

    // Drops the dressed template name (after a costume change).
    void DropPrefabNameCache() { isReloadedPrefabName = false; }

private:
    bool CheckSlot(int index) const;

    std::string prefabNameCache;
    bool isReloadedPrefabName = false;
    UnitType unitTypeCache = UnitType::None;
    bool isReloadUnitTypeCache = false;
};
