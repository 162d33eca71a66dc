/*
 * Turns the options into engine settings, then builds the world, the optional window and the first
 * scene, and steps frames until something asks to stop. Settings and the display factory are kept
 * in process-wide state, so a factory has to be installed before Run for a windowed start. Each
 * frame pumps events, steps the world, presents and then sleeps off the rest of its share. After
 * the loop the order is screenshot, world shutdown, preferences.
 */
#include "engine/app/Application.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "engine/app/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/ExecutablePath.h"
#include "engine/platform/FileSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {
// Built on first call, so a factory can be installed from another file's static initialiser
// whatever order those run in.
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
constexpr int kDefaultFrameCap = 120;
int g_targetFrameRate = 0;
// Only an atomic flag is set here; the loop reads it between frames, so the frame in progress is
// completed.
extern "C" void OnStopSignal(int) { g_stopSignal = true; }
}  // namespace

void Application::SetDisplayFactory(DisplayFactory factory) { Factory() = std::move(factory); }
const AppOptions& Application::Options() { return Opts(); }
bool Application::isHeadless() { return Opts().headless; }
void Application::Quit() { World::Current().Quit(); }
void Application::SetTargetFrameRate(int framesPerSecond) { g_targetFrameRate = framesPerSecond; }
// Always positive, which the division in the frame cap relies on.
int Application::TargetFrameRate() { return g_targetFrameRate > 0 ? g_targetFrameRate : kDefaultFrameCap; }

// A missing resources folder does not cut this short: root, build list and seed are still set, and
// the failure is reported at the end.
bool Application::Configure(const AppOptions& options, std::string* error) {
    Opts() = options;
    Debug::SetMinimumLevel(options.log ? LogLevel::Info : LogLevel::Warning);
    if (!options.dataDir.empty()) FileSystem::SetDataFolder(options.dataDir);
    PlayerPrefs::Reload();
    std::string problem;
    std::filesystem::path root = options.resources;
    std::error_code ec;
    if (root.empty()) {
        ResourceSearch search = FindResources(ExecutablePath(options.executable));
        root = search.found;
        if (root.empty()) problem = "no resources folder was found (tried " + search.TriedList() + ")";
    } else if (!std::filesystem::is_directory(root, ec)) {
        // With the error code overload, a path that cannot be examined also counts as missing
        // instead of throwing.
        problem = "the resources folder " + root.string() + " does not exist";
    }
    if (problem.empty()) Debug::Log("Resources from " + root.string());
    Resources::SetRoot(root);
    SceneManager::ReloadBuildList();
    Random::InitState(options.seedGiven ? options.seed
                                        : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    if (error) *error = problem;
    return problem.empty();
}

int Application::Run(const AppOptions& options) {
    // found out before any frame runs, not after a long headless run
    if (options.headless && !options.screenshot.empty()) {
        std::fprintf(stderr, "hellas: --screenshot needs a window (SDL_VIDEODRIVER=dummy draws without a screen)\n");
        return 2;
    }
    std::string error;
    if (!Configure(options, &error)) {
        std::fprintf(stderr, "hellas: %s\n", error.c_str());
        return 1;
    }
    World world;
    std::unique_ptr<Display> display;
    if (!options.headless) {
        // This reason stands when no factory is installed; otherwise the factory may replace it.
        std::string why = "no window system";
        if (Factory()) display = Factory()(options, why);
        if (!display) {
            std::fprintf(stderr, "hellas: no window could be opened (%s); use --headless\n", why.c_str());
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
    // The scene manager has already said why, on standard error.
    if (!SceneManager::LoadSceneNow(first)) return 1;

    // Cleared so that a signal from an earlier run does not end this one at once.
    g_stopSignal = false;
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const auto begin = last;
    long long frame = 0;
    FrameStats stats(10.0, display != nullptr);
    while (!world.QuitRequested() && !g_stopSignal) {
        // With a limit of 0 no frame is stepped, yet the scene is loaded and shutdown still
        // happens.
        if (options.frames >= 0 && frame >= options.frames) break;
        float dt = options.fixedDt;
        if (display) {
            if (!display->PumpEvents()) break;
            auto now = Clock::now();
            // Measured from the previous frame's reading, so it includes that frame's present and
            // sleep.
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        const auto workStart = Clock::now();
        world.Step(dt);
        if (display) display->Present();
        ++frame;
        if (options.log) {
            const auto workEnd = Clock::now();
            const std::string line = stats.Add(std::chrono::duration<double>(workEnd - workStart).count(),
                                               std::chrono::duration<double>(workEnd - begin).count());
            if (!line.empty()) Debug::Log(line);
        }
        if (display) {
            // a light cap so an idle menu does not spin a core
            auto spent = Clock::now() - last;
            // At the default cap of 120 the target is 8333 microseconds: a frame that has used
            // 3000 sleeps for 5333, and a slower one than the target does not sleep.
            auto target = std::chrono::microseconds(1000000 / TargetFrameRate());
            if (spent < target) std::this_thread::sleep_for(target - spent);
        }
    }
    int status = 0;
    if (display && !options.screenshot.empty()) {
        if (!display->SaveScreenshot(options.screenshot)) {
            std::fprintf(stderr, "hellas: the screenshot %s could not be written\n", options.screenshot.c_str());
            status = 1;
        }
    }
    world.Shutdown();
    // Saved after shutdown so that values set while the world closes are written as well.
    PlayerPrefs::Save();
    return status;
}

}  // namespace engine
