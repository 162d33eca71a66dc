/*
 * Holds one world's back-end and bare pointers to its enabled sources and listeners, which add and
 * remove themselves. A source asks Placement when it starts a sound, and PostLateUpdate works it
 * out again for each source every frame and passes it to Sync.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
AudioSystem::BackendFactory& Factory() {
    static AudioSystem::BackendFactory f;
    return f;
}

std::unique_ptr<AudioBackend> DefaultBackend() {
    if (Application::isHeadless()) return std::make_unique<NullAudioBackend>();
    std::string error;
    if (auto sdl = SdlAudioBackend::Open(&error)) return sdl;
    Debug::LogWarning("[Audio] " + error + "; sounds play silently");
    return std::make_unique<NullAudioBackend>();
}

template <class T>
void Erase(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
}  // namespace

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Get() { return World::Current().Module<AudioSystem>(); }

void AudioSystem::SetBackendFactory(BackendFactory factory) { Factory() = std::move(factory); }

// A factory that is unset or gives none leads to the default, which ends in the silent back-end,
// so the reference is always valid. Once made, a back-end stays; a later factory does not replace
// it.
AudioBackend& AudioSystem::backend() {
    if (!backend_) {
        if (Factory()) backend_ = Factory()();
        if (!backend_) backend_ = DefaultBackend();
    }
    return *backend_;
}

double AudioSystem::Now() const { return World::Current().time().realtimeSinceStartup; }
std::uint64_t AudioSystem::Frame() const { return World::Current().time().frameCount; }

// Add appends, so the front is the one enabled longest; switching it off and on sends it to the
// back.
AudioListener* AudioSystem::listener() {
    if (listeners_.size() > 1 && !warnedListeners_) {
        warnedListeners_ = true;
        Debug::LogWarning("[Audio] " + std::to_string(listeners_.size()) +
                          " audio listeners are active; only the first one enabled is heard");
    }
    return listeners_.empty() ? nullptr : listeners_.front();
}

// A source listed twice would be synced twice a frame, so a repeated Add does nothing.
void AudioSystem::Add(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void AudioSystem::Remove(AudioSource* s) { Erase(sources_, s); }
void AudioSystem::Add(AudioListener* l) {
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}
void AudioSystem::Remove(AudioListener* l) { Erase(listeners_, l); }

// The outputs are set first, so a sound with no blend or no listener is heard full and centred.
void AudioSystem::Placement(const AudioSource& s, float& gain, float& pan) {
    gain = 1.0f;
    pan = 0.0f;
    const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    AudioListener* ear = blend > 0.0f ? listener() : nullptr;
    if (!ear) return;
    const Vector3 rel = s.transform().position() - ear->transform().position();
    const float dist = rel.magnitude();
    // At distance 30 this gives 15 / 30 = 0.5, and a blend of 0.5 then makes the gain 0.5 + 0.5 ×
    // 0.5 = 0.75. The near case also avoids dividing by zero.
    const float rolloff = dist <= kFullVolumeDistance ? 1.0f : kFullVolumeDistance / dist;
    gain = (1.0f - blend) + blend * rolloff;
    // Only the sideways part counts: 10 to the listener's right at full blend pans 0.5, while
    // straight ahead or behind stays at 0.
    pan = blend * std::clamp(Vector3::Dot(rel, ear->transform().right()) / kFullPanDistance, -1.0f, 1.0f);
}

void AudioSystem::PostLateUpdate() {
    // by index, with no copy of the list each frame: a sync only talks to the back-end
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        AudioSource* s = sources_[i];
        float gain, pan;
        Placement(*s, gain, pan);
        s->Sync(gain, pan);
    }
}

}  // namespace engine
