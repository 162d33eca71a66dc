/*
 * Covers the quests whose progress comes from battle results, upgrades, book casts, chests and
 * costumes, with every row run as a test of its own. A row may first change the player's record,
 * then the quest is started, then its script posts events or changes the record again, and the
 * resulting count and completion are compared. The small helpers pair choosing a mode with ending
 * the battle, so that a quest sees a matching selection when the end arrives. Events go out from
 * the battle or from the dispatcher, and some rows depend on that difference.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/battle/BattlefieldController.h"
#include "game/data/DataUtility.h"
#include "game/data/PlayerRoammingData.h"
#include "game/data/UnitRoammingData.h"
#include "game/defs/MagicBookType.h"
#include "harness/QuestFixture.h"

namespace hellas::test {
namespace {

using QT = QuestTargetType;
using D = DifficultyType;
using Book = MagicBookItems;

// The row type below refers to the fixture before it is defined, and the fixture in turn is
// parameterised by the row type.
class RecordQuestsTable;

// The quests that count across battles and in the menu: Count, Upgrade, Use and Unlock.
struct RecordCase {
    std::string name;
    AchievementInfo definition;
    // What the record holds before the quest is built.
    std::function<void(RecordQuestsTable&)> saved;
    // Null when starting the quest is the whole case, as in the rows that count from the record
    // alone.
    std::function<void(RecordQuestsTable&)> play;
    int count;
    bool complete;
};

// Gives GoogleTest a readable name for the row in its messages, where it would otherwise dump the
// struct's bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

// The wrappers here are public, like the `bus` brought in from the base, because the rows' lambdas
// call them from outside the class.
class RecordQuestsTable : public QuestFixture, public ::testing::WithParamInterface<RecordCase> {
public:
    using QuestFixture::bus;

    // Returned as a pointer because the upgrade events carry it as their parameter, and quests
    // recognise the troop kind by it.
    static UnitRoammingData* Unit(UnitType kind) { return DataUtility::RoammingData().GetUnitData(kind); }
    // The first `n` troop kinds, hunter first, wear `set`; the others wear nothing.
    static void Wear(TroopClothSets set, int n) {
        // i + 1 turns the loop's 0 to 5 into the enum values 1 to 6. Every kind is written, so
        // calling this again with another n replaces the earlier outfit.
        for (int i = 0; i < 6; ++i)
            Unit(static_cast<UnitType>(i + 1))->SetEquipedCostumeType(i < n ? set : TroopClothSets::None);
    }
    // Adds to what the first `n` kinds already own and leaves the other kinds alone. The list is
    // optional and is created when absent, so push_back has something to work on.
    static void Own(TroopClothSets set, int n) {
        for (int i = 0; i < n; ++i) {
            auto& owned = Unit(static_cast<UnitType>(i + 1))->unlockedCostumes;
            if (!owned) owned.emplace();
            owned->push_back(static_cast<std::int32_t>(set));
        }
    }

    // Rows about books call this before each battle, because the casts noted by a quest are
    // counted per battle.
    void BattleStarts() { Post(battle, EventID::StarGame); }
    void Cast(Book book) { Post(bus, EventID::UseMagicBook, book); }
    // Plays a defeat when `won` is false, despite the name. Battle comes first because the end is
    // judged by the selected mode, difficulty and stage.
    void WinCampaign(D difficulty, int stage, bool won = true) {
        Battle(GameModeType::Campaign, difficulty, stage);
        EndCampaign(won);
    }
    void PlayHell(int nights) {
        Battle(GameModeType::Hell, D::NONE);
        EndHell(nights);
    }
    void PlayOlympus(int coins) {
        Battle(GameModeType::Olympus, D::NONE, 0);
        EndOlympus(coins);
    }
};

std::vector<RecordCase> Cases() {
    // The default target of 10 is more than any row relying on it reaches, so completion can be
    // expected just where a row sets its own target.
    auto def = [](QuestType type, QT target, QT source = QT::None, int value = 0, int count = 10) {
        return QuestFixture::Definition(1, type, target, source, value, count);
    };
    return {
        // Count: the best Hell night, and the coins of every Olympus battle added up.
        {"TheBestHellNightIsKept", def(QuestType::Count, QT::HellNight, QT::HellMode), nullptr,
         [](RecordQuestsTable& f) {
             // Nights 5 and 3 leave 5. The 9 Olympus coins and the campaign win come from other
             // modes and must not touch it.
             f.PlayHell(5);
             f.PlayHell(3);
             f.PlayOlympus(9);
             f.WinCampaign(D::EASY, 1);
         },
         5, false},
        {"OlympusCoinsAddUpOverOlympusBattlesOnly", def(QuestType::Count, QT::Gold, QT::OlympusMode, 0, 1000), nullptr,
         [](RecordQuestsTable& f) {
             // The total is 120 + 80 = 200. The 8 nights in Hell are not coins and are left out.
             f.PlayOlympus(120);
             f.PlayHell(8);
             f.PlayOlympus(80);
         },
         200, false},
        {"OlympusCoinsCompleteWhenTheTotalReachesTheTarget", def(QuestType::Count, QT::Gold, QT::OlympusMode, 0, 150),
         nullptr,
         [](RecordQuestsTable& f) {
             // The running total is 100, then 200, which passes 150 and completes the quest. The
             // third 100 arrives after that and is not added.
             for (int i = 0; i < 3; ++i) f.PlayOlympus(100);
         },
         200, true},
        // A target of 0 completes on any count, so it shows that nothing is ever counted.
        {"ACountQuestOfAnotherPairNeverListens", def(QuestType::Count, QT::Gold, QT::HellMode, 0, 0), nullptr,
         [](RecordQuestsTable& f) {
             f.PlayHell(4);
             f.PlayOlympus(50);
         },
         0, false},
        {"AnEndPostedByAnyoneButTheBattleIsIgnored", def(QuestType::Count, QT::HellNight, QT::HellMode), nullptr,
         [](RecordQuestsTable& f) {
             // The mode is Hell and the night is 6, just as for a real end. The dispatcher as
             // sender is what makes the quest ignore it, so not even a first best is stored.
             f.Battle(GameModeType::Hell, D::NONE);
             f.battle->SetCurNight(6);
             f.Post(f.bus, EventID::CompleteGame, 6);
         },
         0, false},

        // Upgrade: hunter or horse talents, skills of the source's kind.
        {"HunterTalentsOnlyForAHunterQuest", def(QuestType::Upgrade, QT::Hunter), nullptr,
         [](RecordQuestsTable& f) {
             // The first and last posts count. The second has the wrong troop and the third is the
             // wrong type of upgrade for a talent quest.
             f.Post(f.bus, EventID::UpgradeTroopTalent, f.Unit(UnitType::Hunter));
             f.Post(f.bus, EventID::UpgradeTroopTalent, f.Unit(UnitType::SwordMan));
             f.Post(f.bus, EventID::UpgradeTroopSkill, f.Unit(UnitType::Hunter));
             f.Post(f.bus, EventID::UpgradeTroopTalent, f.Unit(UnitType::Hunter));
         },
         2, false},
        {"HorseTalentsForAFortressQuest", def(QuestType::Upgrade, QT::Kelvaran), nullptr,
         [](RecordQuestsTable& f) {
             // For this target the horse's talent is the one that counts, and the hunter's adds
             // nothing.
             f.Post(f.bus, EventID::UpgradeTroopTalent, f.Unit(UnitType::OstrelHorse));
             f.Post(f.bus, EventID::UpgradeTroopTalent, f.Unit(UnitType::Hunter));
         },
         1, false},
        {"SkillsOfTheSourceKindOnlyAndOnlyFromAUnitRecord", def(QuestType::Upgrade, QT::Skill, QT::Bowman), nullptr,
         [](RecordQuestsTable& f) {
             // The bowman's skill counts once. The hoplite is another kind and the talent another
             // event, while a number, a null record and an empty parameter give no kind to
             // compare.
             f.Post(f.bus, EventID::UpgradeTroopSkill, f.Unit(UnitType::Bowman));
             f.Post(f.bus, EventID::UpgradeTroopSkill, f.Unit(UnitType::Hoplite));
             f.Post(f.bus, EventID::UpgradeTroopTalent, f.Unit(UnitType::Bowman));
             f.Post(f.bus, EventID::UpgradeTroopSkill, 3);
             f.Post(f.bus, EventID::UpgradeTroopSkill, static_cast<UnitRoammingData*>(nullptr));
             f.Post(f.bus, EventID::UpgradeTroopSkill);
         },
         1, false},

        // Use: a stage won without books, casts of one book, costumes worn, chests.
        {"ABooklessWinOnTheStageAtAnAcceptedDifficultyCounts",
         def(QuestType::Use, QT::NotUseMagicBook, QT::NormalMode, 3), nullptr,
         [](RecordQuestsTable& f) {
             // The start is posted by the battle before the win, so the win closes a battle in
             // which no book was cast.
             f.BattleStarts();
             f.WinCampaign(D::NORMAL, 3);
         },
         1, false},
        {"AWinWithABookCastDoesNotCountTheNextCleanOneDoes",
         def(QuestType::Use, QT::NotUseMagicBook, QT::NormalMode, 3), nullptr,
         [](RecordQuestsTable& f) {
             // Any book spoils the win, here one the quest does not name. Starting the next battle
             // forgets the cast, so the second win brings the count to 1.
             f.BattleStarts();
             f.Cast(Book::TheAuraOfZeus);
             f.WinCampaign(D::NORMAL, 3);
             f.BattleStarts();
             f.WinCampaign(D::NORMAL, 3);
         },
         1, false},
        {"ABooklessWinElsewhereAtAnotherDifficultyOrALossDoesNotCount",
         def(QuestType::Use, QT::NotUseMagicBook, QT::NormalMode, 3, 1), nullptr,
         [](RecordQuestsTable& f) {
             // Stage 4 instead of 3, HARD instead of NORMAL, and a loss on the right stage: each
             // fails for a single reason, and none may reach the target of 1.
             f.BattleStarts();
             f.WinCampaign(D::NORMAL, 4);
             f.BattleStarts();
             f.WinCampaign(D::HARD, 3);
             f.BattleStarts();
             f.WinCampaign(D::NORMAL, 3, false);
         },
         0, false},
        {"CastsOfTheNamedBookAddUpAtEachEndInAnyMode", def(QuestType::Use, QT::DeerhornsArtemis), nullptr,
         [](RecordQuestsTable& f) {
             // Two matching casts are added at the first end and one at the second, although that
             // battle is lost. The third battle has none, and the total of 3 shows that earlier
             // casts are not added again.
             f.BattleStarts();
             f.Cast(Book::DeerhornsArtemis);
             f.Cast(Book::SpellOfHera);
             f.Cast(Book::DeerhornsArtemis);
             f.PlayHell(2);
             f.BattleStarts();
             f.Cast(Book::DeerhornsArtemis);
             f.WinCampaign(D::EASY, 1, false);
             f.BattleStarts();
             f.PlayOlympus(10);
         },
         3, false},
        {"TheLastBookOfTheTargetsIsMatched", def(QuestType::Use, QT::AchillesSummon), nullptr,
         [](RecordQuestsTable& f) {
             // Just the Achilles cast matches. The second book is cast in the same battle to show
             // that it is not counted along with it.
             f.BattleStarts();
             f.Cast(Book::AchillesSummon);
             f.Cast(Book::BattlecryOfHephaestus);
             f.WinCampaign(D::EASY, 1);
         },
         1, false},
        {"TheHephaestusBookQuestNeverCounts", def(QuestType::Use, QT::BattlecryOfHephaestus, QT::None, 0, 0), nullptr,
         [](RecordQuestsTable& f) {
             // The cast and the battle's end come in the order that makes other book quests count,
             // yet this one neither counts nor completes.
             f.BattleStarts();
             f.Cast(Book::BattlecryOfHephaestus);
             f.WinCampaign(D::EASY, 1);
         },
         0, false},
        {"TheZeusAuraBookQuestNeverCounts", def(QuestType::Use, QT::TheAuraOfZeus, QT::None, 0, 0), nullptr,
         [](RecordQuestsTable& f) {
             f.BattleStarts();
             f.Cast(Book::TheAuraOfZeus);
             f.PlayOlympus(5);
         },
         0, false},
        {"EveryChestOpenedCounts", def(QuestType::Use, QT::Chest), nullptr,
         [](RecordQuestsTable& f) {
             for (int left : {2, 1, 0}) f.Post(f.bus, EventID::OpenChest, left);
         },
         3, false},
        {"UnitsWearingTheSetAreCountedAfterACampaignWinOnly", def(QuestType::Use, QT::None, QT::AresArtifact, 0, 6),
         [](RecordQuestsTable&) { RecordQuestsTable::Wear(TroopClothSets::Ares, 2); },
         [](RecordQuestsTable& f) {
             // The win counts the two wearers. Two more are dressed before the other battles, so a
             // recount at the loss, in Hell or in Olympus would show up as 4.
             f.WinCampaign(D::HARD, 9);
             RecordQuestsTable::Wear(TroopClothSets::Ares, 4);
             f.WinCampaign(D::HARD, 9, false);
             f.PlayHell(3);
             f.PlayOlympus(3);
         },
         2, false},

        // Unlock: recounted from the record at Init and after every unlock or skill upgrade.
        {"ASetAlreadyOwnedOnEnoughUnitsCompletesInInit", def(QuestType::Unlock, QT::ChinaArtifact, QT::None, 0, 6),
         [](RecordQuestsTable&) { RecordQuestsTable::Own(TroopClothSets::China, 6); }, nullptr, 6, true},
        {"EachUnlockRecountsTheOwnersWhateverWasUnlocked", def(QuestType::Unlock, QT::DemeterArtifact, QT::None, 0, 6),
         [](RecordQuestsTable&) { RecordQuestsTable::Own(TroopClothSets::Demeter, 1); },
         [](RecordQuestsTable& f) {
             // The hunter already owns the set. The priest makes 2, the Hades unlock recounts and
             // still gives 2, and the cyclops makes 3. No event is posted here, so the recount has
             // to follow from GotCloth.
             f.Unit(UnitType::Priest)->GotCloth(TroopClothSets::Demeter);
             f.Unit(UnitType::Priest)->GotCloth(TroopClothSets::Hades);
             f.Unit(UnitType::Cyclops)->GotCloth(TroopClothSets::Demeter);
         },
         3, false},
        {"SkillsAtTheLevelAreRecountedAfterAnyUpgrade", def(QuestType::Unlock, QT::LevelSkillReached, QT::Hoplite, 20, 3),
         [](RecordQuestsTable& f) {
             // At a level of 20, the hoplite starts with two skills that qualify, 25 and 20. The
             // hunter's 60s would add three more if the source kind were not checked.
             f.Unit(UnitType::Hoplite)->enhanceSkillLevels = std::vector<std::int32_t>{25, 19, 20};
             f.Unit(UnitType::Hunter)->enhanceSkillLevels = std::vector<std::int32_t>{60, 60, 60};
         },
         [](RecordQuestsTable& f) {
             // Raises the second skill from 19 to 20. The upgrade posted next is the hunter's,
             // which shows that the quest recounts after any troop's upgrade.
             f.Unit(UnitType::Hoplite)->SetEnhanceSkillLevel(1, 20);
             f.Post(f.bus, EventID::UpgradeTroopSkill, f.Unit(UnitType::Hunter));
         },
         3, true},
        {"SkillsBelowTheLevelDoNotCount", def(QuestType::Unlock, QT::LevelSkillReached, QT::Hoplite, 20, 3),
         [](RecordQuestsTable& f) {
             // Nothing is played, so the 2 comes from starting the quest: 25 and 20 reach the
             // level and 19 does not.
             f.Unit(UnitType::Hoplite)->enhanceSkillLevels = std::vector<std::int32_t>{25, 19, 20};
         },
         nullptr, 2, false},
        {"ASkillLevelQuestWithoutATroopSourceNeverCounts", def(QuestType::Unlock, QT::LevelSkillReached, QT::Enemy, 0, 0),
         nullptr, [](RecordQuestsTable& f) { f.Post(f.bus, EventID::UpgradeTroopSkill, f.Unit(UnitType::Hunter)); },
         0, false},
    };
}

TEST_P(RecordQuestsTable, CountsWhatItsKindCounts) {
    const RecordCase& c = GetParam();
    // Must run before Start, since a set owned by six units has to complete the quest while it
    // starts.
    if (c.saved) c.saved(*this);
    std::unique_ptr<IQuest> quest = Start(c.definition);
    // Stops the test here if no quest was built, as the lines below dereference it.
    ASSERT_NE(quest, nullptr);
    if (c.play) c.play(*this);
    EXPECT_EQ(quest->Count(), c.count);
    EXPECT_EQ(quest->Complete(), c.complete);
}

// Each row's name ends up in its test's name, so two rows must not share one, and it may not
// contain spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Kinds, RecordQuestsTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

}  // namespace
}  // namespace hellas::test
