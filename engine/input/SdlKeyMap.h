#pragma once
#include "engine/input/KeyCode.h"

namespace engine {

// The key of an SDL key symbol (SDL_Keycode); None for keys the game has no name for.
KeyCode KeyCodeFromSdl(int sdlKeycode);

}  // namespace engine
