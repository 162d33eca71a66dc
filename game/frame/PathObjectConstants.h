#pragma once
#include <cstdint>
#include <string>

#include "game/defs/DifficultyType.h"
#include "game/defs/ItemType.h"
#include "game/defs/TroopClothSets.h"

// Resource paths of the configuration assets, templates, stage records and icons.
struct PathObjectConstants {
    static std::string GetGamePlayData() { return "GamePlayData"; }
    static std::string GetMagicBookData() { return "MagicBookData"; }
    static std::string GetGodEquipmentData() { return "GodEquipmentData"; }
    static std::string GetOlympushData() { return "OlympusLevelsData"; }
    static std::string RewardConfigData() { return "RewardConfigData"; }
    static std::string GetAchievementData() { return "AchievementData"; }
    static std::string GetEventQuestsData() { return "EventQuestsData"; }
    static std::string GetTutorialData() { return "TutorialStepsData"; }
    static std::string GetUnit(const std::string& name) { return "UnitsPrefabs/" + name; }

    // Empty for a difficulty other than easy, normal and hard.
    static std::string GetCampaignStage(DifficultyType difficultyType, int mapId);
    static std::string FullEquipArtifactIcon(TroopClothSets equipment);
    static std::string NameIcon(ItemType type);

    // An item is anything with an ItemType `type` and an integer `id`.
    template <class Item>
    static std::string SmallIcon(const Item& item) {
        return SmallIcon(static_cast<ItemType>(item.type), static_cast<std::int32_t>(item.id));
    }
    template <class Item>
    static std::string Icon(const Item& item) {
        return Icon(static_cast<ItemType>(item.type), static_cast<std::int32_t>(item.id));
    }
    static std::string SmallIcon(ItemType type, std::int32_t id);
    static std::string Icon(ItemType type, std::int32_t id);

private:
    // Empty for the ids that have no icon (the default block 30-35 and past 65).
    static std::string ArtifactIcon(std::int32_t artifactId);
};
