#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

// Plays clips at its object's position. Play state runs on the game's real clock (the time
// scale does not slow sounds): a clip counts as playing from Play until its length has passed,
// and always through the frame after Play, so a routine's "wait until playing, then until not
// playing" ends with the sound, however short, the same with or without an audio device.
//
// Fields may be written at any time; volume and spatial blend reach a sounding clip at the end
// of the frame. Giving a playing source another clip stops it (the next Play plays the new one).
// `loop` counts as it was at Play. Disabling the source or deactivating its object stops it;
// Play and PlayOneShot on a source that is not active and enabled log a warning and do nothing.
class AudioSource : public Component {
    HELLAS_COMPONENT(AudioSource)
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1.0f;        // 0..1
    float spatialBlend = 0.0f;  // 0 heard as is, 1 fully placed in the world around the listener

    static void Reflect(TypeBuilder<AudioSource>& t);

    // Plays `clip` from its start, ending what this source played before (one-shots too).
    void Play();
    void Stop();
    // Plays `oneShot` beside whatever this source plays, at volume × `volumeScale`; Stop ends it.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    bool isPlaying() const;
    // Seconds into the clip that Play started (wrapping round while looping); 0 when stopped.
    float time() const;

    // Called by the audio system once a frame: pushes volume and placement to the back-end and
    // forgets sounds that have ended.
    void Sync(float gainFactor, float pan);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // A voice without a clip is none.
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double start = 0.0;
        std::uint64_t frame = 0;
        std::uint64_t backendVoice = 0;
        float scale = 1.0f;
        bool loop = false;
    };
    bool Alive(const Voice& v) const;
    // The main voice is still the source's clip and sounding.
    bool MainAlive() const;
    bool CanPlay() const;
    Voice Begin(const std::shared_ptr<AudioClip>& c, bool looping, float scale);
    void StopVoices();

    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace engine
