#pragma once
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class Light;

// Tweens of UI graphics and scene lights. Each targets the component it changes, so
// Tweens::Kill(&image) reaches it, and it stops when that component is destroyed.
class UiTweens {
public:
    // Colour of an image, text or raw image, alpha included.
    static Tween ToColor(Graphic& g, Color endColor, float duration);
    // Its alpha alone.
    static Tween Fade(Graphic& g, float endAlpha, float duration);
    static Tween Fade(CanvasGroup& group, float endAlpha, float duration);
    static Tween FillAmount(Image& image, float endAmount, float duration);
    // A light's intensity (never below 0), which dims or brightens what it lights.
    static Tween Intensity(Light& light, float endIntensity, float duration);
};

}  // namespace engine
