/*
 * Checks how a program finds its own path and, from that, its resources folder. The fixture lays
 * out a fake machine under a temporary folder, and each lookup test adds or removes resource
 * folders before calling FindResources with a made-up program path. The result depends on which
 * folders exist and on whether that path lies inside the build folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/ExecutablePath.h"
#include "harness/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::FindResources;
using engine::ResourceLocations;

TEST(ExecutablePathTest, NamesThisProgramWhateverItWasStartedAs) {
    fs::path self = engine::ExecutablePath("engine_tests");
    EXPECT_TRUE(self.is_absolute()) << self;
    EXPECT_EQ(self.filename(), "engine_tests");
    EXPECT_TRUE(fs::is_regular_file(self)) << self;
}

// A machine with a build folder inside a checkout, the configured install prefix and another
// prefix the game was installed into.
class FindResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Filled by position, so the order must match the members of ResourceLocations. The first
        // entry is relative to the program's folder: from opt/bin it leads to
        // opt/share/hellas/resources.
        root = fs::path(tmp.path());
        where = {"../share/hellas/resources", root / "checkout/build/dev", root / "checkout/resources",
                 root / "usr/share/hellas/resources"};
        // The install prefix is left out on purpose: tests that need it create it themselves.
        fs::create_directories(where.buildDir);
        fs::create_directories(where.sourceResources);
        fs::create_directories(root / "opt/bin");
    }
    void Make(const fs::path& folder) { fs::create_directories(folder); }

    hellas::test::TempDir tmp;
    fs::path root;
    ResourceLocations where;
};

TEST_F(FindResourcesTest, AnInstalledProgramUsesTheFolderBesideItAndNeverTheSourceTree) {
    Make(root / "opt/share/hellas/resources");
    Make(where.installResources);
    auto found = FindResources(root / "opt/bin/hellas", where);
    // Paths compare by their text, so the result must have its ".." already resolved.
    EXPECT_EQ(found.found, root / "opt/share/hellas/resources");

    // the prefix's own copy is gone: the configured prefix, still not the checkout
    fs::remove_all(root / "opt/share");
    found = FindResources(root / "opt/bin/hellas", where);
    EXPECT_EQ(found.found, where.installResources);

    // The checkout's resources still exist here, so an empty result proves they are not a last
    // resort.
    fs::remove_all(root / "usr");
    found = FindResources(root / "opt/bin/hellas", where);
    EXPECT_TRUE(found.found.empty()) << found.found;
    EXPECT_EQ(found.TriedList(),
              (root / "opt/share/hellas/resources").string() + ", " + where.installResources.string());
}

TEST_F(FindResourcesTest, AProgramInsideTheBuildFolderUsesTheSourceTree) {
    // With the installed copy present too, the source tree has to win by preference.
    Make(where.installResources);
    for (const char* exe : {"checkout/build/dev/hellas", "checkout/build/dev/tests/engine_tests"})
        EXPECT_EQ(FindResources(root / exe, where).found, where.sourceResources) << exe;
    // a folder whose name only starts like the build folder's is not inside it
    Make(root / "checkout/build/dev2");
    EXPECT_EQ(FindResources(root / "checkout/build/dev2/hellas", where).found, where.installResources);
}

TEST_F(FindResourcesTest, AnUnknownProgramTriesOnlyTheConfiguredPrefix) {
    // An empty path gives no folder to search beside.
    auto found = FindResources({}, where);
    EXPECT_TRUE(found.found.empty());
    ASSERT_EQ(found.tried.size(), 1u);
    EXPECT_EQ(found.tried[0], where.installResources);
}

}  // namespace
