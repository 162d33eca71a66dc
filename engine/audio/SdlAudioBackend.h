#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

// SDL2_mixer on the default (or SDL_AUDIODRIVER) device: one mixer channel per voice, clips
// decoded on first play and kept until the device closes.
class SdlAudioBackend final : public AudioBackend {
public:
    static constexpr int kChannels = 64;

    // None, with the reason in `error`, when no device opens.
    static std::unique_ptr<SdlAudioBackend> Open(std::string* error = nullptr);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl-mixer"; }
    std::uint64_t Start(const AudioClip& clip, bool loop, float gain, float pan) override;
    void Stop(std::uint64_t voice) override;
    void Set(std::uint64_t voice, float gain, float pan) override;
    bool IsSounding(std::uint64_t voice) const override;

private:
    SdlAudioBackend() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    // The mixer channel still holding `voice`, or -1.
    int ChannelOf(std::uint64_t voice) const;

    std::unordered_map<std::uint64_t, Mix_Chunk*> chunks_;  // by clip id; null when it failed
    std::vector<std::uint64_t> serials_ = std::vector<std::uint64_t>(kChannels, 0);
    std::uint64_t nextSerial_ = 1;
};

}  // namespace engine
