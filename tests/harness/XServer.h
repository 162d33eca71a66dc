#pragma once
#include <string>

#include "engine/math/Vector2.h"

struct SDL_Window;

namespace hellas::test {

// A virtual X server of the given screen size with no window manager, started when Xvfb is
// installed; while it lives, SDL opens its windows there. Gone with the object, and the display
// settings of the process are put back.
class XServer {
public:
    XServer(int width, int height);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool running() const { return pid_ > 0; }
    // The size the X server gives the window, whatever SDL believes it to be.
    engine::Vector2 WindowSize(SDL_Window* window) const;
    // Where its top-left corner is on the screen.
    engine::Vector2 WindowCorner(SDL_Window* window) const;

private:
    int pid_ = -1;
    std::string display_;
    bool hadDisplay_ = false, hadDriver_ = false;
    std::string oldDisplay_, oldDriver_;
};

}  // namespace hellas::test
