/*
 * Sets up one engine per process for the fuzz targets and gives them file and failure helpers.
 * Boot makes two temporary folders, points a headless engine at them and creates the world;
 * DataFolder and ClearDataFolder use the path it stores, which is empty until then, so Boot must
 * come first. A folder that cannot be made or a file that cannot be written ends in Fail, which
 * aborts the process.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/FileSystem.h"
#include "engine/resources/Resources.h"
#include "game/frame/Log.h"
#include "game/frame/TimeManager.h"

namespace hellas::fuzz {
namespace fs = std::filesystem;

namespace {
std::string dataFolder;
std::string configFolder;
std::unique_ptr<engine::World> world;

std::string MakeTemp(const char* what) {
    // Every save syncs its file: in memory that costs nothing, on a disk it is most of a run.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string tmpl = (base / (std::string("hellas-fuzz-") + what + "-XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and tmpl then
    // holds the real path.
    if (!mkdtemp(tmpl.data())) Fail("cannot make a temporary folder");
    return tmpl;
}

void RemoveFolders() {
    std::error_code ec;
    if (!dataFolder.empty()) fs::remove_all(dataFolder, ec);
    if (!configFolder.empty()) fs::remove_all(configFolder, ec);
}
}  // namespace

void Boot() {
    // The world doubles as the booted flag: it is set last, and later calls return here.
    if (world) return;
    dataFolder = MakeTemp("data");
    configFolder = MakeTemp("config");
    // Exit handlers run in reverse order, so this one runs before the folder strings above are
    // destroyed. abort skips it, so the folders stay after Fail.
    std::atexit(RemoveFolders);
    engine::FileSystem::SetConfigFolder(configFolder);
    engine::AppOptions o;
    o.headless = true;
    o.dataDir = dataFolder;
    o.resources = HELLAS_SOURCE_RESOURCES;
    o.seedGiven = true;
    o.seed = 12345;
    engine::Application::Configure(o);
    // Millions of runs: the messages of bad input would drown the fuzzer's own report.
    engine::Debug::SetSink([](engine::LogLevel, std::string_view) {});
    // Without a buffer std::cerr drops all output; Fail still reaches the terminal because it
    // writes through stderr.
    std::cerr.rdbuf(nullptr);
    Log::isShowLog = false;
    TimeManager::SetTimeSource({[] { return 100.0; }, [] { return engine::DateTime(2026, 3, 15, 9, 0, 0); },
                                [] { return engine::DateTime(2026, 3, 15, 10, 0, 0, 0, engine::DateTimeKind::Local); }});
    world = std::make_unique<engine::World>();
}

const std::string& DataFolder() { return dataFolder; }

void ClearDataFolder() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dataFolder, ec)) fs::remove_all(entry.path(), ec);
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) Fail("cannot write " + path);
}

// A file that is missing or cannot be opened gives an empty string, not a failure.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Fail(const std::string& what, const std::string& detail) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    if (!detail.empty()) std::fprintf(stderr, "%s\n", detail.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace hellas::fuzz
