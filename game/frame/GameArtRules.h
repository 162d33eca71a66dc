#pragma once
#include "engine/render/PlaceholderArt.h"

// The game's words for its generated pictures: unit kinds and item words pick the symbol,
// costume sets the backdrop, team numbers the colour. Registered with the engine at start-up.
struct GameArtRules {
    static engine::PlaceholderArt::Rules Rules();
};
