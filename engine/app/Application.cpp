#include "engine/app/Application.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/FileSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {
Application::DisplayFactory& Factory() {
    static Application::DisplayFactory f;
    return f;
}
AppOptions& Opts() {
    static AppOptions o;
    return o;
}
// Ctrl+C or a polite kill ends the loop, so the quit notice still saves what the game holds.
std::atomic<bool> g_stopSignal{false};
extern "C" void OnStopSignal(int) { g_stopSignal = true; }
}  // namespace

void Application::SetDisplayFactory(DisplayFactory factory) { Factory() = std::move(factory); }
const AppOptions& Application::Options() { return Opts(); }
bool Application::isHeadless() { return Opts().headless; }
void Application::Quit() { World::Current().Quit(); }

void Application::Configure(const AppOptions& options) {
    Opts() = options;
    Debug::SetMinimumLevel(options.log ? LogLevel::Info : LogLevel::Warning);
    if (!options.dataDir.empty()) FileSystem::SetDataFolder(options.dataDir);
    PlayerPrefs::Reload();
    Resources::SetRoot(options.resources.empty() ? Resources::DefaultRoot(options.executable)
                                                 : std::filesystem::path(options.resources));
    SceneManager::ReloadBuildList();
    Random::InitState(options.seedGiven ? options.seed
                                        : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

int Application::Run(const AppOptions& options) {
    Configure(options);
    World world;
    std::unique_ptr<Display> display;
    if (!options.headless) {
        if (Factory()) display = Factory()(options);
        if (!display) {
            std::fprintf(stderr, "hellas: no window could be opened; use --headless to run without one\n");
            return 1;
        }
    }

    std::string first = options.scene;
    if (first.empty()) {
        const auto& list = SceneManager::BuildList();
        if (list.empty()) {
            std::fprintf(stderr, "hellas: the build list under %s names no scene\n", Resources::Root().string().c_str());
            return 1;
        }
        first = list.front();
    }
    if (!SceneManager::LoadSceneNow(first)) {
        std::fprintf(stderr, "hellas: %s\n", SceneManager::LastError().c_str());
        return 1;
    }

    g_stopSignal = false;
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long long frame = 0;
    while (!world.QuitRequested() && !g_stopSignal) {
        if (options.frames >= 0 && frame >= options.frames) break;
        float dt = options.fixedDt;
        if (display) {
            if (!display->PumpEvents()) break;
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        world.Step(dt);
        if (display) display->Present();
        ++frame;
        if (display) {
            // a light cap so an idle menu does not spin a core
            auto spent = Clock::now() - last;
            auto target = std::chrono::microseconds(1000000 / 120);
            if (spent < target) std::this_thread::sleep_for(target - spent);
        }
    }
    int status = 0;
    if (!options.screenshot.empty()) {
        if (!display) {
            std::fprintf(stderr, "hellas: --screenshot needs a window (SDL_VIDEODRIVER=dummy draws without a screen)\n");
            status = 1;
        } else if (!display->SaveScreenshot(options.screenshot)) {
            std::fprintf(stderr, "hellas: the screenshot %s could not be written\n", options.screenshot.c_str());
            status = 1;
        }
    }
    world.Shutdown();
    PlayerPrefs::Save();
    return status;
}

}  // namespace engine
