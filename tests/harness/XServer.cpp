/*
 * Runs an Xvfb process for the life of one object and points SDL at it through the environment.
 * The constructor spawns the server and waits for its display number on a pipe; only then does it
 * save and replace DISPLAY and SDL_VIDEODRIVER, so a failed start leaves both as they were and
 * pid_ at -1. SDL reads these variables when its video part starts, so the object has to exist
 * before that. The window queries ask the X server over SDL's own connection.
 */
#include "harness/XServer.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

extern char** environ;

namespace hellas::test {
namespace {
void Keep(const char* name, bool& had, std::string& old) {
    // An unset variable differs from an empty one: had tells Restore whether to unset the name or
    // to write old back, even if old is "".
    const char* v = std::getenv(name);
    had = v != nullptr;
    if (v) old = v;
}
void Restore(const char* name, bool had, const std::string& old) {
    if (had) setenv(name, old.c_str(), 1);
    else unsetenv(name);
}
}  // namespace

XServer::XServer(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) return;
    // The server picks a free display itself and writes its number on the pipe once it listens.
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds its copy of the write end, a server that dies early gives no end of
    // file, and the poll below would wait out its 10 seconds.
    close(fds[1]);
    std::string number;
    if (spawned == 0) {
        pollfd p{fds[0], POLLIN, 0};
        // The limit of 10 seconds is per byte. "99" and a newline give the display ":99".
        char c = 0;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    }
    close(fds[0]);
    if (spawned != 0) return;
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return;
    }
    pid_ = pid;
    display_ = ":" + number;
    Keep("DISPLAY", hadDisplay_, oldDisplay_);
    Keep("SDL_VIDEODRIVER", hadDriver_, oldDriver_);
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
}

XServer::~XServer() {
    if (pid_ <= 0) return;
    Restore("DISPLAY", hadDisplay_, oldDisplay_);
    Restore("SDL_VIDEODRIVER", hadDriver_, oldDriver_);
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

namespace {
bool Attributes(SDL_Window* window, XWindowAttributes& a) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo refuses a struct whose version is not filled in beforehand.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    return XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a) != 0;
}
}  // namespace

engine::Vector2 XServer::WindowSize(SDL_Window* window) const {
    XWindowAttributes a{};
    if (!Attributes(window, a)) return {};
    return {static_cast<float>(a.width), static_cast<float>(a.height)};
}

// With no window manager the window is a child of the root, so its place is on the screen.
engine::Vector2 XServer::WindowCorner(SDL_Window* window) const {
    XWindowAttributes a{};
    if (!Attributes(window, a)) return {-1, -1};
    return {static_cast<float>(a.x), static_cast<float>(a.y)};
}

}  // namespace hellas::test
