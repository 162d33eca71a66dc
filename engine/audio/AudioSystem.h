#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/World.h"

namespace engine {

class AudioListener;
class AudioSource;

// The world's audio: the back-end, the enabled sources and listeners, and the once-a-frame push
// of volumes and placement. The back-end is chosen on first use: headless runs get the silent
// one; with a window SDL2_mixer, or the silent one with a warning when no device opens.
class AudioSystem : public WorldModule {
public:
    static constexpr ModuleId kId = ModuleId::Audio;
    // Spatial sounds within this distance of the listener are heard at full volume; farther
    // ones fall off with distance (half as loud at twice the distance).
    static constexpr float kFullVolumeDistance = 15.0f;
    // Distance to the side at which a fully spatial sound is heard from one speaker only.
    static constexpr float kFullPanDistance = 20.0f;

    ~AudioSystem() override;

    static AudioSystem& Get();

    using BackendFactory = std::function<std::unique_ptr<AudioBackend>()>;
    // What worlds made from now on start with (tests, tools); empty restores the default choice.
    static void SetBackendFactory(BackendFactory factory);

    AudioBackend& backend();
    // The clock sources play on: real time since start, advanced with the frames.
    double Now() const;
    std::uint64_t Frame() const;

    AudioListener* listener();

    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    void Add(AudioListener* l);
    void Remove(AudioListener* l);

    // How loud (0..1, before the source's volume) and where (-1 left .. 1 right) `s` is heard.
    void Placement(const AudioSource& s, float& gain, float& pan);

    void PostLateUpdate() override;

private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    bool warnedListeners_ = false;
};

}  // namespace engine
