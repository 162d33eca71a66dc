#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/video/VideoClip.h"

namespace engine {

class AudioClip;
class Texture;

// Plays a VideoClip into `targetTexture` for a UI raw image to show, with the clip's sound track.
// The target is a plain texture, resized to the frames; a scene can give the player and the raw
// image the same texture path, or the player makes one when it is prepared. Time runs on the real clock, so a paused game
// does not stop the intro.
//
// Prepare checks every frame file at once: a missing or broken clip, a missing frame or a frame
// that is not a PNG of the clip's size calls `errorReceived` inside the call and leaves the player
// unprepared. Otherwise the player is prepared on the next frame (`isPrepared`, then
// `prepareCompleted`), and starts playing then if Play was asked for. Headless runs keep time and
// the frame number without decoding pictures.
//
// At the end of the clip `loopPointReached` is called; a looping player goes on from the start,
// another stops on its last frame. Stop goes back to time 0. Disabling the player stops it.
class VideoPlayer : public Component {
    HELLAS_COMPONENT(VideoPlayer)
public:
    std::shared_ptr<VideoClip> clip;
    bool playOnAwake = true;
    bool isLooping = false;
    std::shared_ptr<Texture> targetTexture;

    static void Reflect(TypeBuilder<VideoPlayer>& t);

    std::vector<Delegate<void(VideoPlayer*)>> prepareCompleted;
    std::vector<Delegate<void(VideoPlayer*)>> loopPointReached;
    std::vector<Delegate<void(VideoPlayer*, const std::string&)>> errorReceived;

    void Prepare();
    void Play();
    void Stop();

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    // Whether the last Prepare (or a frame that could not be read) failed, and why.
    bool failed() const { return !error_.empty(); }
    const std::string& lastError() const { return error_; }
    double time() const { return time_; }
    double length() const { return clip ? clip->length() : 0.0; }
    // The frame on show, -1 before the first.
    long frame() const { return frame_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Track 0 is the clip's sound track; the volume is kept even when nothing plays.
    void SetDirectAudioVolume(int track, float volume);
    float GetDirectAudioVolume(int track) const;

    // Lets tests and tools decode the pictures of a headless run.
    static void SetDecodeHeadless(bool decode);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Fail(const std::string& why);
    void FinishPrepare(std::uint64_t attempt);
    void StartPlaying();
    void ShowFrame(long index);
    void StartSound();
    void StopSound();

    bool preparing_ = false;
    bool prepared_ = false;
    bool playing_ = false;
    bool playAsked_ = false;
    std::uint64_t attempt_ = 0;
    std::uint64_t startFrame_ = 0;
    std::shared_ptr<VideoClip> preparedClip_;
    std::string error_;
    double time_ = 0.0;
    long frame_ = -1;
    long shownFrame_ = -1;
    int width_ = 0;
    int height_ = 0;
    float volume_ = 1.0f;
    std::shared_ptr<AudioClip> sound_;
    std::uint64_t voice_ = 0;
};

}  // namespace engine
