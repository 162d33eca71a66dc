/*
 * Keeps one main voice and a list of one-shots, each stamped by Begin with the audio system's
 * clock and frame. Whether a voice still plays is worked out from those stamps and the clip's
 * length, not asked of the back-end. Sync, called by the system each frame, sends on volume and
 * placement and drops what has ended.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(AudioSource, engine::Component)

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("volume", &AudioSource::volume);
    t.Field("spatialBlend", &AudioSource::spatialBlend);
}

// Runs at each enabling, so a source with playOnAwake starts again whenever it is switched back
// on.
void AudioSource::OnEnable() {
    AudioSystem::Get().Add(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    StopVoices();
    if (auto* w = World::CurrentOrNull())
        if (auto* sys = w->FindModule<AudioSystem>()) sys->Remove(this);
}

// Harmless after OnDisable has already run: the voices are gone and removing an absent source
// changes nothing. The system holds a bare pointer, which must not outlive the source.
void AudioSource::OnDestroy() { OnDisable(); }

bool AudioSource::CanPlay() const {
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning("[Audio] cannot play on the disabled audio source of " + name());
    return false;
}

AudioSource::Voice AudioSource::Begin(const std::shared_ptr<AudioClip>& c, bool looping, float scale) {
    AudioSystem& sys = AudioSystem::Get();
    Voice v;
    v.clip = c;
    v.start = sys.Now();
    v.frame = sys.Frame();
    v.scale = scale;
    v.loop = looping;
    float gain, pan;
    sys.Placement(*this, gain, pan);
    // The back-end may answer 0, nothing to hear; the voice still counts as playing for its full
    // length.
    v.backendVoice = sys.backend().Start(*c, looping, std::clamp(volume, 0.0f, 1.0f) * scale * gain, pan);
    return v;
}

// Stopping comes before the clip test, so Play without a clip still silences the source, while a
// disabled source returns before anything changes.
void AudioSource::Play() {
    if (!CanPlay()) return;
    StopVoices();
    if (!clip) return;
    main_ = Begin(clip, loop, 1.0f);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !CanPlay()) return;
    oneShots_.push_back(Begin(oneShot, false, std::max(0.0f, volumeScale)));
}

void AudioSource::StopVoices() {
    auto* w = World::CurrentOrNull();
    AudioSystem* sys = w ? w->FindModule<AudioSystem>() : nullptr;
    if (sys) {
        if (main_.clip) sys->backend().Stop(main_.backendVoice);
        for (const Voice& v : oneShots_) sys->backend().Stop(v.backendVoice);
    }
    main_ = Voice{};
    oneShots_.clear();
}

void AudioSource::Stop() { StopVoices(); }

bool AudioSource::Alive(const Voice& v) const {
    if (!v.clip) return false;
    if (v.loop) return true;
    const AudioSystem& sys = AudioSystem::Get();
    // Still playing in the frame after Play, however short the clip: a routine's "wait until
    // playing" first looks then, and would otherwise wait for ever on a sound shorter than a frame.
    return sys.Frame() <= v.frame + 1 || sys.Now() - v.start < static_cast<double>(v.clip->length);
}

// Comparing with the field is what makes a swapped clip end the main voice; one-shots are not
// affected.
bool AudioSource::MainAlive() const { return main_.clip == clip && Alive(main_); }

bool AudioSource::isPlaying() const {
    if (MainAlive()) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [this](const Voice& v) { return Alive(v); });
}

float AudioSource::time() const {
    if (!MainAlive()) return 0.0f;
    const double elapsed = AudioSystem::Get().Now() - main_.start;
    const double len = main_.clip->length;
    if (len <= 0.0) return 0.0f;
    // Five seconds into a looping clip of 2 seconds gives 1; without looping the result stays at
    // 2.
    return static_cast<float>(main_.loop ? std::fmod(elapsed, len) : std::min(elapsed, len));
}

void AudioSource::Sync(float gainFactor, float pan) {
    AudioBackend& backend = AudioSystem::Get().backend();
    if (main_.clip && !MainAlive()) {
        // ended, or the clip was swapped while it played
        backend.Stop(main_.backendVoice);
        main_ = Voice{};
    }
    const float base = std::clamp(volume, 0.0f, 1.0f) * gainFactor;
    if (main_.clip) backend.Set(main_.backendVoice, base, pan);
    // erase already returns the next element, so the iterator advances only when the voice is
    // kept.
    for (auto it = oneShots_.begin(); it != oneShots_.end();) {
        if (!Alive(*it)) {
            backend.Stop(it->backendVoice);
            it = oneShots_.erase(it);
        } else {
            backend.Set(it->backendVoice, base * it->scale, pan);
            ++it;
        }
    }
}

}  // namespace engine
