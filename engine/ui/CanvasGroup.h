#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/MathCodec.h"

namespace engine {

// Alpha, interactivity and raycast blocking for a whole branch of the UI. Groups multiply down
// the tree (alpha) and any group that says no wins (interactable, blocksRaycasts), up to a group
// that ignores its parents.
class CanvasGroup : public Component {
    HELLAS_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the enabled groups on `g` and above it say.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Effective(const GameObject* g);

    static void Reflect(TypeBuilder<CanvasGroup>& t);
};

}  // namespace engine
