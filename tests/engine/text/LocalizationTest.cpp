/*
 * Tests the way from JSON language tables in the resource folder to the text a caller gets back.
 * Localization is used through static calls, so its tables, listeners and current language are
 * shared state, which the tests change by writing files, switching folders and reloading. The
 * chosen language is kept in PlayerPrefs, so it follows the data folder in use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/platform/FileSystem.h"
#include "engine/text/Localization.h"
#include "harness/EngineFixture.h"

using engine::Localization;
using hellas::test::LogCapture;
using hellas::test::TempDir;

namespace {

class LocalizationTest : public hellas::test::EngineFixture {};

TEST_F(LocalizationTest, TheGameShipsEnglishFirstAndAFullGreekTable) {
    // The two lists run in parallel, index by index, so their sizes are asserted before codes[0]
    // and names[0] are read.
    const auto names = Localization::GetAllLanguages();
    const auto codes = Localization::GetAllLanguagesCode();
    ASSERT_EQ(names.size(), codes.size());
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[0], "en");
    EXPECT_EQ(names[0], "English");
    EXPECT_EQ(Localization::CurrentLanguageCode(), "en");
    EXPECT_EQ(Localization::GetTranslation("CLOSE"), "CLOSE");

    // every term of every language is in English, and every English term in the others
    auto termsOf = [](const std::string& code) {
        // Reads the table straight from disk, not through Localization, so a term missing from one
        // language shows up as a difference between key lists.
        std::ifstream in(GameResources() + "/Localization/" + code + ".json");
        engine::Json j = engine::Json::parse(in);
        std::vector<std::string> keys;
        for (auto it = j["terms"].begin(); it != j["terms"].end(); ++it) keys.push_back(it.key());
        return keys;
    };
    const auto english = termsOf("en");
    for (std::size_t i = 1; i < codes.size(); ++i) EXPECT_EQ(termsOf(codes[i]), english) << codes[i];
}

TEST_F(LocalizationTest, SwitchingIsLiveHeardAndRemembered) {
    struct Label : engine::Component {
        int redraws = 0;
        void Redraw() { ++redraws; }
    };
    auto* label = engine::GameObject::Create("Label")->AddComponent<Label>();
    auto* gone = engine::GameObject::Create("Gone")->AddComponent<Label>();
    Localization::AddLanguageChangedListener(Localization::Listener::Bind(label, &Label::Redraw));
    Localization::AddLanguageChangedListener(Localization::Listener::Bind(gone, &Label::Redraw));
    // The listener bound to this object stays registered, so the switch below has to pass over a
    // target that no longer exists. Step() lets the destroy take effect first.
    engine::GameObject::Destroy(gone->gameObject());
    Step();

    // Of the three switches, the first goes from en to el, the second names the language already
    // in use and still returns true, and the third is unknown, returns false and leaves el in
    // place.
    EXPECT_TRUE(Localization::SetCurrentLanguage("el"));
    EXPECT_EQ(Localization::CurrentLanguage(), "Ελληνικά");
    EXPECT_EQ(Localization::GetTranslation("CLOSE"), "ΚΛΕΙΣΙΜΟ");
    EXPECT_TRUE(Localization::SetCurrentLanguage("Ελληνικά")) << "by name as well as by code";
    EXPECT_FALSE(Localization::SetCurrentLanguage("tlh"));
    EXPECT_EQ(Localization::CurrentLanguageCode(), "el");
    EXPECT_EQ(label->redraws, 1) << "heard once, for the one real change";

    // the next start of the game reads the choice back
    engine::PlayerPrefs::Reload();
    Localization::Reload();
    EXPECT_EQ(Localization::CurrentLanguageCode(), "el");

    // preferences of another data folder (another player, the next test) start in English
    TempDir other;
    // Only the preferences are reloaded here, not Localization, so the current language has to
    // follow them by itself.
    engine::FileSystem::SetDataFolder(other.path());
    engine::PlayerPrefs::Reload();
    EXPECT_EQ(Localization::CurrentLanguageCode(), "en");
    // A freshly bound listener with the same object and method must match the one added earlier.
    // The final count of 1 also shows that the fall back to English above, while the label was
    // still listening, was not announced.
    Localization::RemoveLanguageChangedListener(Localization::Listener::Bind(label, &Label::Redraw));
    EXPECT_TRUE(Localization::SetCurrentLanguage("el"));
    EXPECT_EQ(label->redraws, 1);
}

TEST_F(LocalizationTest, BadTablesAndMissingTermsAreReportedOnceAndGiveTheEmptyText) {
    TempDir res;
    // Only en.json is usable: fr is cut off in mid-object, de has no code, gb repeats the code en,
    // and it has a number where a text belongs.
    res.Write("Localization/en.json", R"({"language": "English", "code": "en", "terms": {"HELLO": "Hello"}})");
    res.Write("Localization/fr.json", R"({"language": "Français", "code": "fr", "terms": {"HELLO": )");
    res.Write("Localization/de.json", R"({"language": "Deutsch", "terms": {"HELLO": "Hallo"}})");
    res.Write("Localization/gb.json", R"({"language": "British", "code": "en", "terms": {"HELLO": "Hiya"}})");
    res.Write("Localization/it.json", R"({"language": "Italiano", "code": "it", "terms": {"HELLO": 5}})");
    // The capture has to exist before UseResources, because the tables are checked as they are
    // loaded.
    LogCapture log;
    UseResources(res.path());
    EXPECT_EQ(Localization::GetAllLanguagesCode(), std::vector<std::string>{"en"});
    for (const char* file : {"fr.json", "de.json", "gb.json", "it.json"}) EXPECT_EQ(log.Count(file), 1u) << file;
    EXPECT_TRUE(log.Contains("gb.json") && log.Contains("taken by English"));
    EXPECT_EQ(Localization::GetTranslation("HELLO"), "Hello");

    log.Clear();
    EXPECT_EQ(Localization::GetTranslation("MISSING"), "");
    EXPECT_EQ(Localization::GetTranslation("MISSING"), "");
    EXPECT_EQ(log.Count("MISSING"), 1u);
    EXPECT_EQ(Localization::GetTranslation("hello"), "") << "terms are case-sensitive";

    // a reload reads edited tables
    res.Write("Localization/en.json", R"({"language": "English", "code": "en", "terms": {"HELLO": "Hi"}})");
    res.Write("Localization/fr.json", R"({"language": "Français", "code": "fr", "terms": {"HELLO": "Salut"}})");
    Localization::Reload();
    EXPECT_EQ(Localization::GetTranslation("HELLO"), "Hi");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Localization::GetAllLanguagesCode(), (std::vector<std::string>{"en", "fr"}));
}

}  // namespace
