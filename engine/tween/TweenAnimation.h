#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

// A tween set up in a scene or template (an idle bob, a pulsing badge) that code can pause and
// play. Scene files give the kind, ease and loop type by their numbers in the enumerations.
class TweenAnimation : public Component {
    HELLAS_COMPONENT(TweenAnimation)
public:
    enum class Kind {
        Move = 0,           // to `endValue`, world position
        LocalMove = 1,      // to `endValue`, local position
        Scale = 2,          // to `endValue`, local scale
        LocalRotate = 3,    // to `endValue` Euler degrees
        LocalRotateBy = 4,  // adds `endValue` Euler degrees
        PunchPosition = 5,  // `endValue` is the punch
        PunchScale = 6,
        ShakePosition = 7,  // `endValue` is the strength
        Fade = 8,           // alpha of the object's graphic or canvas group to `endAlpha`
    };

    Kind kind = Kind::LocalMove;
    Vector3 endValue;
    float endAlpha = 0.0f;
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1 for ever
    LoopType loopType = LoopType::Restart;
    bool isRelative = false;  // moves, scales and fades: the end is an offset from the start
    bool ignoreTimeScale = false;
    bool autoPlay = true;  // made and started at the object's start
    int vibrato = 10;
    float elasticity = 1.0f;

    static void Reflect(TypeBuilder<TweenAnimation>& t);

    // Starts the tween (made now if it was not, or made again once it has ended) or resumes it.
    void Play();
    void Pause();
    // From its start again, playing.
    void Restart();
    void Kill(bool complete = false);
    bool isPlaying() const { return tween_.IsPlaying(); }
    const Tween& tween() const { return tween_; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Tween Make();
    Tween tween_;
};

}  // namespace engine
