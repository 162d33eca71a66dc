#pragma once

namespace engine {
class GameObject;
}

struct GamePlayUtility {
    // Marks an object changed for the editor; the game has no editor, so nothing to do.
    static void SetDirty(engine::GameObject*) {}
    static void RestartGame() {}
};
