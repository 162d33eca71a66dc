/*
 * Builds a volume tween from a getter and a setter, clamping each step to 0..1 because back and
 * elastic eases overshoot.
 */
#include "engine/tween/AudioTweens.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/tween/Tweens.h"

namespace engine {

Tween AudioTweens::Fade(AudioSource& source, float end, float d) {
    AudioSource* p = &source;
    return Tweens::To([p] { return p->volume; }, [p](float v) { p->volume = std::clamp(v, 0.0f, 1.0f); },
                      std::clamp(end, 0.0f, 1.0f), d)
        .SetTarget(p);
}

}  // namespace engine
