/*
 * Turns battle events into a quest count by re-reading the player's main castle. The start event
 * sets the count to 0, and the build and population handlers then write the castle's current
 * figure instead of adding to the old one. A repeated event therefore cannot count twice, and the
 * figure may fall again until the quest completes, after which SetCount ignores further values.
 */
#include "game/quests/BuildQuest.h"

#include <optional>

#include "game/battle/BattlefieldController.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/GameSetup.h"
#include "game/quests/QuestDescription.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"

namespace {

// Null without a battlefield or a player team; callers then leave the count as it was.
Castle* PlayerMainCastle() {
    BattlefieldController* battle = BattlefieldController::Instance();
    if (!battle) return nullptr;
    TeamManager* team = battle->PlayerTeamManager.Get();
    return team ? team->MainCastle() : nullptr;
}

// The troop template counted for a target when the built troop is of that kind; the other kinds
// are never counted by a build quest.
std::optional<AllTroopName> CountedTroop(QuestTargetType target, UnitType built) {
    struct Row {
        QuestTargetType target;
        UnitType built;
        AllTroopName counted;
    };
    // Both columns must match: a Hunter target with a Bowman built finds no row, so the handler
    // returns before touching the count.
    static constexpr Row kRows[] = {
        {QuestTargetType::Hunter, UnitType::Hunter, AllTroopName::Hunter},
        {QuestTargetType::Bowman, UnitType::Bowman, AllTroopName::Bowman},
        {QuestTargetType::Hoplite, UnitType::Hoplite, AllTroopName::Hoplite},
        {QuestTargetType::Priest, UnitType::Priest, AllTroopName::Priest},
    };
    for (const Row& row : kRows)
        if (row.target == target && row.built == built) return row.counted;
    return std::nullopt;
}

}  // namespace

void BuildQuest::Init() {
    Listen(EventID::BuildTroop, &BuildQuest::HandleBuildTroop);
    Listen(EventID::PopulationChange, &BuildQuest::HandlePopulationChange);
    Listen(EventID::StarGame, &BuildQuest::HandleStartGame);
}

std::string BuildQuest::GetDescription() const { return QuestDescription::Get(AchievementData()); }

void BuildQuest::HandleStartGame(engine::Component*, const EventParam&) { SetCount(0); }

void BuildQuest::HandleBuildTroop(engine::Component* sender, const EventParam&) {
    auto* troop = dynamic_cast<Troop*>(sender);
    if (!troop || troop->TeamIndex() != ConfigConstants::TeamIndexAlly || !GameSetup::IsInBattle) return;
    std::optional<AllTroopName> counted = CountedTroop(TargetType(), troop->GetUnitType());
    if (!counted) return;
    // The event only triggers a recount; the castle supplies the total, so troops lost since the
    // last build lower it.
    if (Castle* castle = PlayerMainCastle()) SetCount(castle->CountTroopsByName(*counted, false));
}

void BuildQuest::HandlePopulationChange(engine::Component* sender, const EventParam&) {
    if (TargetType() != QuestTargetType::Population) return;
    auto* castle = dynamic_cast<Castle*>(sender);
    if (!castle || castle->TeamIndex() != ConfigConstants::TeamIndexAlly) return;
    // Any allied castle may send the event, but the number is taken from the main one.
    if (Castle* main = PlayerMainCastle()) SetCount(main->PopulationCount);
}
