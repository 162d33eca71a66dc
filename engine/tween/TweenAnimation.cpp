/*
 * Runs one tween described by the component's fields. Make builds it from the fields as they
 * stand, and tween_ keeps the handle that the control methods act on. Play and Restart build a new
 * tween when the handle is inactive, which is the case before the first play, after a kill and
 * after an auto-killed completion. Field changes therefore take effect only with the next tween
 * built.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/Log.h"
#include "engine/reflect/MathCodec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(TweenAnimation, engine::Component)

void TweenAnimation::Reflect(TypeBuilder<TweenAnimation>& t) {
    t.Field("kind", &TweenAnimation::kind);
    t.Field("endValue", &TweenAnimation::endValue);
    t.Field("endAlpha", &TweenAnimation::endAlpha);
    t.Field("duration", &TweenAnimation::duration);
    t.Field("delay", &TweenAnimation::delay);
    t.Field("ease", &TweenAnimation::ease);
    t.Field("loops", &TweenAnimation::loops);
    t.Field("loopType", &TweenAnimation::loopType);
    t.Field("isRelative", &TweenAnimation::isRelative);
    t.Field("ignoreTimeScale", &TweenAnimation::ignoreTimeScale);
    t.Field("autoPlay", &TweenAnimation::autoPlay);
    t.Field("vibrato", &TweenAnimation::vibrato);
    t.Field("elasticity", &TweenAnimation::elasticity);
}

void TweenAnimation::Start() {
    if (autoPlay) Play();
}

// Kills without completing, so destroying the component does not jump to the end value.
void TweenAnimation::OnDestroy() { tween_.Kill(); }

Tween TweenAnimation::Make() {
    Transform& t = transform();
    Tween made;
    // A local copy, cleared for rotations, punches and shakes, so isRelative has no effect on
    // those kinds. The component's own field is left untouched.
    bool relative = isRelative;
    switch (kind) {
        case Kind::Move: made = Tweens::Move(t, endValue, duration); break;
        case Kind::LocalMove: made = Tweens::LocalMove(t, endValue, duration); break;
        case Kind::Scale: made = Tweens::Scale(t, endValue, duration); break;
        case Kind::LocalRotate: made = Tweens::LocalRotate(t, endValue, duration); relative = false; break;
        case Kind::LocalRotateBy: made = Tweens::LocalRotateBy(t, endValue, duration); relative = false; break;
        case Kind::PunchPosition:
            made = Tweens::PunchPosition(t, endValue, duration, vibrato, elasticity);
            relative = false;
            break;
        case Kind::PunchScale:
            made = Tweens::PunchScale(t, endValue, duration, vibrato, elasticity);
            relative = false;
            break;
        case Kind::ShakePosition:
            // Here the duration comes before the vector, unlike the punches, and elasticity is not
            // used.
            made = Tweens::ShakePosition(t, duration, endValue, vibrato);
            relative = false;
            break;
        case Kind::Fade:
            // The graphic wins when the object has both it and a canvas group. With neither, made
            // stays inactive and nothing plays.
            if (auto* g = GetComponent<Graphic>()) made = UiTweens::Fade(*g, endAlpha, duration);
            else if (auto* cg = GetComponent<CanvasGroup>()) made = UiTweens::Fade(*cg, endAlpha, duration);
            else Debug::LogError("[Tween] " + name() + ": a fade needs a graphic or a canvas group on the object");
            break;
        default:
            Debug::LogError("[Tween] " + name() + ": unknown tween animation kind " +
                            std::to_string(static_cast<int>(kind)));
            break;
    }
    if (!made.IsActive()) return made;
    made.SetEase(ease).SetDelay(delay).SetLoops(loops, loopType).SetUpdate(ignoreTimeScale);
    // Must be set before the tween starts, because SetRelative is refused afterwards.
    if (relative) made.SetRelative(true);
    return made;
}

// Resumes a paused tween or builds one if none is active. If Make fails, the handle stays
// inactive, the call below does nothing, and the next Play tries again.
void TweenAnimation::Play() {
    if (!tween_.IsActive()) tween_ = Make();
    tween_.Play();
}

void TweenAnimation::Pause() { tween_.Pause(); }

void TweenAnimation::Restart() {
    // A live tween is rewound and keeps its first start value. A finished one is gone, so a new
    // tween is built and starts from wherever the object stands now.
    if (!tween_.IsActive()) {
        Play();
        return;
    }
    tween_.Restart();
}

// With complete set, the tween jumps to its end value first. Either way the handle goes inactive,
// so a later Play builds a new tween.
void TweenAnimation::Kill(bool complete) { tween_.Kill(complete); }

}  // namespace engine
