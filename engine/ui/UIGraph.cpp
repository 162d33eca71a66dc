/*
 * Flattens the canvas trees into one list in draw order, and answers pointer hits by reading that
 * list backwards. Collect takes the sorting canvases from the render pass, orders them, and starts
 * one Walk per layer. Walk carries opacity, raycast blocking and clipping down the tree and copies
 * them into each element. The elements hold raw pointers, so a list is only good while the objects
 * in it live.
 */
#include "engine/ui/UIGraph.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIRenderPass.h"

namespace engine {

namespace {
// Passed by value down the tree: what an object changes reaches its descendants but not its
// siblings. `clip` means something only while `clipped` is true.
struct WalkState {
    float alpha = 1.0f;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
};

// `a` comes before `b` in the order the scenes are walked: scene by scene, each root, then
// depth first in sibling order.
bool TreeBefore(const World& world, const GameObject* a, const GameObject* b) {
    if (a == b) return false;
    auto depth = [](const GameObject* g) {
        int d = 0;
        for (; g->parent(); g = g->parent()) ++d;
        return d;
    };
    // The deeper object is first lifted to the other's depth. With depths 3 and 1, `a` climbs two
    // steps; landing on `b` means `b` is its ancestor and comes first.
    int da = depth(a), db = depth(b);
    // an ancestor comes before what lies below it
    for (; da > db; --da) {
        a = a->parent();
        if (a == b) return false;
    }
    for (; db > da; --db) {
        b = b->parent();
        if (a == b) return true;
    }
    // Climbs in step until both are children of the same parent. Two roots both have a null
    // parent, which also ends the loop.
    while (a->parent() != b->parent()) {
        a = a->parent();
        b = b->parent();
    }
    // Sibling indices compare only under one parent or among the roots of one scene; roots of
    // different scenes go by the world's scene order.
    if (a->parent() || a->scene() == b->scene()) return a->GetSiblingIndex() < b->GetSiblingIndex();
    for (const auto& s : world.Scenes()) {
        if (s.get() == a->scene()) return true;
        if (s.get() == b->scene()) return false;
    }
    return false;
}

void Walk(GameObject* g, const Canvas* layer, WalkState state, float scale, std::vector<UIElement>& out) {
    if (Canvas* c = g->GetComponent<Canvas>()) {
        if (!c->enabled()) return;  // a switched-off canvas hides its whole tree
        // Without this, a nested sorting canvas would be listed twice, here and in its own layer.
        if (c != layer && c->isSortingRoot()) return;  // drawn in its own layer
    }
    bool hideOwn = false;
    RectMask2D* mask = nullptr;
    // Groups and masks are gathered before any graphic is added, so a group affects the graphics
    // of its own object wherever it sits in the component list.
    for (const auto& comp : g->components()) {
        Component* k = comp.get();
        if (k->IsDestroyed() || !k->enabled()) continue;
        if (auto* group = dynamic_cast<CanvasGroup*>(k)) {
            // The reset comes before this group's own values are applied. Under a parent alpha of
            // 0.5, a group of 0.8 gives 0.4 normally and 0.8 when it ignores its parents.
            if (group->ignoreParentGroups) {
                state.alpha = 1.0f;
                state.blocks = true;
            }
            state.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
            state.blocks = state.blocks && group->blocksRaycasts;
        } else if (auto* m = dynamic_cast<RectMask2D*>(k)) {
            mask = m;
            hideOwn = !m->ShowsOwnGraphic();
        }
    }
    for (const auto& comp : g->components()) {
        auto* gr = dynamic_cast<Graphic*>(comp.get());
        if (!gr || gr->IsDestroyed() || !gr->enabled()) continue;
        UIElement e;
        e.graphic = gr;
        e.canvas = layer;
        e.alpha = state.alpha;
        e.blocksRaycasts = state.blocks;
        e.drawn = !hideOwn;
        e.clipped = state.clipped;
        e.clip = state.clip;
        e.scale = scale;
        out.push_back(e);
    }
    // Applied after the object's own graphics were added, so a mask clips only what lies below it.
    // Nested masks leave just their common area.
    if (mask) {
        Rect r = mask->ClipRect();
        state.clip = state.clipped ? Rect::Intersect(state.clip, r) : r;
        state.clipped = true;
    }
    for (std::size_t i = 0; i < g->childCount(); ++i) {
        GameObject* child = g->GetChild(i);
        if (child && child->activeInHierarchy() && !child->IsDestroyed()) Walk(child, layer, state, scale, out);
    }
}
}  // namespace

void UIGraph::Collect(const World& world, std::vector<UIElement>& out) {
    std::vector<Canvas*> layers;
    Collect(world, out, layers);
}

void UIGraph::Collect(const World& world, std::vector<UIElement>& out, std::vector<Canvas*>& layers) {
    out.clear();
    layers.clear();
    // the canvases registered themselves as they were enabled, so no walk of the scenes is needed
    if (const auto* pass = world.FindModule<UIRenderPass>())
        for (Canvas* c : pass->canvases())
            if (!c->IsDestroyed() && c->isSortingRoot()) layers.push_back(c);
    // by straight insertion: a handful of layers, and no buffer to allocate
    auto before = [&](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return TreeBefore(world, a->gameObject(), b->gameObject());
    };
    // Strict comparison keeps equal entries in place. Sorting orders 5, 1, 3 become 1, 5, 3 and
    // then 1, 3, 5.
    for (std::size_t i = 1; i < layers.size(); ++i) {
        Canvas* c = layers[i];
        std::size_t at = i;
        for (; at > 0 && before(c, layers[at - 1]); --at) layers[at] = layers[at - 1];
        layers[at] = c;
    }
    for (Canvas* layer : layers) {
        // a nested layer still hides with a switched-off canvas above it
        bool hidden = false;
        for (GameObject* p = layer->gameObject()->parent(); p && !hidden; p = p->parent())
            if (auto* c = p->GetComponent<Canvas>(); c && !c->enabled()) hidden = true;
        if (hidden) continue;
        WalkState state;
        // Starts at the parent because Walk applies the layer's own group; starting at the layer
        // would multiply its alpha twice. Clipping starts empty, so masks above a nested sorting
        // canvas do not cut it.
        if (GameObject* p = layer->gameObject()->parent()) {
            CanvasGroup::State s = CanvasGroup::Effective(p);
            state.alpha = s.alpha;
            state.blocks = s.blocksRaycasts;
        }
        Walk(layer->gameObject(), layer, state, layer->scaleFactor(), out);
    }
}

std::vector<RaycastResult> UIGraph::RaycastAll(const World& world, Vector2 screen) {
    std::vector<UIElement> elements;
    Collect(world, elements);
    std::vector<RaycastResult> hits;
    // Testing before the decrement lets the unsigned index reach 0 and stop, and handles an empty
    // list.
    for (std::size_t i = elements.size(); i-- > 0;) {
        const UIElement& e = elements[i];
        // `drawn` and alpha are not looked at, so a mask with a hidden graphic or a fully faded
        // element can still be hit.
        if (!e.graphic->raycastTarget || !e.blocksRaycasts) continue;
        if (e.clipped && !e.clip.Contains(screen)) continue;
        if (!e.graphic->Raycast(screen)) continue;
        RaycastResult r;
        r.gameObject = e.graphic->gameObject();
        r.graphic = e.graphic;
        r.sortingOrder = e.canvas ? e.canvas->sortingOrder : 0;
        r.depth = static_cast<int>(i);
        r.screenPosition = screen;
        hits.push_back(r);
    }
    return hits;
}

}  // namespace engine
