/*
 * Exercises the static PlayerPrefs store against a real prefs.json in a temporary data folder.
 * Setters change the values in memory and write the file at once; Reload drops the memory and
 * reads the file again, so a read after Reload shows what reached the disk. The fixture gives each
 * test its own folder and gathers error logs in errors_, which the tests use to tell a quiet
 * success from a reported failure. Since the store, the data folder, the log sink and the
 * write-failure switch are all global, TearDown has to put each of them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/hellas-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        FileSystem::SetDataFolder(dir_);
        // The store outlives a test, so values loaded from an earlier folder have to be dropped
        // after the folder changes.
        PlayerPrefs::Reload();
        Debug::SetSink([this](LogLevel level, std::string_view text) {
            // Messages below Error are let through unrecorded, so an empty errors_ does not mean
            // that nothing was logged.
            if (level >= LogLevel::Error) errors_.emplace_back(text);
        });
    }
    void TearDown() override {
        // The sink captures this and must be gone before the fixture is destroyed.
        Debug::SetSink({});
        // A test that stops at a failed ASSERT may leave the failure switch on, which would break
        // writes in the next test.
        FileSystem::SetWriteFailureAfterBytesForTesting(std::nullopt);
        FileSystem::SetDataFolder("");
        PlayerPrefs::Reload();
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing out of TearDown.
        fs::remove_all(dir_, ec);
    }
    std::string File() const { return dir_ + "/prefs.json"; }
    std::string ReadFile(const std::string& path) const {
        std::string text;
        EXPECT_TRUE(FileSystem::ReadAllText(path, text));
        return text;
    }
    std::vector<std::string> CorruptCopies() const {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) found.push_back(e.path().string());
        return found;
    }

    std::string dir_;
    std::vector<std::string> errors_;
};

}  // namespace

// A key remembers the type it was written with. Reading it as another type gives the caller's
// default, with no conversion and no error logged.
TEST_F(PlayerPrefsTest, ValuesAreTyped) {
    EXPECT_FALSE(PlayerPrefs::HasKey("BESTSCORE_GODMODE"));
    EXPECT_EQ(PlayerPrefs::GetInt("BESTSCORE_GODMODE", 9), 9);
    PlayerPrefs::SetInt("BESTSCORE_GODMODE", 1200);
    PlayerPrefs::SetFloat("STAGE_3_SECS", 0.4f);
    PlayerPrefs::SetString("name", "玩家");

    EXPECT_TRUE(PlayerPrefs::HasKey("BESTSCORE_GODMODE"));
    EXPECT_EQ(PlayerPrefs::GetInt("BESTSCORE_GODMODE"), 1200);
    // The stored int 1200 is not widened to 1200.0f; the default 1.5f comes back.
    EXPECT_EQ(PlayerPrefs::GetFloat("BESTSCORE_GODMODE", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("BESTSCORE_GODMODE", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("STAGE_3_SECS", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("STAGE_3_SECS"), 0.4f);
    EXPECT_EQ(PlayerPrefs::GetInt("name", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "玩家");

    // Writing another type under a key replaces the value.
    PlayerPrefs::SetString("BESTSCORE_GODMODE", "text");
    EXPECT_EQ(PlayerPrefs::GetInt("BESTSCORE_GODMODE", 0), 0);

    PlayerPrefs::DeleteKey("name");
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
    // Deleting a key that does not exist is allowed and must stay silent, which the errors_ check
    // at the end confirms.
    PlayerPrefs::DeleteKey("never-there");
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("STAGE_3_SECS"));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PlayerPrefsTest, EveryChangeIsWrittenThrough) {
    PlayerPrefs::SetInt("OLYMPUS_MAXCOINDROP_2", -3);
    PlayerPrefs::SetFloat("f", 0.4f);
    // JSON has no number for NaN or infinity, so these two values need another form in the file
    // and must still come back as floats.
    PlayerPrefs::SetFloat("nan", std::nanf(""));
    PlayerPrefs::SetFloat("inf", -INFINITY);
    PlayerPrefs::SetString("", "empty key");
    // Neither byte is valid UTF-8, which JSON text requires. The write still succeeds, and each
    // byte is read back as U+FFFD, the three bytes EF BF BD.
    PlayerPrefs::SetString("bytes", "\xff\xfe");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");

    const std::string text = ReadFile(File());
    EXPECT_NE(text.find("0.4"), std::string::npos);
    // 0.4f widened to double would print as 0.4000000059604645; the file holds the shortest text
    // that still reads back as the same float.
    EXPECT_EQ(text.find("0.4000000059604645"), std::string::npos);
    const auto json = nlohmann::json::parse(text);
    EXPECT_EQ(json["OLYMPUS_MAXCOINDROP_2"], nlohmann::json({{"type", "int"}, {"value", -3}}));
    EXPECT_FALSE(json.contains("gone"));

    // From here on the values come from the file, not from memory.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("OLYMPUS_MAXCOINDROP_2"), -3);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.4f);
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -INFINITY);
    EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
    EXPECT_EQ(PlayerPrefs::GetString("bytes"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_TRUE(errors_.empty());

    // Another data folder is another store.
    const std::string other = dir_ + "/other";
    FileSystem::SetDataFolder(other);
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("f"));
    FileSystem::SetDataFolder(dir_);
    // Returning to the first folder finds its file as it was, so switching folders neither moves
    // nor clears a store.
    PlayerPrefs::Reload();
    EXPECT_TRUE(PlayerPrefs::HasKey("f"));
}

// The bodies fail at different depths: text that does not parse, a root that is not an object, and
// entries with a missing, mistyped, fractional or out-of-range value, such as 99999999999 for a
// 32-bit int.
TEST_F(PlayerPrefsTest, CorruptFileIsKeptAsideAndStoreStartsEmpty) {
    const char* bodies[] = {
        "not json",
        "",
        "[1,2]",
        R"({"a": 3})",
        R"({"a": {"type": "int", "value": "3"}})",
        R"({"a": {"type": "int", "value": 99999999999}})",
        R"({"a": {"type": "int", "value": 1.5}})",
        R"({"a": {"type": "bool", "value": true}})",
        R"({"a": {"type": "float", "value": "lots"}})",
        R"({"a": {"type": "string"}})",
        R"({"ok": {"type": "int", "value": 1}, "a": {"type": "string", "value": 5}})",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        // Copies from the previous body are removed so that exactly one is expected below.
        for (const std::string& old : CorruptCopies()) fs::remove(old);
        errors_.clear();
        ASSERT_TRUE(FileSystem::WriteAllTextAtomic(File(), body));
        PlayerPrefs::Reload();
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        // One bad entry rejects the whole file: in the last body "ok" is well formed but is
        // dropped along with "a".
        EXPECT_FALSE(PlayerPrefs::HasKey("ok"));
        EXPECT_FALSE(errors_.empty());
        const auto copies = CorruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFile(copies[0]), body);
        // The bad file is moved away rather than copied, so the next write starts a new one.
        EXPECT_FALSE(FileSystem::Exists(File()));

        // The store has to remain usable after a rejected file, with no further call to recover
        // it.
        PlayerPrefs::SetInt("a", 5);
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
    }
    // A second bad file in the same second gets its own name.
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(File(), "{"));
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    // The copy left by the last body and this one make two; sharing a name would have lost the
    // first.
    EXPECT_EQ(CorruptCopies().size(), 2u);
}

TEST_F(PlayerPrefsTest, FailedWriteKeepsValueInMemoryAndFileIntact) {
    PlayerPrefs::SetInt("kept", 1);
    const std::string before = ReadFile(File());
    // Writing now breaks off after two bytes, so a write made straight onto prefs.json would leave
    // it cut short.
    FileSystem::SetWriteFailureAfterBytesForTesting(2);
    PlayerPrefs::SetInt("new", 2);
    // Save tries the write again and reports the outcome that SetInt does not return.
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(errors_.empty());
    EXPECT_EQ(PlayerPrefs::GetInt("new"), 2);
    EXPECT_EQ(ReadFile(File()), before);

    FileSystem::SetWriteFailureAfterBytesForTesting(std::nullopt);
    // The unsaved value was kept in memory, so a later Save writes it without setting it again.
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("new"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
}
