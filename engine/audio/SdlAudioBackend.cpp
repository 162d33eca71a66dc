#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Voices carry the channel in their low byte and a serial above it, so a voice whose channel
// was taken over by a newer sound no longer reaches it.
constexpr std::uint64_t kChannelBits = 8;

int MixVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

void ApplyPan(int channel, float pan) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    // equal loudness at the centre, one side fading out toward the other
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right);
}
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* error) {
    auto fail = [error](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("the audio subsystem does not start");
    Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder; a missing Ogg decoder shows on the first Ogg clip
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        auto r = fail("no audio device opens");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return r;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClip& clip) {
    if (auto it = chunks_.find(clip.id); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.file.string().c_str());
    if (!chunk) Debug::LogError(clip.file.string() + ": the sound cannot be decoded (" + Mix_GetError() + ")");
    chunks_[clip.id] = chunk;
    return chunk;
}

int SdlAudioBackend::ChannelOf(std::uint64_t voice) const {
    if (voice == 0) return -1;
    const int channel = static_cast<int>(voice & ((1u << kChannelBits) - 1));
    if (channel >= kChannels || serials_[static_cast<std::size_t>(channel)] != voice >> kChannelBits) return -1;
    return channel;
}

std::uint64_t SdlAudioBackend::Start(const AudioClip& clip, bool loop, float gain, float pan) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        if (channel >= kChannels) Mix_HaltChannel(channel);
        return 0;  // every channel busy: this sound is not heard, its source still plays it
    }
    Mix_Volume(channel, MixVolume(gain));
    ApplyPan(channel, pan);
    const std::uint64_t serial = nextSerial_++;
    serials_[static_cast<std::size_t>(channel)] = serial;
    return serial << kChannelBits | static_cast<std::uint64_t>(channel);
}

void SdlAudioBackend::Stop(std::uint64_t voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    serials_[static_cast<std::size_t>(channel)] = 0;
}

void SdlAudioBackend::Set(std::uint64_t voice, float gain, float pan) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_Volume(channel, MixVolume(gain));
    ApplyPan(channel, pan);
}

bool SdlAudioBackend::IsSounding(std::uint64_t voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace engine
