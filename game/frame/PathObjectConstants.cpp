/*
 * Builds resource paths from enum values and ids by string work alone; nothing here loads a
 * resource or checks that one exists. An input without a path gives an empty string, so callers
 * must test for that before loading. SmallIcon and Icon also log an error in that case, and Icon
 * hands artifacts on to ArtifactIcon, which stays silent.
 */
#include "game/frame/PathObjectConstants.h"

#include "engine/text/StringFormat.h"
#include "game/frame/Log.h"

std::string PathObjectConstants::GetCampaignStage(DifficultyType difficultyType, int mapId) {
    switch (difficultyType) {
    // D2 pads the number to at least two digits: map 7 gives StageScenario_07_easy, and map 100
    // keeps its three.
    case DifficultyType::EASY: return engine::Format("StageScenarios/Easy/StageScenario_{0:D2}_easy", mapId);
    case DifficultyType::NORMAL: return engine::Format("StageScenarios/Normal/StageScenario_{0:D2}_normal", mapId);
    case DifficultyType::HARD: return engine::Format("StageScenarios/Hard/StageScenario_{0:D2}_hard", mapId);
    default: return "";
    }
}

std::string PathObjectConstants::FullEquipArtifactIcon(TroopClothSets equipment) {
    // The enum's number goes into the name, so renumbering TroopClothSets changes which icon each
    // set gets.
    return "FullArtifactIcons/FullArtifactIcons_" + std::to_string(static_cast<std::int32_t>(equipment));
}

std::string PathObjectConstants::NameIcon(ItemType type) {
    return type == ItemType::Coin ? "icon_artifacts_coin" : "";
}

std::string PathObjectConstants::SmallIcon(ItemType type, std::int32_t id) {
    switch (type) {
    case ItemType::Coin: return "SmallIcons/icon_coin_03";
    case ItemType::Exp: return "SmallIcons/icon_exp_03";
    // Ids count from 0 and these files from 1, so id 0 gives icon_magic_new_01. Widening first
    // keeps the addition from overflowing at the largest id.
    case ItemType::MagicBook: return engine::Format("SmallIcons/icon_magic_new_{0:D2}", static_cast<std::int64_t>(id) + 1);
    case ItemType::TreaSureChest: return "Icons/icon_reward_chest";
    case ItemType::CampaignStar: return "SmallIcons/campaign_star";
    default: Log::Error("[Path] Path not implement: " + ToString(type)); return "";
    }
}

std::string PathObjectConstants::Icon(ItemType type, std::int32_t id) {
    switch (type) {
    case ItemType::Coin: return "Icons/icon_artifacts_coin";
    case ItemType::Exp: return "Icons/icon_exp";
    // Unlike the small icon, this uses the id unshifted and unpadded: id 0 gives item_magic_0.
    case ItemType::MagicBook: return "Icons/magic_book/item_magic_" + std::to_string(id);
    case ItemType::TreaSureChest: return "Icons/icon_reward_chest";
    case ItemType::Artifact: return ArtifactIcon(id);
    case ItemType::SpeedUpBattle: return "Icons/speed_x2";
    case ItemType::CampaignStar: return "SmallIcons/campaign_star";
    default: Log::Error("[Path] Path not implement: " + ToString(type)); return "";
    }
}

std::string PathObjectConstants::ArtifactIcon(std::int32_t artifactId) {
    static const char* const troops[] = {"hunter", "swordman", "bowman", "hoplite", "priest", "cyclops"};
    // Block 5 is the set-less default block: it has no icons.
    static const char* const sets[] = {"demeter", "achlys", "chronos", "ares", "hades", nullptr,
                                       "china",   "germany", "spain",   "roman", "joanofarc"};
    // Eleven sets of six troops make ids 0 to 65; a new set must raise this limit too.
    if (artifactId < 0 || artifactId > 65) return "";
    // Ids run set by set: 20 / 6 = 3 is ares and 20 % 6 = 2 is bowman, giving
    // icon_artifacts_ares_bowman.
    const char* set = sets[artifactId / 6];
    if (!set) return "";
    return std::string("Icons/icon_artifacts/icon_artifacts_") + set + "_" + troops[artifactId % 6];
}
