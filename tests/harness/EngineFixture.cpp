/*
 * Gives each test an engine world of its own over throw-away data and settings folders, with a
 * fixed seed and only errors logged. SetUp points the engine at the folders before it makes the
 * world, and TearDown takes things down with the world first. The helpers between them work on
 * that one world, while the log capture redirects the process-wide log for as long as it lives.
 */
#include "harness/EngineFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/app/Application.h"
#include "engine/core/ObjectPath.h"
#include "engine/platform/FileSystem.h"
#include "engine/resources/Resources.h"

namespace hellas::test {
namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "hellas-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer that ends in a
    // null.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code form reports a failed removal without throwing, which a destructor must not
    // do.
    fs::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, const std::string& text) const {
    fs::path p = fs::path(path_) / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

LogCapture::LogCapture() {
    engine::Debug::SetMinimumLevel(engine::LogLevel::Info);
    // The sink keeps a pointer to this object, so the capture must stay at one address while it
    // lives.
    engine::Debug::SetSink([this](engine::LogLevel l, std::string_view m) { lines_.emplace_back(l, std::string(m)); });
}

LogCapture::~LogCapture() {
    // Goes back to no sink and the Error level that SetUp chose, not to whatever was set before,
    // so captures should not be nested.
    engine::Debug::SetSink({});
    engine::Debug::SetMinimumLevel(engine::LogLevel::Error);
}

bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }

std::size_t LogCapture::Count(const std::string& text) const {
    std::size_t n = 0;
    for (const auto& [level, line] : lines_)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

std::string EngineFixture::GameResources() { return HELLAS_SOURCE_RESOURCES; }
std::string EngineFixture::Fixtures() { return HELLAS_TEST_FIXTURES; }

void EngineFixture::SetUp() {
    data_ = std::make_unique<TempDir>();
    config_ = std::make_unique<TempDir>();
    engine::FileSystem::SetConfigFolder(config_->path());
    engine::AppOptions o;
    o.headless = true;
    o.dataDir = data_->path();
    o.resources = GameResources();
    o.seedGiven = true;
    o.seed = 12345;
    engine::Application::Configure(o);
    engine::Debug::SetMinimumLevel(engine::LogLevel::Error);
    world_ = std::make_unique<engine::World>();
}

void EngineFixture::TearDown() {
    // The world goes while the cache and both folders still exist, so objects can use them as they
    // are destroyed.
    world_.reset();
    engine::Resources::ClearCache();
    data_.reset();
    engine::FileSystem::SetConfigFolder({});
    config_.reset();
}

void EngineFixture::RestartWorld() {
    world_.reset();
    world_ = std::make_unique<engine::World>();
}

void EngineFixture::UseResources(const std::string& root) {
    engine::Resources::SetRoot(root);
    engine::SceneManager::ReloadBuildList();
}

bool EngineFixture::LoadScene(const std::string& name) {
    const bool loaded = engine::SceneManager::LoadSceneNow(name);
    if (loaded && afterSceneLoad) afterSceneLoad();
    return loaded;
}

void EngineFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_->Step(fixedDt);
}

void EngineFixture::StepSeconds(double seconds) {
    // Rounds to the nearest frame: half a second at 1/60 is 30 frames. Shorter times still step
    // once.
    int frames = static_cast<int>(seconds / fixedDt + 0.5);
    Step(frames < 1 ? 1 : frames);
}

engine::GameObject* EngineFixture::Find(const std::string& path) const { return engine::FindByPath(*world_, path); }

}  // namespace hellas::test
