#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/RunGame.h"
#include "harness/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using hellas::test::RunCommand;

// An installed game started by name, as a desktop or a shell starts it. The installed program
// lies outside the build folder, so the checkout's resources must never be what it finds.
TEST(InstallTest, TheInstalledGameStartsByNameFromAnotherFolder) {
    hellas::test::TempDir prefix, elsewhere, data, config;
    auto install =
        RunCommand("cmake --install '" + std::string(HELLAS_BUILD_DIR) + "' --prefix '" + prefix.path() + "'");
    ASSERT_EQ(install.status, 0) << install.output;
    const fs::path p(prefix.path());
    for (const char* file :
         {"bin/hellas", "bin/hellas-sim", "share/hellas/resources/BuildSettings.json", "share/applications/hellas.desktop",
          "share/metainfo/io.hellasgame.Hellas.metainfo.xml", "share/icons/hicolor/48x48/apps/hellas.png",
          "share/icons/hicolor/64x64/apps/hellas.png", "share/icons/hicolor/128x128/apps/hellas.png",
          "share/icons/hicolor/256x256/apps/hellas.png"})
        EXPECT_TRUE(fs::is_regular_file(p / file)) << file;

    const std::string start = "cd '" + elsewhere.path() + "' && env PATH='" + prefix.path() +
                              "/bin':\"$PATH\" XDG_CONFIG_HOME='" + config.path() +
                              "' hellas --headless --frames 60 --log --data-dir '" + data.path() + "'";
    auto r = RunCommand(start);
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string installed = (p / "share/hellas/resources").string();
    EXPECT_NE(r.output.find("Resources from " + installed), std::string::npos) << r.output;

    // with its own copy gone it says where it looked, and still leaves the checkout alone
    fs::remove_all(p / "share/hellas");
    if (fs::exists(HELLAS_INSTALL_RESOURCES)) GTEST_SKIP() << "the game is installed on this machine too";
    auto gone = RunCommand(start);
    EXPECT_EQ(gone.status, 1) << gone.output;
    EXPECT_NE(
        gone.output.find("no resources folder was found (tried " + installed + ", " + HELLAS_INSTALL_RESOURCES + ")"),
        std::string::npos)
        << gone.output;
    EXPECT_EQ(gone.output.find(HELLAS_SOURCE_RESOURCES), std::string::npos) << gone.output;
}

}  // namespace
