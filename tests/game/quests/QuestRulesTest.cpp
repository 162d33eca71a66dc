/*
 * Plays Count, Upgrade, Use and Unlock quests one after another inside a single test. Each row
 * prepares the player's record, builds a quest on an item of its own, sends events through a real
 * dispatcher and checks the count, the completion and the number of completion calls. The helpers
 * at the top choose the sender and the selected mode, since quests look at both. The record, the
 * dispatcher and the battle controller live through the whole table, so a row must set up what it
 * depends on and may find what earlier rows left behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/AchievementInfo.h"
#include "game/data/DataUtility.h"
#include "game/data/PlayerRoammingData.h"
#include "game/data/UnitRoammingData.h"
#include "game/defs/MagicBookType.h"
#include "game/frame/EventDispatcher.h"
#include "game/quests/QuestManager.h"
#include "harness/EngineFixture.h"

namespace {

using T = QuestTargetType;
using Book = MagicBookItems;

// One definition at a time, built as the quest manager builds it, with the battle controller as
// the sender of the battle's posts and the player's record made anew.
class QuestRulesTest : public hellas::test::EngineFixture {
protected:
    // The base class is set up first. Dropping the record next makes the test's first access load
    // a new one.
    void SetUp() override {
        EngineFixture::SetUp();
        DataUtility::Unload();
        bus = engine::GameObject::Create("EventDispatcher")->AddComponent<EventDispatcher>();
        battle = engine::GameObject::Create("BattlefieldController")->AddComponent<BattlefieldController>();
    }
    // The quest is destroyed first, while the dispatcher and the record it was built on are still
    // there.
    void TearDown() override {
        quest.reset();
        DataUtility::Unload();
        EngineFixture::TearDown();
    }

public:
    // Rows fill this by position, and what they leave out keeps its default: {Use,
    // NotUseMagicBook, NormalMode, 3} means a source value of 3 and a target of 10.
    struct Definition {
        QuestType kind;
        T target;
        T source = T::None;
        int sourceValue = 0;
        int count = 10;
    };

    // Follows a fixed order: data, then handler, then Init. Init may already complete the quest,
    // as in the row where six units own the China set, and the handler must be in place by then
    // for that completion to be counted.
    void Build(const Definition& d) {
        AchievementInfo info;
        info.id = 7;
        info.questType = d.kind;
        info.questTargetType = d.target;
        info.sourceTargetType = d.source;
        info.sourceValue = d.sourceValue;
        info.count = d.count;
        quest = QuestManager::GetQuest(d.kind);
        ASSERT_NE(quest, nullptr);
        // The item belongs to this quest and is not taken from the record, so reusing id 7 carries
        // no count from one row to the next.
        quest->SetData(std::make_shared<QuestUserItem>(info.id), info);
        completions = 0;
        quest->OnComplete = [this](IQuest&) { ++completions; };
        quest->Init();
    }

    static PlayerRoammingData& Record() { return DataUtility::RoammingData(); }
    // The pointer is dereferenced unchecked, so callers have to pass a kind the record holds data
    // for.
    static UnitRoammingData& Unit(UnitType kind) { return *Record().GetUnitData(kind); }

    // The first `n` troop kinds (hunter first) wear `set`, the others nothing.
    static void Wear(TroopClothSets set, int n) {
        // The six kinds are the enum values 1 to 6, hence i + 1. With n = 2, kinds 1 and 2 wear
        // the set and 3 to 6 are undressed, which also clears what an earlier row put on them.
        for (int i = 0; i < 6; ++i)
            Unit(static_cast<UnitType>(i + 1)).SetEquipedCostumeType(i < n ? set : TroopClothSets::None);
    }
    // The first `n` troop kinds own `set` and no other.
    static void Own(TroopClothSets set, int n) {
        // All six lists are replaced, not extended, so sets owned in an earlier row are gone. The
        // field is written directly, without going through GotCloth.
        for (int i = 0; i < 6; ++i) {
            auto& owned = Unit(static_cast<UnitType>(i + 1)).unlockedCostumes;
            owned = std::vector<std::int32_t>{};
            if (i < n) owned->push_back(static_cast<std::int32_t>(set));
        }
    }

    // The sender is the dispatcher, not the battle. A battle end posted this way is one that
    // quests have to ignore.
    void Post(EventID id, const EventParam& param = {}) { bus->PostEvent(bus, id, param); }
    void Start() { bus->PostEvent(battle, EventID::StarGame); }
    void Cast(Book book) { Post(EventID::UseMagicBook, book); }
    // The selection must be made before the post, as the event carries just the result, not the
    // mode, difficulty or stage.
    void EndCampaign(DifficultyType difficulty, int stage, bool won) {
        Select(GameModeType::Campaign, difficulty, stage);
        bus->PostEvent(battle, EventID::CompleteGame, won);
    }
    // The nights are both set on the controller and passed with the event, so the two agree.
    void EndHell(int nights) {
        Select(GameModeType::Hell, DifficultyType::NONE, 1);
        battle->SetCurNight(nights);
        bus->PostEvent(battle, EventID::CompleteGame, nights);
    }
    // The event has no parameter here, so the coins reach a quest through the controller alone.
    void EndOlympus(int coins) {
        Select(GameModeType::Olympus, DifficultyType::NONE, 0);
        battle->SetCollectedCoin(coins);
        bus->PostEvent(battle, EventID::CompleteGame);
    }

    EventDispatcher* bus = nullptr;
    BattlefieldController* battle = nullptr;
    std::unique_ptr<IQuest> quest;
    int completions = 0;

private:
    // These are static and keep their values until the next call, so an event posted later still
    // runs under the last mode selected.
    static void Select(GameModeType mode, DifficultyType difficulty, int stage) {
        BattlefieldController::ModeIndex = static_cast<int>(mode);
        BattlefieldController::DifficultyIndex = static_cast<int>(difficulty);
        BattlefieldController::StageIndex = stage;
    }
};

using D = DifficultyType;

TEST_F(QuestRulesTest, CountUpgradeUseAndUnlockQuestsCountWhatTheirTargetNames) {
    // `count` and `complete` describe the quest once `play` has run. The expected number of
    // completion calls is derived from `complete`.
    struct Row {
        const char* what;
        QuestRulesTest::Definition definition;
        std::function<void(QuestRulesTest&)> before;  // the record as the quest finds it
        std::function<void(QuestRulesTest&)> play;
        int count;
        bool complete = false;
    };
    // Stands in for a step that a row does not need, because the loop calls both functions without
    // testing them for null.
    auto nothing = [](QuestRulesTest&) {};
    const std::vector<Row> rows = {
        {"the best Hell night is kept",
         {QuestType::Count, T::HellNight, T::HellMode},
         nothing,
         [](QuestRulesTest& t) {
             // The 5 survives the weaker 3. The 9 is larger, but it is a number of Olympus coins
             // and must not be taken for a night.
             t.EndHell(5);
             t.EndHell(3);
             t.EndOlympus(9);
             t.EndCampaign(D::EASY, 1, true);
         },
         5},
        {"Olympus coins add up over Olympus battles only",
         {QuestType::Count, T::Gold, T::OlympusMode, 0, 1000},
         nothing,
         [](QuestRulesTest& t) {
             // 120 + 80 gives 200, and the Hell battle between them adds nothing.
             t.EndOlympus(120);
             t.EndHell(8);
             t.EndOlympus(80);
         },
         200},
        {"Olympus coins complete the quest once the total reaches the target",
         {QuestType::Count, T::Gold, T::OlympusMode, 0, 150},
         nothing,
         [](QuestRulesTest& t) {
             // The total passes 150 at the second battle, 100 + 100, and freezes there, so the
             // third battle does not make it 300.
             t.EndOlympus(100);
             t.EndOlympus(100);
             t.EndOlympus(100);
         },
         200,
         true},
        {"a count quest of another pair never listens",
         {QuestType::Count, T::Gold, T::HellMode, 0, 0},
         nothing,
         [](QuestRulesTest& t) {
             // A count of 0 alone would not show whether the quest listens. It would also complete
             // at once on a target of 0, so staying incomplete is the proof.
             t.EndHell(4);
             t.EndOlympus(50);
         },
         0},
        {"a battle end posted by something else than the battle counts nothing",
         {QuestType::Count, T::HellNight, T::HellMode},
         nothing,
         [](QuestRulesTest& t) {
             // EndHell leaves Hell selected and the night is now 6, so the second end differs from
             // a real one just by its sender.
             t.EndHell(2);
             t.battle->SetCurNight(6);
             t.Post(EventID::CompleteGame, 6);
         },
         2},
        {"hunter talents count for a hunter quest, not other kinds or skills",
         {QuestType::Upgrade, T::Hunter},
         nothing,
         [](QuestRulesTest& t) {
             // Four posts, two of which fit: the swordman is the wrong kind, and the third post is
             // a skill, not a talent.
             t.Post(EventID::UpgradeTroopTalent, &Unit(UnitType::Hunter));
             t.Post(EventID::UpgradeTroopTalent, &Unit(UnitType::SwordMan));
             t.Post(EventID::UpgradeTroopSkill, &Unit(UnitType::Hunter));
             t.Post(EventID::UpgradeTroopTalent, &Unit(UnitType::Hunter));
         },
         2},
        {"horse talents count for a fortress quest",
         {QuestType::Upgrade, T::Kelvaran},
         nothing,
         [](QuestRulesTest& t) {
             t.Post(EventID::UpgradeTroopTalent, &Unit(UnitType::OstrelHorse));
             t.Post(EventID::UpgradeTroopTalent, &Unit(UnitType::Hunter));
         },
         1},
        {"skill upgrades of the source kind only, and only from a unit record",
         {QuestType::Upgrade, T::Skill, T::Bowman},
         nothing,
         [](QuestRulesTest& t) {
             // Only the first post fits. The last three carry a number, a null record and nothing
             // at all, and the quest has to pass over them without failing.
             t.Post(EventID::UpgradeTroopSkill, &Unit(UnitType::Bowman));
             t.Post(EventID::UpgradeTroopSkill, &Unit(UnitType::Hoplite));
             t.Post(EventID::UpgradeTroopTalent, &Unit(UnitType::Bowman));
             t.Post(EventID::UpgradeTroopSkill, 3);
             t.Post(EventID::UpgradeTroopSkill, static_cast<UnitRoammingData*>(nullptr));
             t.Post(EventID::UpgradeTroopSkill);
         },
         1},
        {"a bookless win on the stage at an accepted difficulty counts",
         {QuestType::Use, T::NotUseMagicBook, T::NormalMode, 3},
         nothing,
         [](QuestRulesTest& t) {
             t.Start();
             t.EndCampaign(D::NORMAL, 3, true);
         },
         1},
        {"a win in which a book was cast does not count, the next clean one does",
         {QuestType::Use, T::NotUseMagicBook, T::NormalMode, 3},
         nothing,
         [](QuestRulesTest& t) {
             // The cast rules out the first win. The second Start clears that, so the next win on
             // the same stage counts.
             t.Start();
             t.Cast(Book::TheAuraOfZeus);
             t.EndCampaign(D::NORMAL, 3, true);
             t.Start();
             t.EndCampaign(D::NORMAL, 3, true);
         },
         1},
        {"a bookless win elsewhere, at another difficulty, or a loss does not count",
         {QuestType::Use, T::NotUseMagicBook, T::NormalMode, 3, 1},
         nothing,
         [](QuestRulesTest& t) {
             // Each battle breaks one condition: the stage, the difficulty, then the result. With
             // a target of 1, a single wrong count would complete the quest.
             t.Start();
             t.EndCampaign(D::NORMAL, 4, true);
             t.Start();
             t.EndCampaign(D::HARD, 3, true);
             t.Start();
             t.EndCampaign(D::NORMAL, 3, false);
         },
         0},
        {"casts of the named book are added at each battle's end, in any mode",
         {QuestType::Use, T::DeerhornsArtemis},
         nothing,
         [](QuestRulesTest& t) {
             // The ends add 2, 1 and 0 casts, making 3, and a loss counts as well. If casts were
             // carried over between battles, the sum would be 2 + 3 + 3 = 8.
             t.Start();
             t.Cast(Book::DeerhornsArtemis);
             t.Cast(Book::SpellOfHera);
             t.Cast(Book::DeerhornsArtemis);
             t.EndHell(2);
             t.Start();
             t.Cast(Book::DeerhornsArtemis);
             t.EndCampaign(D::EASY, 1, false);
             t.Start();
             t.EndOlympus(10);
         },
         3},
        {"the last book of the list is matched too",
         {QuestType::Use, T::AchillesSummon},
         nothing,
         [](QuestRulesTest& t) {
             t.Start();
             t.Cast(Book::AchillesSummon);
             t.Cast(Book::BattlecryOfHephaestus);
             t.EndCampaign(D::EASY, 1, true);
         },
         1},
        // A target of 0 completes on any count, so these show that nothing ever counts.
        {"the Hephaestus book quest never counts",
         {QuestType::Use, T::BattlecryOfHephaestus, T::None, 0, 0},
         nothing,
         [](QuestRulesTest& t) {
             t.Start();
             t.Cast(Book::BattlecryOfHephaestus);
             t.EndCampaign(D::EASY, 1, true);
         },
         0},
        {"the Zeus aura book quest never counts",
         {QuestType::Use, T::TheAuraOfZeus, T::None, 0, 0},
         nothing,
         [](QuestRulesTest& t) {
             t.Start();
             t.Cast(Book::TheAuraOfZeus);
             t.EndOlympus(5);
         },
         0},
        {"every chest opened counts",
         {QuestType::Use, T::Chest},
         nothing,
         [](QuestRulesTest& t) {
             for (int left : {2, 1, 0}) t.Post(EventID::OpenChest, left);
         },
         3},
        {"units wearing the set are counted after a campaign win, not a loss or another mode",
         {QuestType::Use, T::None, T::AresArtifact, 0, 6},
         [](QuestRulesTest&) { Wear(TroopClothSets::Ares, 2); },
         [](QuestRulesTest& t) {
             // The win finds two units in the set. Four wear it afterwards, but a loss, Hell and
             // Olympus do not trigger a recount, so the 2 stays.
             t.EndCampaign(D::HARD, 9, true);
             Wear(TroopClothSets::Ares, 4);
             t.EndCampaign(D::HARD, 9, false);
             t.EndHell(3);
             t.EndOlympus(3);
         },
         2},
        {"a set already owned on enough units completes at Init",
         {QuestType::Unlock, T::ChinaArtifact, T::None, 0, 6},
         [](QuestRulesTest&) { Own(TroopClothSets::China, 6); },
         nothing,
         6,
         true},
        {"each unlock recounts the units owning the set, whatever was unlocked",
         {QuestType::Unlock, T::DemeterArtifact, T::None, 0, 6},
         [](QuestRulesTest&) { Own(TroopClothSets::Demeter, 1); },
         [](QuestRulesTest&) {
             // The row posts nothing itself, so GotCloth has to lead to the recount. One owner
             // becomes two with the priest, stays at two after the Hades set, and becomes three
             // with the cyclops.
             Unit(UnitType::Priest).GotCloth(TroopClothSets::Demeter);
             Unit(UnitType::Priest).GotCloth(TroopClothSets::Hades);
             Unit(UnitType::Cyclops).GotCloth(TroopClothSets::Demeter);
         },
         3},
        {"skills of the source kind at the level are recounted at Init and after each upgrade",
         {QuestType::Unlock, T::LevelSkillReached, T::Hoplite, 20, 3},
         [](QuestRulesTest&) {
             // The level asked for is 20 and reaching it is enough, so 25 and 20 count and 19 does
             // not. The hunter's three skills are high enough but belong to another kind.
             Unit(UnitType::Hoplite).enhanceSkillLevels = std::vector<std::int32_t>{25, 19, 20};
             Unit(UnitType::Hunter).enhanceSkillLevels = std::vector<std::int32_t>{60, 60, 60};
         },
         [](QuestRulesTest& t) {
             EXPECT_EQ(t.quest->Count(), 2);
             // Index 1 is the second skill, which goes from 19 to 20. The post that follows names
             // the hunter, and yet it makes the quest recount the hoplite's skills: 3, the target.
             Unit(UnitType::Hoplite).SetEnhanceSkillLevel(1, 20);
             t.Post(EventID::UpgradeTroopSkill, &Unit(UnitType::Hunter));
         },
         3,
         true},
        {"a skill-level quest without a troop source never counts",
         {QuestType::Unlock, T::LevelSkillReached, T::Enemy, 0, 0},
         nothing,
         [](QuestRulesTest& t) { t.Post(EventID::UpgradeTroopSkill, &Unit(UnitType::Hunter)); },
         0},
    };
    // `before` has to run ahead of Build, because some quests count from the record as soon as
    // they are initialised.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.before(*this);
        Build(row.definition);
        row.play(*this);
        EXPECT_EQ(quest->Count(), row.count);
        EXPECT_EQ(quest->Complete(), row.complete);
        EXPECT_EQ(completions, row.complete ? 1 : 0);
        // The finished quest is removed before the next row changes the record, so that it cannot
        // react to that row's setup.
        quest.reset();
    }
}

}  // namespace
