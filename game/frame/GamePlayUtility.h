#pragma once
#include "engine/ui/Graphic.h"

namespace engine {
class GameObject;
}

struct GamePlayUtility {
    // Keeps the graphic's red, green and blue; nothing for a missing graphic.
    static void SetAlpha(engine::Graphic* graphic, float alpha) {
        if (graphic) graphic->SetAlpha(alpha);
    }
    // Marks an object changed for the editor; the game has no editor, so nothing to do.
    static void SetDirty(engine::GameObject*) {}
};
