/*
 * Builds tweens that change one visual property of a component over time. Each method gives
 * Tweens::To a getter, a setter, an end value and a duration, then sets the component as the
 * tween's target. The lambdas keep a plain pointer to it, so the target must be the same object
 * they write to.
 */
#include "engine/tween/UiTweens.h"

#include <algorithm>

#include "engine/render/Light.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

Tween UiTweens::ToColor(Graphic& g, Color end, float d) {
    Graphic* p = &g;
    return Tweens::To([p] { return p->color; }, [p](Color c) { p->color = c; }, end, d).SetTarget(p);
}

Tween UiTweens::Fade(Graphic& g, float end, float d) {
    Graphic* p = &g;
    return Tweens::To([p] { return p->color.a; }, [p](float a) { p->color.a = a; }, end, d).SetTarget(p);
}

Tween UiTweens::Fade(CanvasGroup& group, float end, float d) {
    CanvasGroup* p = &group;
    return Tweens::To([p] { return p->alpha; }, [p](float a) { p->alpha = a; }, end, d).SetTarget(p);
}

Tween UiTweens::FillAmount(Image& image, float end, float d) {
    Image* p = &image;
    // the fill cannot leave 0..1, even under an overshooting ease
    return Tweens::To([p] { return p->fillAmount; }, [p](float v) { p->fillAmount = std::clamp(v, 0.0f, 1.0f); },
                      std::clamp(end, 0.0f, 1.0f), d)
        .SetTarget(p);
}

// Both the goal and each step are held at 0 or above: a step of -0.1 is stored as 0.
Tween UiTweens::Intensity(Light& light, float end, float d) {
    Light* p = &light;
    return Tweens::To([p] { return p->intensity; }, [p](float v) { p->intensity = std::max(0.0f, v); },
                      std::max(0.0f, end), d)
        .SetTarget(p);
}

}  // namespace engine
