/*
 * Numbers the events of the bus and pairs each number with its name as text. The enumeration, the
 * name table and the compile-time check belong together: a new event needs an enumerator with a
 * free number and a row in the table, which NameTable hands out by enumeration type.
 */
#pragma once
#include <cstdint>
#include <string>

#include "game/defs/EnumNames.h"

// Events of the scene's event bus. The numbers are fixed; 6 and 7 are not used.
enum class EventID : std::int32_t {
    UpdateBadge = 0,
    UpdateTreasureChest = 1,
    UpdateMoney = 2,
    UpdateExp = 3,
    UpdatePlayerName = 4,
    TimeScaleChange = 5,
    // The explicit 8 keeps the gap; counted on from TimeScaleChange it would be 6.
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

inline constexpr EnumName<EventID> EventIDNames[] = {
    {EventID::UpdateBadge, "UpdateBadge"}, {EventID::UpdateTreasureChest, "UpdateTreasureChest"},
    {EventID::UpdateMoney, "UpdateMoney"}, {EventID::UpdateExp, "UpdateExp"},
    {EventID::UpdatePlayerName, "UpdatePlayerName"}, {EventID::TimeScaleChange, "TimeScaleChange"},
    {EventID::InputKeyCodeEscape, "InputKeyCodeEscape"}, {EventID::PanelOpen, "PanelOpen"},
    {EventID::PanelClose, "PanelClose"}, {EventID::BuildTroop, "BuildTroop"},
    {EventID::UpgradeTroopTalent, "UpgradeTroopTalent"}, {EventID::TroopSelectedKill, "TroopSelectedKill"},
    {EventID::StarGame, "StarGame"}, {EventID::CompleteGame, "CompleteGame"},
    {EventID::UseMagicBook, "UseMagicBook"}, {EventID::TroopKill, "TroopKill"},
    {EventID::RestartGame, "RestartGame"}, {EventID::QuitGame, "QuitGame"},
    {EventID::PopulationChange, "PopulationChange"}, {EventID::AdsShowComplete, "AdsShowComplete"},
    {EventID::OnApplicationPause, "OnApplicationPause"}, {EventID::UpgradeTroopSkill, "UpgradeTroopSkill"},
    {EventID::OpenChest, "OpenChest"}, {EventID::UnlockArtifact, "UnlockArtifact"},
    {EventID::EventQuestClaim, "EventQuestClaim"}, {EventID::EventQuestComplete, "EventQuestComplete"},
};
// Checked while compiling, so a table that IsNameTable rejects stops the build instead of showing
// up in the running game.
static_assert(IsNameTable(EventIDNames));
// Only the type of the argument matters: it picks this overload, and the value is ignored. The
// span points into the constexpr array, so it stays valid for the whole program.
constexpr std::span<const EnumName<EventID>> NameTable(EventID) { return EventIDNames; }
