#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/MathCodec.h"

namespace engine {

// Alpha, interactivity and raycast blocking for a whole branch of the UI. Groups multiply down
// the tree (alpha) and any group that says no wins (interactable, blocksRaycasts), up to a group
// that ignores its parents.
class CanvasGroup final : public Component {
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

    // The same answer for what asks every frame: the groups on the object and above it are
    // found again only once the hierarchy changed; their fields are read at each call.
    class Chain {
    public:
        State Effective(const GameObject* g);

    private:
        struct Entry {
            const CanvasGroup* group;
            std::uint32_t level;
        };
        std::uint64_t version_ = 0;
        const GameObject* of_ = nullptr;
        std::vector<Entry> groups_;
    };

    static void Reflect(TypeBuilder<CanvasGroup>& t);
};

}  // namespace engine
