/*
 * Builds quests of each kind from small definitions and compares the text they give with short
 * terms whose brackets show what was put in. A description that needs no numbers keeps its {0}, so
 * a missing value and an unwanted one both show. The terms exist in English and Greek, which lets
 * the last test follow a change of language.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/text/Localization.h"
#include "game/data/AchievementInfo.h"
#include "game/frame/Log.h"
#include "game/quests/QuestManager.h"
#include "harness/EngineFixture.h"

namespace {

using T = QuestTargetType;

// Terms that show what was filled in: a plain description keeps its braces.
class QuestDescriptionTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Log::isShowLog = true;
        res.Write("Localization/en.json", R"({"language": "English", "code": "en", "terms": {
            "q/one": "<{0}>", "q/two": "<{0}> <{1}>", "ui/normal": "Normal", "ui/hard": "Hard"}})");
        res.Write("Localization/el.json", R"({"language": "Ελληνικά", "code": "el", "terms": {
            "q/one": "«{0}»", "q/two": "«{0}» «{1}»", "ui/normal": "Κανονικό", "ui/hard": "Δύσκολο"}})");
        UseResources(res.path());
    }
    void TearDown() override {
        // The current language is shared state and outlives this fixture, so it goes back to
        // English before the base tears down.
        engine::Localization::SetCurrentLanguage("en");
        EngineFixture::TearDown();
    }

    // As the kind's own quest describes it.
    static std::string Describe(QuestType kind, T target, T source, int sourceValue, int count, const char* term) {
        AchievementInfo info;
        info.questType = kind;
        info.questTargetType = target;
        info.sourceTargetType = source;
        info.sourceValue = sourceValue;
        info.count = count;
        info.description = term;
        std::unique_ptr<IQuest> quest = QuestManager::GetQuest(kind);
        // A kind without a quest gives a readable mismatch in the comparison, in place of a null
        // dereference.
        if (!quest) return "no quest";
        quest->SetData(std::make_shared<QuestUserItem>(1), info);
        return quest->GetDescription();
    }

    // As a member it lasts until the fixture is destroyed, so the files are still there when
    // TearDown switches the language.
    hellas::test::TempDir res;
};

TEST_F(QuestDescriptionTest, EachKindFillsInTheNumbersItsTargetShows) {
    struct Case {
        QuestType kind;
        T target, source;
        int sourceValue, count;
        const char* term;
        std::string text;
    };
    // Target and source together decide what is filled in: killing enemies shows the 50 when the
    // source is HellMode, but not when it is Hunter. With two numbers, Complete puts the source
    // value first, while the skill rows put the count first. Nine steps are level 0, shown as 1.
    const std::vector<Case> cases = {
        {QuestType::Build, T::Hunter, T::None, 0, 5, "q/one", "<{0}>"},
        {QuestType::Kill, T::Enemy, T::HellMode, 0, 50, "q/one", "<50>"},
        {QuestType::Kill, T::Enemy, T::Hunter, 0, 50, "q/one", "<{0}>"},
        {QuestType::Complete, T::HellMode, T::HellNight, 0, 7, "q/one", "<7>"},
        {QuestType::Complete, T::NormalMode, T::ConsecutiveNormalMode, 0, 5, "q/one", "<5>"},
        {QuestType::Complete, T::NormalMode, T::NormalMode, 12, 3, "q/two", "<12> <3>"},
        {QuestType::Complete, T::PlayHardMode, T::HardMode, 4, 2, "q/two", "<4> <2>"},
        {QuestType::Complete, T::PlayHardMode, T::PlayHardMode, 4, 2, "q/one", "<4>"},
        {QuestType::Count, T::Gold, T::OlympusMode, 0, 5000, "q/one", "<5000>"},
        {QuestType::Count, T::HellNight, T::HellMode, 0, 20, "q/one", "<20>"},
        {QuestType::Count, T::Gold, T::HellMode, 0, 20, "q/one", "<{0}>"},
        {QuestType::Upgrade, T::Skill, T::Bowman, 0, 10, "q/one", "<10>"},
        {QuestType::Upgrade, T::Hunter, T::None, 0, 10, "q/one", "<{0}>"},
        {QuestType::Use, T::DeerhornsArtemis, T::None, 0, 3, "q/one", "<3>"},
        {QuestType::Use, T::Chest, T::None, 0, 10, "q/one", "<10>"},
        {QuestType::Use, T::TheAuraOfZeus, T::None, 0, 3, "q/one", "<{0}>"},
        {QuestType::Use, T::None, T::DemeterArtifact, 0, 6, "q/one", "<6>"},
        {QuestType::Use, T::None, T::Hunter, 0, 6, "q/one", "<{0}>"},
        {QuestType::Unlock, T::JoanofArcArtifact, T::None, 0, 6, "q/one", "<6>"},
        // 25 enhance steps are skill level 2, and the player reads the level about to be reached
        {QuestType::Unlock, T::LevelSkillReached, T::Hunter, 25, 2, "q/two", "<2> <3>"},
        {QuestType::Unlock, T::LevelSkillReached, T::Kelvaran, 9, 4, "q/two", "<4> <1>"},
        {QuestType::Unlock, T::LevelSkillReached, T::Enemy, 25, 2, "q/two", "<{0}> <{1}>"},
    };
    hellas::test::LogCapture log;
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(c.kind, c.target, c.source, c.sourceValue, c.count, c.term), c.text)
            << static_cast<int>(c.kind) << " " << ToString(c.target) << " " << ToString(c.source);
    }
    // Leaving the braces alone is a normal result, so none of the rows may log a message.
    EXPECT_TRUE(log.lines().empty());
}

// The text is made of the stage number, a name in brackets for stage 12 but not for stage 7, and
// the difficulty. Only the difficulty comes from the terms, so it changes with the language while
// Ostrelon stays as it is.
TEST_F(QuestDescriptionTest, ABooklessWinNamesTheStageAndDifficultyInTheCurrentLanguage) {
    EXPECT_EQ(Describe(QuestType::Use, T::NotUseMagicBook, T::NormalMode, 12, 1, "q/one"), "<12 (Ostrelon) Normal>");
    EXPECT_EQ(Describe(QuestType::Use, T::NotUseMagicBook, T::HardMode, 7, 1, "q/one"), "<7 Hard>");
    // Stops the test if the switch fails, since the Greek comparison would then say nothing about
    // the description.
    ASSERT_TRUE(engine::Localization::SetCurrentLanguage("el"));
    EXPECT_EQ(Describe(QuestType::Use, T::NotUseMagicBook, T::NormalMode, 12, 1, "q/one"), "«12 (Ostrelon) Κανονικό»");
}

}  // namespace
