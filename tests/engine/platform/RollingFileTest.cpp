#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/FileSystem.h"
#include "engine/platform/RollingFile.h"
#include "harness/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::RollingFile;

std::string Read(const std::string& path) {
    std::string text;
    engine::FileSystem::ReadAllText(path, text);
    return text;
}

// Lines of 9 bytes with their newline, into a file that holds 3 of them.
TEST(RollingFileTest, PastItsLimitTheFileBecomesTheOlderOneAndANewOneBegins) {
    hellas::test::TempDir tmp;
    const std::string path = tmp.File("events.jsonl");
    RollingFile log(27);
    std::vector<std::string> written;
    for (int i = 0; i < 8; ++i) {
        written.push_back("line " + std::to_string(100 + i));
        ASSERT_TRUE(log.AppendLine(path, written.back()));
    }
    // Eight lines: two full files rolled, the last older one kept, the current one begun.
    EXPECT_EQ(Read(RollingFile::OlderPath(path)), "line 103\nline 104\nline 105\n");
    EXPECT_EQ(Read(path), "line 106\nline 107\n");
    EXPECT_FALSE(fs::exists(path + ".2"));

    // A line longer than the limit is not cut: it fills a file of its own.
    const std::string longLine(40, 'x');
    ASSERT_TRUE(log.AppendLine(path, longLine));
    EXPECT_EQ(Read(path), longLine + "\n");
    ASSERT_TRUE(log.AppendLine(path, "after"));
    EXPECT_EQ(Read(path), "after\n");
}

TEST(RollingFileTest, TheFileStaysOpenAndAFileFoundOnDiskCountsTowardsTheLimit) {
    hellas::test::TempDir tmp;
    const std::string path = tmp.File("events.jsonl");
    tmp.Write("events.jsonl", "0123456789\n");
    RollingFile log(20);
    ASSERT_TRUE(log.AppendLine(path, "abc"));
    EXPECT_EQ(Read(path), "0123456789\nabc\n");
    // Kept open: a file moved away while open still gets the next line (one reopened for each
    // line would start a new file at the path).
    fs::rename(path, tmp.File("moved"));
    ASSERT_TRUE(log.AppendLine(path, "def"));
    EXPECT_EQ(Read(tmp.File("moved")), "0123456789\nabc\ndef\n");
    EXPECT_FALSE(fs::exists(path));
    // A file deleted while open is not written into unseen: the next line starts it again.
    fs::remove(tmp.File("moved"));
    ASSERT_TRUE(log.AppendLine(path, "ghi"));
    EXPECT_EQ(Read(path), "ghi\n");
    // Another path (the data folder was changed) leaves the first file.
    hellas::test::TempDir other;
    ASSERT_TRUE(log.AppendLine(other.File("events.jsonl"), "jkl"));
    EXPECT_EQ(Read(other.File("events.jsonl")), "jkl\n");
    EXPECT_EQ(Read(path), "ghi\n");
}

TEST(RollingFileTest, AFileThatCannotBeOpenedIsReportedWithItsName) {
    hellas::test::TempDir tmp;
    RollingFile log;
    std::string error;
    EXPECT_FALSE(log.AppendLine(tmp.File("no-folder/events.jsonl"), "abc", &error));
    EXPECT_NE(error.find("no-folder/events.jsonl"), std::string::npos) << error;
    EXPECT_TRUE(log.AppendLine(tmp.File("events.jsonl"), "abc", &error));
}

}  // namespace
