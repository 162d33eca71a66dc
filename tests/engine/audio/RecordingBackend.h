/*
 * Turns each start, stop and volume change into an entry of a list owned by the caller, which must
 * outlive this back-end.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace hellas::test {

// An audio back-end that writes down what it is asked to do.
struct RecordingBackend : engine::AudioBackend {
    struct Call {
        std::string what;  // "start", "set" or "stop"
        std::uint64_t voice;
        float gain, pan;
        std::string clip;
    };
    std::vector<Call>* calls;
    // Counts from 1, because a voice of 0 means that nothing was started.
    std::uint64_t next = 1;
    explicit RecordingBackend(std::vector<Call>* c) : calls(c) {}
    const char* name() const override { return "recording"; }
    std::uint64_t Start(const engine::AudioClip& clip, bool, float gain, float pan) override {
        calls->push_back({"start", next, gain, pan, clip.path});
        return next++;
    }
    void Stop(std::uint64_t v) override { calls->push_back({"stop", v, 0, 0, {}}); }
    void Set(std::uint64_t v, float gain, float pan) override { calls->push_back({"set", v, gain, pan, {}}); }
    // False even for a voice just started, so a source tested with this back-end has to tell by
    // its own clock when a sound is over.
    bool IsSounding(std::uint64_t) const override { return false; }
};

}  // namespace hellas::test
