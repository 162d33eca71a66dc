#include <CLI/CLI.hpp>

#include <cstdio>

#include "engine/app/Application.h"
#include "engine/app/SdlDisplay.h"
#include "game/data/DataUtility.h"

int main(int argc, char** argv) {
    engine::AppOptions o;
    o.executable = argv[0];
    CLI::App app{"Hellas: a real-time battle game of the wooden horse against the castles of myth"};
    app.set_version_flag("--version", std::string("hellas ") + HELLAS_VERSION);
    app.add_option("--data-dir", o.dataDir, "Folder of the saved game and preferences");
    app.add_option("--config", o.configFile, "Local settings file (keys and server addresses)");
    app.add_option("--resources", o.resources, "Resources folder");
    app.add_flag("--headless", o.headless, "Run without a window");
    app.add_option("--frames", o.frames, "Quit after this many frames");
    app.add_option("--fixed-dt", o.fixedDt, "Seconds per frame when headless")->check(CLI::PositiveNumber);
    app.add_option("--scene", o.scene, "First scene (default: the first of the build list)");
    auto* seed = app.add_option("--seed", o.seed, "Seed of the random source");
    app.add_flag("--log", o.log, "Show the game's information log");
    app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame");
    CLI11_PARSE(app, argc, argv);
    o.seedGiven = seed->count() > 0;

    engine::Application::SetDisplayFactory([](const engine::AppOptions& opts) -> std::unique_ptr<engine::Display> {
        return engine::SdlDisplay::Open(opts);
    });
    int status = engine::Application::Run(o);
    // Progress that did not reach the disk is a failed run, whatever else went well.
    if (const std::string unsaved = DataUtility::UnsavedProgressAtQuit(); !unsaved.empty()) {
        std::fprintf(stderr, "hellas: %s\n", unsaved.c_str());
        status = 1;
    }
    return status;
}
