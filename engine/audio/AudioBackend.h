#pragma once
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// What makes sounds heard. Play state (playing, time, the end of a clip) is kept by the sources
// on the game's real clock, the same with every back-end; a back-end only renders it. Voice 0
// means "nothing to hear" and every call accepts it.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts `clip` from its beginning; `gain` 0..1, `pan` -1 (left) .. 1 (right).
    virtual std::uint64_t Start(const AudioClip& clip, bool loop, float gain, float pan) = 0;
    virtual void Stop(std::uint64_t voice) = 0;
    virtual void Set(std::uint64_t voice, float gain, float pan) = 0;
    // Whether the device is still sounding the voice (for checks; game logic reads the sources).
    virtual bool IsSounding(std::uint64_t voice) const = 0;
};

// Headless runs, and runs where no audio device opens: silent.
class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    std::uint64_t Start(const AudioClip&, bool, float, float) override { return 0; }
    void Stop(std::uint64_t) override {}
    void Set(std::uint64_t, float, float) override {}
    bool IsSounding(std::uint64_t) const override { return false; }
};

}  // namespace engine
