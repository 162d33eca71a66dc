#pragma once
#include <string>

namespace engine {

// The system clipboard while a window is open (SDL's video is up); headless, a text kept in
// the process stands in for it, so a copy is still there to paste back.
class Clipboard {
public:
    // False, with a logged warning, when the system refused the text; the kept copy holds it.
    static bool SetText(const std::string& text);
    static std::string GetText();
};

}  // namespace engine
