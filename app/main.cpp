/*
 * Turns the command line into one set of options, runs the game with it and gives the process its
 * exit status. The small checkers run while the library parses: an empty text accepts the value,
 * other text goes into the refusal that main prints on one line. The step, the window flags and
 * whether a seed was given are settled after parsing, because they need more than a plain store.
 * The display factory is registered before the run starts, and unsaved progress is looked at after
 * it has ended.
 */
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/HellasIcon.h"
#include "engine/app/Application.h"
#include "engine/app/SdlDisplay.h"
#include "game/data/DataUtility.h"

namespace {

// Every usage error ends the same way: one line on standard error and status 2.
constexpr int kUsageError = 2;

// A step longer than an hour per frame only overflows the game's clocks a few frames later.
constexpr double kLongestStep = 3600;

std::string CheckStep(std::string& text) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan", which isfinite refuses. The test for zero is made on the
    // float because the step is stored as one: 1e-60 is positive as a double and becomes 0.
    if (text.empty() || *end != '\0' || !std::isfinite(v) || v > kLongestStep || static_cast<float>(v) <= 0)
        return "needs a positive number of seconds up to 3600, not \"" + text + "\"";
    return {};
}

std::string CheckFrames(std::string& text) {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would otherwise
    // refuse a good count.
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || v < -1)
        return "needs a count of frames, or -1 to run until closed, not \"" + text + "\"";
    return {};
}

std::string CheckFolder(std::string& text) {
    std::error_code ec;
    if (!std::filesystem::is_directory(text, ec)) return "the resources folder " + text + " does not exist";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    engine::AppOptions o;
    o.executable = argv[0];
    o.icon = {hellas::kIconSize, hellas::kIconSize, hellas::kIconRgba};
    CLI::App app{"Hellas: a real-time battle game of the wooden horse against the castles of myth"};
    app.set_version_flag("--version", std::string("hellas ") + HELLAS_VERSION);
    app.add_option("--data-dir", o.dataDir, "Folder of the saved game and preferences");
    app.add_option("--config", o.configFile, "Local settings file (keys and server addresses)");
    app.add_option("--resources", o.resources, "Resources folder")->check(CLI::Validator(CheckFolder, "DIR"));
    app.add_flag("--headless", o.headless, "Run without a window");
    bool fullScreen = false, windowed = false;
    auto* full = app.add_flag("--fullscreen", fullScreen, "Start in full screen (F11 or Alt+Enter switches)");
    app.add_flag("--windowed", windowed, "Start in a window")->excludes(full);
    app.add_option("--frames", o.frames,
                   "Quit after this many frames; -1, the default, runs until the window is closed (headless: until "
                   "interrupted)")
        ->check(CLI::Validator(CheckFrames, "COUNT"));
    double fixedDt = o.fixedDt;
    app.add_option("--fixed-dt", fixedDt, "Seconds per frame when headless (default 1/60, at most 3600)")
        ->check(CLI::Validator(CheckStep, "SECONDS"));
    app.add_option("--scene", o.scene, "First scene (default: the first of the build list)");
    auto* seed = app.add_option("--seed", o.seed, "Seed of the random source");
    app.add_flag("--log", o.log, "Show the game's information log");
    app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame");
    app.footer(
        "Exit status: 0 when the game ends normally, 1 when it cannot start or ends with an error, 2 for a bad command "
        "line.\n");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // The library reports these two by throwing as well, with a success code, and app.exit
        // prints their text. Other parse errors end with 2, whatever code the library gives them.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);  // --help, --version
        std::fprintf(stderr, "hellas: %s (see --help)\n", e.what());
        return kUsageError;
    }
    // Counted rather than compared, so a seed equal to the default still counts as given.
    o.seedGiven = seed->count() > 0;
    o.fixedDt = static_cast<float>(fixedDt);
    // Without either flag the preset stays; the exclusion above keeps both from being set.
    if (fullScreen) o.fullScreen = true;
    if (windowed) o.fullScreen = false;

    engine::Application::SetDisplayFactory([](const engine::AppOptions& opts, std::string& why) -> std::unique_ptr<engine::Display> {
            return engine::SdlDisplay::Open(opts, &why);
        });
    int status = engine::Application::Run(o);
    // Progress that did not reach the disk is a failed run, whatever else went well.
    if (const std::string unsaved = DataUtility::UnsavedProgressAtQuit(); !unsaved.empty()) {
        std::fprintf(stderr, "hellas: %s\n", unsaved.c_str());
        status = 1;
    }
    return status;
}
