#pragma once
#include "engine/tween/Tween.h"

namespace engine {

class AudioSource;

// Volume fades of audio sources; each targets its source and stops when the source is destroyed.
class AudioTweens {
public:
    static Tween Fade(AudioSource& source, float endVolume, float duration);
};

}  // namespace engine
