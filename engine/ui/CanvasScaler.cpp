/*
 * Turns a screen size into the pixels per reference unit of a canvas. ScaleFor answers from a memo
 * holding the inputs of the last calculation and calls Compute only when one of them differs. A
 * new field that affects the result has to join both the memo and the comparison.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(CanvasScaler, Component)

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
    Memo& m = memo_;
    // compared as values: a field that becomes NaN never matches and is worked out each time
    if (!(m.valid && m.mode == uiScaleMode && m.match == screenMatchMode && m.reference == referenceResolution &&
          m.screen == screen && m.matchWidthOrHeight == matchWidthOrHeight && m.scaleFactor == scaleFactor)) {
        m = {true, uiScaleMode, screenMatchMode, referenceResolution, screen, matchWidthOrHeight, scaleFactor,
             Compute(screen)};
    }
    return m.result;
}

float CanvasScaler::Compute(Vector2 screen) const {
    // A factor of 0 or less, or NaN, falls back to 1.
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    // On 1280 by 1024 against 1920 by 1080 the ratios are 0.667 and 0.948, so 0.667 is used and
    // both sides fit.
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    // Blending logarithms makes halving and doubling cancel out: ratios 0.5 and 2 become -1 and 1,
    // which at a match of 0.5 blend to 0 and a scale of 1, where a plain average would give 1.25.
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Mathf::LerpUnclamped(w, h, Mathf::Clamp01(matchWidthOrHeight)));
}

}  // namespace engine
