#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/Display.h"

namespace engine {

class World;

// The window's icon as straight RGBA rows, top row first; none while `rgba` is null.
struct WindowIcon {
    int width = 0;
    int height = 0;
    const std::uint8_t* rgba = nullptr;
};

struct AppOptions {
    bool headless = false;
    std::optional<bool> fullScreen;  // unset: the window opens as the display settings have it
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
    std::string executable;  // argv[0]: used only when the system cannot name the running program
    WindowIcon icon;
};

// Boots the engine and runs the frame loop. With a window the clock is real; headless it
// advances a fixed step per frame, so runs are deterministic.
class Application {
public:
    // Gives none, with the reason in `why`, when no window can be opened.
    using DisplayFactory = std::function<std::unique_ptr<Display>(const AppOptions&, std::string& why)>;
    // The presentation layer installs the window it draws into.
    static void SetDisplayFactory(DisplayFactory factory);

    // Returns the process exit status: 0, 1 when the game cannot start or ends with an error,
    // 2 for options that cannot go together.
    static int Run(const AppOptions& options);

    // Applies the data folder, resources root, seed and log settings; used by Run and by tests.
    // False, with the reason in `error`, when there is no resources folder to use.
    static bool Configure(const AppOptions& options, std::string* error = nullptr);

    static const AppOptions& Options();
    static bool isHeadless();
    static void Quit();
    // Frames a second a window draws at most; 0 or less goes back to the default cap (120).
    // Headless runs are not held back.
    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate();
};

}  // namespace engine
