#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/MathCodec.h"
#include "engine/math/Vector2.h"

namespace engine {

// How a root canvas maps its reference units onto the screen. With ScaleWithScreenSize the
// reference resolution is scaled to the screen, matching the width (0), the height (1) or a
// blend of both on a log scale, or with Expand the smaller of the two, so the whole reference
// area stays on screen at any window shape; with ConstantPixelSize one unit is `scaleFactor`
// pixels.
class CanvasScaler final : public Component {
    HELLAS_COMPONENT(CanvasScaler)
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920.0f, 1080.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;

    float ScaleFor(Vector2 screen) const;

    static void Reflect(TypeBuilder<CanvasScaler>& t);

private:
    float Compute(Vector2 screen) const;

    // The last answer and what it was worked out from: every rectangle query of the tree asks.
    struct Memo {
        bool valid = false;
        ScaleMode mode{};
        ScreenMatchMode match{};
        Vector2 reference, screen;
        float matchWidthOrHeight = 0.0f, scaleFactor = 0.0f, result = 1.0f;
    };
    mutable Memo memo_;
};

}  // namespace engine
