#pragma once
#include <cstdint>
#include <string>

// Events of the scene's event bus. The numbers are fixed; 6 and 7 are not used.
enum class EventID : std::int32_t {
    UpdateBadge = 0,
    UpdateTreasureChest = 1,
    UpdateMoney = 2,
    UpdateExp = 3,
    UpdatePlayerName = 4,
    TimeScaleChange = 5,
    InputKeyCodeEscape = 8,
    PanelOpen = 9,
    PanelClose = 10,
    BuildTroop = 11,
    UpgradeTroopTalent = 12,
    TroopSelectedKill = 13,
    StarGame = 14,
    CompleteGame = 15,
    UseMagicBook = 16,
    TroopKill = 17,
    RestartGame = 18,
    QuitGame = 19,
    PopulationChange = 20,
    AdsShowComplete = 21,
    OnApplicationPause = 22,
    UpgradeTroopSkill = 23,
    OpenChest = 24,
    UnlockArtifact = 25,
    EventQuestClaim = 26,
    EventQuestComplete = 27,
};

// The member name, or the number for a value that has no member.
std::string ToString(EventID id);
