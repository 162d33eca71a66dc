#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/Display.h"

namespace engine {

class World;

struct AppOptions {
    bool headless = false;
    long long frames = -1;  // quit after this many frames; -1 runs until closed or asked to quit
    float fixedDt = 1.0f / 60.0f;
    std::string scene;  // first scene; empty for the first of the build list
    std::uint32_t seed = 0;
    bool seedGiven = false;
    bool log = false;
    std::string dataDir;
    std::string configFile;
    std::string resources;
    std::string screenshot;
    std::string executable;
};

// Boots the engine and runs the frame loop. With a window the clock is real; headless it
// advances a fixed step per frame, so runs are deterministic.
class Application {
public:
    using DisplayFactory = std::function<std::unique_ptr<Display>(const AppOptions&)>;
    // The presentation layer installs the window it draws into.
    static void SetDisplayFactory(DisplayFactory factory);

    // Returns the process exit status.
    static int Run(const AppOptions& options);

    // Applies the data folder, resources root, seed and log settings; used by Run and by tests.
    static void Configure(const AppOptions& options);

    static const AppOptions& Options();
    static bool isHeadless();
    static void Quit();
};

}  // namespace engine
