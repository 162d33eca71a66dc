#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/reflect/MathCodec.h"
#include "engine/math/Vector2.h"

namespace engine {

class CanvasScaler;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a UI tree drawn over the screen. A canvas at the top of its tree covers the
// whole screen (scaled by a CanvasScaler beside it); a canvas inside another one draws in its
// parent's order unless it overrides the sorting, in which case it is drawn, and hit, by its own
// sorting order among all sorted canvases (higher on top; equal orders keep scene order).
// Every screen-space mode draws as an overlay.
class Canvas final : public Component {
    HELLAS_COMPONENT(Canvas)
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    bool overrideSorting = false;
    int sortingOrder = 0;

    // No canvas above it in the hierarchy.
    bool isRootCanvas() const;
    // Drawn as its own layer: a root canvas, or a nested one that overrides the sorting.
    bool isSortingRoot() const;
    Canvas* rootCanvas() const;
    // The canvas whose layer this one draws in.
    const Canvas* sortingCanvas() const;
    // Reference units to screen pixels: the root canvas's scaler, 1 without one.
    float scaleFactor() const;

    // Pixels of the screen the UI covers (the render device's output, or the headless size).
    static Vector2 ScreenSize();

    static void Reflect(TypeBuilder<Canvas>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UIRenderPass;
    // The canvases above it, looked up again only once the hierarchy changed: each rectangle
    // query of the tree asks for the scale.
    struct Links {
        std::uint64_t version = 0;
        Canvas* root = nullptr;
        const CanvasScaler* rootScaler = nullptr;
    };
    const Links& links() const;
    mutable Links links_;

    // its place in the UI pass's list of canvases, so the UI finds its layers without a walk
    std::size_t slot_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
