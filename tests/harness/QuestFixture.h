#pragma once
#include <any>
#include <cstdint>
#include <memory>

#include "game/data/AchievementInfo.h"
#include "game/defs/DifficultyType.h"
#include "game/defs/GameModeType.h"
#include "game/frame/EventID.h"
#include "game/quests/IQuest.h"
#include "game/units/Troop.h"
#include "harness/BattleFixture.h"

class AutoSaveData;
class BattlefieldController;
class Castle;

namespace hellas::test {

// Quests on a minimal battle: a fresh record, a battle controller with both sides, the player's
// castle, the scene's save queue, and troops of every kind by name ("Hunter", "Bowman", ...).
// Tests make a quest as a manager does, drive the bus and read its count.
class QuestFixture : public BattleFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    void AddUnitTemplates(engine::GameObject* pool) override;

public:
    // A definition of that kind, target, source and target count; one reward, so it is a valid entry.
    static AchievementInfo Definition(std::int32_t id, QuestType type, QuestTargetType target,
                                      QuestTargetType source = QuestTargetType::None, std::int32_t sourceValue = 0,
                                      std::int32_t count = 10);
    // Made by the factory, bound to the record's saved item of its id, then Init (listening).
    std::unique_ptr<IQuest> Start(const AchievementInfo& definition);

    // The battle being played, as the menu chooses it.
    static void Battle(GameModeType mode, DifficultyType difficulty = DifficultyType::NORMAL, std::int32_t stage = 1);
    // The player's troop of that kind, registered by the player's side (it posts BuildTroop).
    Troop* Build(UnitType kind);
    // An enemy troop of that kind, not registered.
    Troop* Enemy(UnitType kind = UnitType::SwordMan);
    // Its fall, as the castle and the side see it; no TroopKill is posted.
    void Kill(Troop* troop);
    void Post(engine::Component* sender, EventID id, const std::any& param = {});
    // The battle's end as its mode posts it: campaign with the won flag, Hell with the nights
    // (also the battle's current night), Olympus with none and the coins the battle collected.
    void EndCampaign(bool won);
    void EndHell(int nights);
    void EndOlympus(int coins);

    BattlefieldController* battle = nullptr;
    Castle* playerCastle = nullptr;
    AutoSaveData* saves = nullptr;
};

}  // namespace hellas::test
