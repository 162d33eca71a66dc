/*
 * Runs a table of Build, Kill and Complete quests through short scripted battles, one test per
 * row. For each row the record is seeded if needed, the quest is started from its definition, the
 * script builds troops and posts battle events, and the count and completion are compared at the
 * end. The rows fix which troops, modes, stages, difficulties and senders count for a quest, and
 * when a count falls back to 0. A row's script acts through the fixture, never on the quest
 * itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/battle/BattlefieldController.h"
#include "game/data/DataUtility.h"
#include "game/data/PlayerRoammingData.h"
#include "harness/QuestFixture.h"

namespace hellas::test {
namespace {

using QT = QuestTargetType;

// Declared early because KindCase takes a reference to the fixture in `play`, while the fixture
// needs the complete KindCase as its parameter type.
class QuestKindsTable;

// One row: a definition, optional steps before and after the quest is started, and the state
// expected at the end. A null `saved` or `play` is skipped.
struct KindCase {
    std::string name;
    AchievementInfo definition;
    // What the record holds before the quest is built.
    std::function<void(PlayerRoammingData&)> saved;
    // Runs with the quest already listening, so whatever it posts or builds can be counted.
    std::function<void(QuestKindsTable&)> play;
    int count;
    bool complete;
};

// GoogleTest finds this by argument lookup and prints the row's name in messages instead of the
// raw bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// The case lambdas are not members of the fixture, so `bus` is made public here for them to use it
// as a sender.
class QuestKindsTable : public QuestFixture, public ::testing::WithParamInterface<KindCase> {
public:
    using QuestFixture::bus;
    // One enemy death dealt by the player's steered troop of that kind: the steered post, then
    // the death's own.
    void SteeredKill(Troop* victim, UnitType killerKind) {
        Troop* killer = Build(killerKind);
        // The killer travels with this post alone. The death posted next carries no killer, so a
        // quest that asks for the killer's kind has to learn it here.
        Post(victim, EventID::TroopSelectedKill, killer);
        Post(victim, EventID::TroopKill);
    }
};

const AchievementInfo kHunters5 = QuestFixture::Definition(1, QuestType::Build, QT::Hunter, QT::None, 0, 5);

std::vector<KindCase> Cases() {
    // All rows use id 1. The default target of 10 is above every count reached by the rows that
    // leave it unchanged, so those must end incomplete.
    auto def = [](QuestType type, QT target, QT source = QT::None, int value = 0, int count = 10) {
        return QuestFixture::Definition(1, type, target, source, value, count);
    };
    return {
        // Build: the castle's living troops of the kind when one is built.
        {"HuntersAliveTogetherNotTheDead", kHunters5, nullptr,
         [](QuestKindsTable& f) {
             // Three hunters are built but one dies before the last is made, so the recount gives
             // 2, not 3. The bowman does not change it.
             Troop* first = f.Build(UnitType::Hunter);
             f.Build(UnitType::Hunter);
             f.Kill(first);
             f.Build(UnitType::Hunter);
             f.Build(UnitType::Bowman);
         },
         2, false},
        {"HuntersReachTheTargetWhenEnoughAreAlive", def(QuestType::Build, QT::Hunter, QT::None, 0, 3), nullptr,
         [](QuestKindsTable& f) {
             // The living hunters go 1, 2, 3, and the third meets the target of 3.
             for (int i = 0; i < 3; ++i) f.Build(UnitType::Hunter);
         },
         3, true},
        {"SwordmenAreNeverCounted", def(QuestType::Build, QT::SwordMan, QT::None, 0, 1), nullptr,
         [](QuestKindsTable& f) { f.Build(UnitType::SwordMan); }, 0, false},
        {"PopulationFollowsTheCastleDown", def(QuestType::Build, QT::Population), nullptr,
         [](QuestKindsTable& f) {
             // Population counts all kinds, swordmen included: it climbs to 3, and the death takes
             // it to 2 without another troop being built.
             Troop* first = f.Build(UnitType::Hunter);
             f.Build(UnitType::Bowman);
             f.Build(UnitType::SwordMan);
             f.Kill(first);
         },
         2, false},
        {"PopulationCompletesTheFirstTimeItReachesTheTarget", def(QuestType::Build, QT::Population, QT::None, 0, 2),
         nullptr,
         [](QuestKindsTable& f) {
             // The bowman brings the population to the target of 2 and completes the quest. The
             // death that follows leaves one troop alive, yet the count stays frozen at 2.
             Troop* first = f.Build(UnitType::Hunter);
             f.Build(UnitType::Bowman);
             f.Kill(first);
         },
         2, true},
        {"BuildCountsRestartAtTheBattlesStart", kHunters5, nullptr,
         [](QuestKindsTable& f) {
             // Two hunters bring the count to 2, and the battle's start post sets it back to 0
             // even though both are still alive.
             f.Build(UnitType::Hunter);
             f.Build(UnitType::Hunter);
             f.Post(f.battle, EventID::StarGame);
         },
         0, false},

        // Kill: campaign kills by the steered troop of the source's kind.
        {"CampaignKillWithoutTheSteeredTroopAddsNothing", def(QuestType::Kill, QT::Enemy, QT::Hunter), nullptr,
         [](QuestKindsTable& f) {
             // The enemy really dies and its death is posted, but no steered post comes first, so
             // a quest with a troop source has no killer to match.
             f.Battle(GameModeType::Campaign);
             Troop* victim = f.Enemy();
             f.Kill(victim);
             f.Post(victim, EventID::TroopKill);
         },
         0, false},
        {"CampaignKillBySteeredHunterAddsOne", def(QuestType::Kill, QT::Enemy, QT::Hunter), nullptr,
         [](QuestKindsTable& f) {
             // The hunter's kill matches the source and the bowman's does not, which leaves 1.
             f.Battle(GameModeType::Campaign);
             f.SteeredKill(f.Enemy(), UnitType::Hunter);
             f.SteeredKill(f.Enemy(), UnitType::Bowman);
         },
         1, false},
        {"SteeredKillInHellAddsOne", def(QuestType::Kill, QT::Enemy, QT::HellMode), nullptr,
         [](QuestKindsTable& f) {
             // In Hell the death alone counts. The steered post that comes with it must not add a
             // second one, so the result is 1, not 2.
             f.Battle(GameModeType::Hell);
             f.SteeredKill(f.Enemy(), UnitType::Hunter);
         },
         1, false},
        {"HellCountsEveryEnemyDeathButNotThePlayersOwn", def(QuestType::Kill, QT::Enemy, QT::HellMode), nullptr,
         [](QuestKindsTable& f) {
             // Two enemy deaths count without any steered troop. The third victim is a hunter of
             // the player's and is left out.
             f.Battle(GameModeType::Hell);
             f.Post(f.Enemy(), EventID::TroopKill);
             f.Post(f.Enemy(), EventID::TroopKill);
             f.Post(f.Build(UnitType::Hunter), EventID::TroopKill);
         },
         2, false},
        {"SteeredKillOfZeusInOlympusAddsOne", def(QuestType::Kill, QT::Zeus), nullptr,
         [](QuestKindsTable& f) {
             // Two posts for the death of Zeus add one, and the death of Hermes in the same battle
             // adds nothing because the target names Zeus.
             f.Battle(GameModeType::Olympus, DifficultyType::NONE, 0);
             f.SteeredKill(f.Enemy(UnitType::Zeus), UnitType::Hunter);
             f.Post(f.Enemy(UnitType::Hermes), EventID::TroopKill);
         },
         1, false},
        {"KillCountsRestartAtTheBattlesStart", def(QuestType::Kill, QT::Enemy, QT::HellMode), nullptr,
         [](QuestKindsTable& f) {
             // The death brings the count to 1 and the start post takes it back to 0.
             f.Battle(GameModeType::Hell);
             f.Post(f.Enemy(), EventID::TroopKill);
             f.Post(f.battle, EventID::StarGame);
         },
         0, false},

        // Play: stage plays, stage wins, consecutive wins, the Hell best.
        {"LossOnTheStageAtAnAcceptedDifficultyAddsOne", def(QuestType::Complete, QT::NormalMode, QT::NormalMode, 3),
         nullptr,
         [](QuestKindsTable& f) {
             // The lost battle on NORMAL stage 3 counts, as being played is enough here. The two
             // wins do not: one is on stage 4, the other on EASY.
             f.Battle(GameModeType::Campaign, DifficultyType::NORMAL, 3);
             f.EndCampaign(false);
             f.Battle(GameModeType::Campaign, DifficultyType::NORMAL, 4);
             f.EndCampaign(true);
             f.Battle(GameModeType::Campaign, DifficultyType::EASY, 3);
             f.EndCampaign(true);
         },
         1, false},
        {"PlayEasyModeNeedsAWin", def(QuestType::Complete, QT::PlayEasyMode, QT::EasyMode, 3), nullptr,
         [](QuestKindsTable& f) {
             // The same stage is ended twice, and just the second end, the win, counts.
             f.Battle(GameModeType::Campaign, DifficultyType::EASY, 3);
             f.EndCampaign(false);
             f.EndCampaign(true);
         },
         1, false},
        {"ConsecutiveNormalReturnsTo0WhenAnEasyBattleEnds",
         def(QuestType::Complete, QT::NormalMode, QT::ConsecutiveNormalMode), nullptr,
         [](QuestKindsTable& f) {
             // The run stands at 2 when the EASY battle ends. That battle is won, and still it
             // breaks the run.
             f.Battle(GameModeType::Campaign, DifficultyType::NORMAL, 2);
             f.EndCampaign(true);
             f.EndCampaign(true);
             f.Battle(GameModeType::Campaign, DifficultyType::EASY, 2);
             f.EndCampaign(true);
         },
         0, false},
        {"ConsecutiveWinsSurviveHellAndEndAtALoss", def(QuestType::Complete, QT::NormalMode, QT::ConsecutiveNormalMode),
         nullptr,
         [](QuestKindsTable& f) {
             // The run goes from 1 to 2 across different stages, 2 and 5, and the Hell battle
             // between them neither adds to it nor ends it.
             f.Battle(GameModeType::Campaign, DifficultyType::NORMAL, 2);
             f.EndCampaign(true);
             f.Battle(GameModeType::Hell);
             f.EndHell(4);
             f.Battle(GameModeType::Campaign, DifficultyType::NORMAL, 5);
             f.EndCampaign(true);
         },
         2, false},
        {"ConsecutiveReturnsTo0OnALoss", def(QuestType::Complete, QT::NormalMode, QT::ConsecutiveNormalMode), nullptr,
         [](QuestKindsTable& f) {
             f.Battle(GameModeType::Campaign, DifficultyType::NORMAL, 2);
             f.EndCampaign(true);
             f.EndCampaign(false);
         },
         0, false},
        {"ConsecutiveReturnsTo0OnRestart", def(QuestType::Complete, QT::NormalMode, QT::ConsecutiveNormalMode), nullptr,
         [](QuestKindsTable& f) {
             // Restart and quit are posted by the dispatcher rather than by the battle, and must
             // still end the run.
             f.Battle(GameModeType::Campaign, DifficultyType::NORMAL, 2);
             f.EndCampaign(true);
             f.Post(f.bus, EventID::RestartGame);
         },
         0, false},
        {"ConsecutiveReturnsTo0OnQuit", def(QuestType::Complete, QT::NormalMode, QT::ConsecutiveNormalMode), nullptr,
         [](QuestKindsTable& f) {
             f.Battle(GameModeType::Campaign, DifficultyType::NORMAL, 2);
             f.EndCampaign(true);
             f.Post(f.bus, EventID::QuitGame);
         },
         0, false},
        {"AStageWonAtTheTargetsDifficultyCompletesInInit",
         def(QuestType::Complete, QT::NormalMode, QT::NormalMode, 3, 5),
         [](PlayerRoammingData& r) { r.MapUserRomaingData().UnlockMap(DifficultyType::NORMAL, 3); }, nullptr, 5,
         true},
        {"AStageWonAtAnotherDifficultyDoesNot", def(QuestType::Complete, QT::NormalMode, QT::NormalMode, 3, 5),
         [](PlayerRoammingData& r) { r.MapUserRomaingData().UnlockMap(DifficultyType::EASY, 3); }, nullptr, 0,
         false},
        {"HellBestKeepsTheMostNights", def(QuestType::Complete, QT::HellMode, QT::HellNight), nullptr,
         [](QuestKindsTable& f) {
             // The second battle's 4 nights are below the stored 7, so the best stays.
             f.Battle(GameModeType::Hell);
             f.EndHell(7);
             f.EndHell(4);
         },
         7, false},
        {"AnEndPostedByAnyoneButTheBattleIsIgnored", def(QuestType::Complete, QT::NormalMode, QT::NormalMode, 3),
         nullptr,
         [](QuestKindsTable& f) {
             // Mode, difficulty and stage all fit the quest, which leaves the sender as the one
             // reason for the end not to count.
             f.Battle(GameModeType::Campaign, DifficultyType::NORMAL, 3);
             f.Post(f.bus, EventID::CompleteGame, true);
         },
         0, false},
    };
}

TEST_P(QuestKindsTable, CountsWhatItsKindCounts) {
    const KindCase& c = GetParam();
    // Seeding has to come before Start, because a quest may complete while it starts: with NORMAL
    // stage 3 already won and a target of 5, the count is 5 with nothing played.
    if (c.saved) c.saved(DataUtility::RoammingData());
    std::unique_ptr<IQuest> quest = Start(c.definition);
    ASSERT_NE(quest, nullptr);
    if (c.play) c.play(*this);
    EXPECT_EQ(quest->Count(), c.count);
    EXPECT_EQ(quest->Complete(), c.complete);
}

// The row's name becomes the last part of the test's name, so it has to be unique in the table and
// made of letters and digits without spaces.
INSTANTIATE_TEST_SUITE_P(Kinds, QuestKindsTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; });

}  // namespace
}  // namespace hellas::test
