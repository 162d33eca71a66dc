/*
 * Checks the texts the game shows to the player, from quest stage labels and plurals to item names
 * and reward lines, against exact expected strings. The calls answer in the engine's current
 * language, which is shared state, so a test that switches it must do so before reading a text.
 * Tests that care about diagnostics open a LogCapture ahead of the call and compare the captured
 * level and message. One test replaces the resource folder with a two-term table of its own, so
 * its format strings do not depend on the game's data.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/text/Localization.h"
#include "game/data/BaseItem.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/Log.h"
#include "harness/EngineFixture.h"

namespace {

class GameLocalizeTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The switch is static and other tests change it. The log checks below need the game's
        // messages to appear, so its value is set here rather than inherited.
        Log::isShowLog = true;
    }
    // The current language outlives the test; later tests expect English.
    void TearDown() override {
        engine::Localization::SetCurrentLanguage("en");
        EngineFixture::TearDown();
    }
};

TEST_F(GameLocalizeTest, StageCountsNameTheCityThatEndsEachChapter) {
    // The stages 12, 26, 40 and 53 carry a city; 13 and 27 come right after such a stage and must
    // show the bare number again. The comparison is exact, so the space after "Ithaca" inside the
    // brackets belongs to the expected text.
    const std::vector<std::pair<int, std::string>> cases = {
        {12, "12 (Ostrelon)"}, {26, "26 (Ithaca )"}, {40, "40 (Marathon)"}, {53, "53 (Thermopylae)"},
        {27, "27"},           {0, "0"},             {13, "13"},
    };
    for (const auto& [count, text] : cases) EXPECT_EQ(GameLocalize::GetQuestStageDescription(count), text) << count;
}

TEST_F(GameLocalizeTest, ModeTargetsGiveTheDifficultyTerms) {
    // An enum argument selects the mode term, where the int used in the test above gives a stage
    // label. Casting a target to int would therefore ask a different question.
    EXPECT_EQ(GameLocalize::GetQuestStageDescription(QuestTargetType::EasyMode), "Easy");
    EXPECT_EQ(GameLocalize::GetQuestStageDescription(QuestTargetType::NormalMode), "Normal");
    EXPECT_EQ(GameLocalize::GetQuestStageDescription(QuestTargetType::HardMode), "Hard");
    // Two of these targets are modes by name, yet they give an empty text just like None.
    for (auto other : {QuestTargetType::None, QuestTargetType::HellMode, QuestTargetType::ConsecutiveHardMode})
        EXPECT_EQ(GameLocalize::GetQuestStageDescription(other), "");
    // This has to stop the test on failure: with English still current, the next line would fail
    // for the wrong reason.
    ASSERT_TRUE(engine::Localization::SetCurrentLanguage("el"));
    EXPECT_EQ(GameLocalize::GetQuestStageDescription(QuestTargetType::HardMode), "Δύσκολο");
}

TEST_F(GameLocalizeTest, CountsTakeTheSingularOnlyForOneInEveryLanguage) {
    // Both words are fetched after the switch, because GetText answers in the language current at
    // the time of the call.
    for (const std::string& code : engine::Localization::GetAllLanguagesCode()) {
        ASSERT_TRUE(engine::Localization::SetCurrentLanguage(code));
        const std::string night = GameLocalize::GetText("NIGHT"), nights = GameLocalize::GetText("NIGHTS");
        EXPECT_EQ(GameLocalize::ForCount(0, night, nights), nights) << code;
        EXPECT_EQ(GameLocalize::ForCount(1, night, nights), night) << code;
        EXPECT_EQ(GameLocalize::ForCount(2, night, nights), nights) << code;
        // Some languages use a singular form for 21. ForCount does not follow such rules: exactly
        // 1 gives the first word, and 0, 2 and 21 give the second.
        EXPECT_EQ(GameLocalize::ForCount(21, night, nights), nights) << code;
    }
}

TEST_F(GameLocalizeTest, CostumeSetKeyNames) {
    // The position in this list is the numeric value of the set, so "Ares" at index 4 is checked
    // against value 4. A new set must be entered at the place its enum value demands.
    const std::vector<std::string> names = {"None",   "Demeter", "Achlys", "Chronos", "Ares",     "Hades",
                                            "SunTzu", "Hermann", "ElCid",  "Venus",   "JoanofArc"};
    hellas::test::LogCapture log;
    for (int set = 0; set < static_cast<int>(names.size()); ++set)
        EXPECT_EQ(GameLocalize::GetTroopClothName(static_cast<TroopClothSets>(set)), names[set]) << set;
    // This must stand before the next call, which adds an error line on purpose.
    EXPECT_TRUE(log.lines().empty());

    // The list covers 0 to 10, so 11 is the first value without a name. The caller gets an empty
    // text and one error holding the number.
    EXPECT_EQ(GameLocalize::GetTroopClothName(static_cast<TroopClothSets>(11)), "");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], std::make_pair(engine::LogLevel::Error, std::string("[Localize] Not implement: 11")));
}

TEST_F(GameLocalizeTest, FormatFaultsFallBackToTheUnformattedText) {
    hellas::test::TempDir res;
    // The second term opens a brace that never closes, which makes it malformed whatever arguments
    // are passed.
    res.Write("Localization/en.json",
              R"({"language": "English", "code": "en", "terms": {"t/three": "{0} beat {1} at {2}", "t/brace": "{0"}})");
    UseResources(res.path());

    // With three values for three slots the term formats normally, which also shows that the small
    // table is the one in use.
    EXPECT_EQ(GameLocalize::GetTextFormat("t/three", "Ares", "Hades", "dawn"), "Ares beat Hades at dawn");

    struct Case {
        std::string key;
        std::string text;
    };
    // Two values leave {2} without one, and the other term is malformed. In both cases the whole
    // term comes back untouched, not half filled with "Ares beat Hades".
    for (const Case& c : {Case{"t/three", "{0} beat {1} at {2}"}, Case{"t/brace", "{0"}}) {
        // A fresh capture for each case keeps index 0 pointing at that case's own first message:
        // the error with the key, then the exception.
        hellas::test::LogCapture log;
        EXPECT_EQ(GameLocalize::GetTextFormat(c.key, "Ares", "Hades"), c.text);
        ASSERT_EQ(log.lines().size(), 2u) << c.key;
        EXPECT_EQ(log.lines()[0], std::make_pair(engine::LogLevel::Error, "[Localize] Text format error: " + c.key));
        EXPECT_EQ(log.lines()[1].first, engine::LogLevel::Exception);
    }

    // The plain form reports only the fault itself.
    hellas::test::LogCapture log;
    // Slot {1} has the value 2, but {3} has none. The result is the original text, not "2 and
    // {3}".
    EXPECT_EQ(GameLocalize::StringFormat("{1} and {3}", 1, 2), "{1} and {3}");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].first, engine::LogLevel::Exception);
    // The format 00 pads to two digits, so 7 becomes "07".
    EXPECT_EQ(GameLocalize::StringFormat("{0:00} left", 7), "07 left");
}

TEST_F(GameLocalizeTest, ItemNamesAndRewardDescriptions) {
    // The first argument is the id and the second the quantity: 250 turns up in "250 Coins" below,
    // and the book's 2 in "2 Spell of Hera".
    const BaseItem coins(0, 250, ItemType::Coin);
    const BaseItem book(4, 2, ItemType::MagicBook);
    const BaseItem artifact(36, 1, ItemType::Artifact);
    EXPECT_EQ(GameLocalize::GetItemName(coins), "Coins");
    EXPECT_EQ(GameLocalize::GetItemName(book), "Spell of Hera");
    // The list form ends every name with a line break, the last one included, and leaves the
    // quantities out. An empty list gives an empty text without a break.
    EXPECT_EQ(GameLocalize::GetItemName(std::vector<BaseItem>{coins, book}), "Coins\nSpell of Hera\n");
    EXPECT_EQ(GameLocalize::GetItemName(std::vector<BaseItem>{}), "");

    hellas::test::LogCapture log;
    EXPECT_EQ(GameLocalize::GetRewardDescription(coins), "250 Coins");
    // An artifact is described as a costume with no number in front, unlike coins and books.
    EXPECT_EQ(GameLocalize::GetRewardDescription(artifact), "Sun Tzu Hunter costume");
    EXPECT_EQ(GameLocalize::GetRewardDescription(std::vector<BaseItem>{book, artifact}),
              "2 Spell of Hera\nSun Tzu Hunter costume\n");
    EXPECT_TRUE(log.lines().empty());

    // This type still yields a readable text, but it also logs that it is not implemented, so the
    // check for an empty log has to come first.
    EXPECT_EQ(GameLocalize::GetRewardDescription(BaseItem(0, 1, ItemType::GiftCode)), "Gift code");
    EXPECT_TRUE(log.Contains("[Localize] Not implement itemType: GiftCode"));
}

TEST_F(GameLocalizeTest, EveryFixedTermIsInBothTables) {
    using Accessor = std::string (*)();
    // Each key is paired with a function pointer rather than a text, so the accessor runs again
    // under each language in the loop below.
    const std::vector<std::pair<const char*, Accessor>> terms = {
        {"CLAIM", &LocalizedTerms::CLAIM},
        {"CLAIMED", &LocalizedTerms::CLAIMED},
        {"ui/rewards_name", &LocalizedTerms::ui::rewards_name},
        {"ui/next_day_in_format", &LocalizedTerms::ui::next_day_in_format},
        {"ui/ask_backup", &LocalizedTerms::ui::ask_backup},
        {"ui/restore", &LocalizedTerms::ui::restore},
        {"ui/backup", &LocalizedTerms::ui::backup},
        {"ui/notice", &LocalizedTerms::ui::notice},
        {"ui/notife_error", &LocalizedTerms::ui::notife_error},
        {"ui/backup_success", &LocalizedTerms::ui::backup_success},
        {"ui/transaction_success", &LocalizedTerms::ui::transaction_success},
        {"ui/easy", &LocalizedTerms::ui::easy},
        {"ui/normal", &LocalizedTerms::ui::normal},
        {"ui/hard", &LocalizedTerms::ui::hard},
        {"ui/play", &LocalizedTerms::ui::play},
        {"ui/full_artifact_description", &LocalizedTerms::ui::full_artifact_description},
        {"ui/event_quest_ended", &LocalizedTerms::ui::event_quest_ended},
        {"ui/gift_code_not_found", &LocalizedTerms::ui::gift_code_not_found},
    };
    hellas::test::LogCapture log;
    for (const char* code : {"en", "el"}) {
        ASSERT_TRUE(engine::Localization::SetCurrentLanguage(code));
        for (const auto& [term, accessor] : terms) {
            EXPECT_TRUE(engine::Localization::HasTerm(term)) << code << " " << term;
            EXPECT_FALSE(accessor().empty()) << code << " " << term;
        }
        // These two keys are not in the accessor list above, so they are looked up by name alone.
        for (const char* term : {"CLOSE", "ui/reward_quantity_format"})
            EXPECT_TRUE(engine::Localization::HasTerm(term)) << code << " " << term;
        // The names of every item a reward can hold.
        for (int id = 0; id < 9; ++id) EXPECT_TRUE(engine::Localization::HasTerm("ui/item_name_2_" + std::to_string(id)));
        // Of the 66 ids, the six from 30 to 35 are skipped, which leaves 60 names required in each
        // language.
        for (int id = 0; id < 66; ++id) {
            if (id >= 30 && id <= 35) continue;  // the default block has no costume
            EXPECT_TRUE(engine::Localization::HasTerm("ui/item_name_4_" + std::to_string(id))) << code << " " << id;
        }
        for (int type : {0, 1, 3, 6, 7})
            EXPECT_TRUE(engine::Localization::HasTerm("ui/item_name_" + std::to_string(type) + "_0")) << code << type;
    }
    // The loop ends on "el", so Greek is still current here. Reordering the two codes would break
    // this line.
    EXPECT_EQ(LocalizedTerms::CLAIM(), "ΛΗΨΗ");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(GameLocalizeTest, QuestDescriptionIsNotAvailable) {
    // The call throws instead of returning an empty text, so a caller has to be ready for
    // std::logic_error.
    EXPECT_THROW(GameLocalize::GetQuestDescription(QuestTargetType::Gold), std::logic_error);
}

}  // namespace
