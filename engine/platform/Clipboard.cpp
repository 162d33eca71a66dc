/*
 * A copy goes to a process-wide string first and then to SDL's clipboard when video is up; a paste
 * falls back to that string whenever SDL gives nothing.
 */
#include "engine/platform/Clipboard.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string& Kept() {
    static std::string text;
    return text;
}

bool SystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

bool Clipboard::SetText(const std::string& text) {
    Kept() = text;
    if (!SystemClipboard()) return true;
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    Debug::LogWarning(std::string("The clipboard refused the text: ") + SDL_GetError());
    return false;
}

std::string Clipboard::GetText() {
    if (!SystemClipboard()) return Kept();
    char* text = SDL_GetClipboardText();
    // Copied out first, because the buffer from SDL is the caller's to free.
    std::string out = text ? text : "";
    SDL_free(text);
    // Some video drivers (the dummy one) keep no clipboard at all.
    return out.empty() ? Kept() : out;
}

}  // namespace engine
