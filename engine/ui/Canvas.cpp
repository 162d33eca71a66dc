/*
 * Lists enabled canvases with the UI render pass and answers where each one stands in its tree.
 * The root and its scaler come from a cache that links() refreshes when the hierarchy version
 * changes; isRootCanvas, rootCanvas and scaleFactor read through it. The sorting canvas is found
 * by a fresh climb instead.
 */
#include "engine/ui/Canvas.h"

#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderPass.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(Canvas, Component)

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::Awake() {
    // a canvas brings the UI services into its world: input events and the drawing pass
    if (World* w = World::CurrentOrNull()) {
        w->Module<EventSystem>();
        w->Module<UIRenderPass>();
    }
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    if (World* w = World::CurrentOrNull()) w->Module<UIRenderPass>().Add(this);
}

void Canvas::OnDisable() {
    // The pass may already be gone when a canvas is disabled, so its absence is accepted.
    if (World* w = World::CurrentOrNull())
        if (auto* pass = w->FindModule<UIRenderPass>()) pass->Remove(this);
}

const Canvas::Links& Canvas::links() const {
    const std::uint64_t version = GameObject::hierarchyVersion();
    if (links_.version != version) {
        Canvas* root = const_cast<Canvas*>(this);
        // Climbs to the very top instead of stopping at the first canvas: with A over B over C, C
        // first notes B, then ends on A.
        for (GameObject* p = gameObject() ? gameObject()->parent() : nullptr; p; p = p->parent())
            if (auto* c = p->GetComponent<Canvas>()) root = c;
        links_.root = root;
        links_.rootScaler = root->GetComponent<CanvasScaler>();
        links_.version = version;
    }
    return links_;
}

bool Canvas::isRootCanvas() const { return links().root == this; }

bool Canvas::isSortingRoot() const { return overrideSorting || isRootCanvas(); }

Canvas* Canvas::rootCanvas() const { return links().root; }

const Canvas* Canvas::sortingCanvas() const {
    // Starts at its own object and takes the nearest sorting root: a plain canvas inside one that
    // overrides the sorting gets that one, not the tree's root.
    for (const GameObject* g = gameObject(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>(); c && c->isSortingRoot()) return c;
    return this;
}

float Canvas::scaleFactor() const {
    if (const CanvasScaler* s = links().rootScaler) return s->ScaleFor(ScreenSize());
    return 1.0f;
}

Vector2 Canvas::ScreenSize() { return Screen::size(); }

}  // namespace engine
