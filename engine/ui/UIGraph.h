#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/Rect.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class World;

// One graphic of the drawn UI, with what its ancestors say about it.
struct UIElement {
    Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;  // the sorted canvas it draws in
    float alpha = 1.0f;              // canvas groups above it
    bool blocksRaycasts = true;
    bool drawn = true;               // false for a mask that hides its own graphic
    bool clipped = false;
    Rect clip;                       // screen rectangle of the masks above it
    float scale = 1.0f;              // the canvas's pixels per unit
};

// A hit of a UI raycast.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
    int depth = 0;  // position in the draw order: higher is drawn later
    Vector2 screenPosition;
};

// The shown UI in draw order: sorted canvases by sorting order (equal orders keep scene
// order), inside each the elements depth first in sibling order, so later siblings and
// children are drawn over earlier ones.
class UIGraph {
public:
    static void Collect(const World& world, std::vector<UIElement>& out);
    // The same, with the caller's scratch list of canvases, so a frame allocates nothing.
    static void Collect(const World& world, std::vector<UIElement>& out, std::vector<Canvas*>& layers);
    // Every graphic under the point, topmost first. Graphics with raycastTarget off, under a
    // canvas group that does not block raycasts, or clipped away by a mask are passed through.
    static std::vector<RaycastResult> RaycastAll(const World& world, Vector2 screen);
};

}  // namespace engine
