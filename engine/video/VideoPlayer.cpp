/*
 * Plays a numbered image sequence into a texture, with an optional sound started alongside.
 * Prepare checks every frame's header and posts FinishPrepare to the main thread, which loads the
 * sound, makes a texture if none was given and starts playing if Play asked for it. Update then
 * advances the clock, and ShowFrame turns time into pixels. Any failure goes through Fail, which
 * resets the state, so code that calls ShowFrame must check afterwards whether playing goes on.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/AssetRefCodec.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

bool g_decodeHeadless = false;

// Reads the size from a PNG's header; false when the file is not a PNG.
bool PngSize(const std::filesystem::path& file, int& width, int& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char h[24];
    std::ifstream in(file, std::ios::binary);
    // The first 24 bytes hold the signature, the header chunk's length and name, then width and
    // height; no pixels are decoded.
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    if (std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
    auto be = [](const unsigned char* p) {
        // PNG stores the high byte first: 00 00 07 80 is 1920. A value with the top bit set turns
        // negative and fails the range test below.
        return static_cast<int>(static_cast<unsigned>(p[0]) << 24 | static_cast<unsigned>(p[1]) << 16 |
                                static_cast<unsigned>(p[2]) << 8 | p[3]);
    };
    width = be(h + 16);
    height = be(h + 20);
    return width > 0 && height > 0 && width <= 8192 && height <= 8192;
}

template <class... A, class... B>
void CallAll(const std::vector<Delegate<void(A...)>>& list, B&&... args) {
    // The copy lets a callback add or remove listeners during the loop. Arguments are passed on
    // without being moved, so each listener receives the same values.
    auto snapshot = list;
    for (const auto& d : snapshot)
        if (d && d.IsAlive()) World::Guard("video player callback", nullptr, [&] { d(args...); });
}

}  // namespace

HELLAS_REGISTER_COMPONENT(VideoPlayer, engine::Component)

void VideoPlayer::Reflect(TypeBuilder<VideoPlayer>& t) {
    t.Field("clip", &VideoPlayer::clip);
    t.Field("playOnAwake", &VideoPlayer::playOnAwake);
    t.Field("isLooping", &VideoPlayer::isLooping);
    t.Field("targetTexture", &VideoPlayer::targetTexture);
}

void VideoPlayer::SetDecodeHeadless(bool decode) { g_decodeHeadless = decode; }

void VideoPlayer::OnEnable() {
    // Applies at each enabling, not just the first; since disabling calls Stop, playback then
    // begins again at time 0.
    if (playOnAwake && clip) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::Fail(const std::string& why) {
    error_ = why;
    // All state is cleared before the listeners run, so one of them may call Prepare or Play
    // again. Forgetting the prepared clip makes the next attempt check the files anew.
    preparing_ = prepared_ = playing_ = playAsked_ = false;
    preparedClip_.reset();
    StopSound();
    Debug::LogError("[Video] " + (gameObject() ? name() : std::string("video player")) + ": " + why);
    CallAll(errorReceived, this, why);
}

void VideoPlayer::Prepare() {
    // Repeated calls for the same clip neither restart the checks nor post a second completion.
    if (preparing_ && preparedClip_ == clip) return;
    if (prepared_ && preparedClip_ == clip) return;
    prepared_ = false;
    error_.clear();
    if (!clip) {
        Fail("no video clip to prepare");
        return;
    }
    if (targetTexture && targetTexture->isRenderTarget()) {
        // a render target's pixels live on the window back-end, where frames written here never go
        const std::string& which = targetTexture->path.empty() ? targetTexture->name : targetTexture->path;
        Fail("the target \"" + which + "\" is a render texture; frames need a plain texture");
        return;
    }
    int w = 0, h = 0;
    // One texture serves the whole sequence, so each frame must match the size of the first.
    for (int i = 0; i < clip->frameCount; ++i) {
        const std::string frame = clip->FramePath(i);
        const std::filesystem::path file = Resources::FindFile(frame, {".png"});
        if (file.empty()) {
            Fail("the frame \"" + frame + ".png\" of \"" + clip->path + "\" is missing");
            return;
        }
        int fw = 0, fh = 0;
        if (!PngSize(file, fw, fh)) {
            Fail(file.string() + " is not a PNG image");
            return;
        }
        if (i == 0) {
            w = fw;
            h = fh;
        } else if (fw != w || fh != h) {
            Fail(file.string() + " is " + std::to_string(fw) + "x" + std::to_string(fh) + ", the first frame " +
                 std::to_string(w) + "x" + std::to_string(h));
            return;
        }
    }
    width_ = w;
    height_ = h;
    preparing_ = true;
    preparedClip_ = clip;
    // The number ties the posted call to this attempt. If attempt 1 fails or is replaced and
    // attempt 2 begins, the late call carrying 1 is ignored. The handle covers a player destroyed
    // in the meantime.
    const std::uint64_t attempt = ++attempt_;
    World::Current().PostToMainThread([self = Handle<VideoPlayer>(this), attempt] {
        if (VideoPlayer* p = self.Get()) p->FinishPrepare(attempt);
    });
}

void VideoPlayer::FinishPrepare(std::uint64_t attempt) {
    if (attempt != attempt_ || !preparing_) return;
    if (preparedClip_ != clip) {
        // the clip changed while preparing: prepare the new one instead
        preparing_ = false;
        // playAsked_ is left alone, so a pending Play carries over to the new clip.
        Prepare();
        return;
    }
    preparing_ = false;
    prepared_ = true;
    time_ = 0.0;
    // -1 matches no frame, which forces the first ShowFrame to load its picture.
    frame_ = shownFrame_ = -1;
    sound_ = clip->audio.empty() ? nullptr : Resources::Load<AudioClip>(clip->audio);
    if (!targetTexture) targetTexture = Texture::Create(width_, height_, "video " + clip->path);
    CallAll(prepareCompleted, this);
    // Tested again because a listener may have stopped, disabled or already started the player;
    // StartPlaying clears playAsked_, so it is not started twice.
    if (playAsked_ && prepared_ && isActiveAndEnabled()) StartPlaying();
}

void VideoPlayer::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("[Video] cannot play on the disabled video player of " + name());
        return;
    }
    if (playing_) return;
    playAsked_ = true;
    if (prepared_ && preparedClip_ == clip) StartPlaying();
    else Prepare();
}

void VideoPlayer::StartPlaying() {
    playAsked_ = false;
    playing_ = true;
    startFrame_ = Time::frameCount();
    // A clip that ran to its end rests at its full length, so playing it again begins at 0.
    if (time_ >= length()) time_ = 0.0;
    ShowFrame(static_cast<long>(std::floor(time_ * clip->frameRate)));
    // ShowFrame may have failed and cleared playing_; sound must not start then.
    if (playing_) StartSound();
}

void VideoPlayer::Stop() {
    // The prepared state is kept, so a later Play of the same clip starts at once. A preparation
    // under way still finishes but no longer leads to playing.
    playing_ = playAsked_ = false;
    time_ = 0.0;
    frame_ = shownFrame_ = -1;
    StopSound();
}

void VideoPlayer::Update() {
    if (!playing_) return;
    if (clip != preparedClip_) {
        Stop();
        return;
    }
    // time 0 is shown for the whole frame playing starts in
    if (Time::frameCount() == startFrame_) return;
    // Unscaled time keeps the video at normal speed when game time is slowed or paused.
    time_ += Time::unscaledDeltaTime();
    const double len = length();
    bool ended = false;
    if (time_ >= len) {
        ended = true;
        if (isLooping && len > 0.0) {
            // Keeps the overshoot: with a length of 6 s, 6.02 becomes 0.02. A long stall that
            // passes several ends still reports one loop point.
            time_ = std::fmod(time_, len);
            // The old voice must stop first, because StartSound overwrites its id.
            StopSound();
            StartSound();
        } else {
            time_ = len;
            playing_ = false;
            StopSound();
        }
    }
    // At the exact end, 6 s at 12 frames per second gives 72, one past the last index, so it is
    // held at 71.
    ShowFrame(std::min(static_cast<long>(std::floor(time_ * clip->frameRate)), static_cast<long>(clip->frameCount) - 1));
    // Reported after the frame is shown, and not when showing it failed, since the error listeners
    // have already been told.
    if (ended && error_.empty()) CallAll(loopPointReached, this);
}

void VideoPlayer::ShowFrame(long index) {
    index = std::clamp(index, 0L, static_cast<long>(clip->frameCount) - 1);
    frame_ = index;
    // Without decoding, frame_ still advances, so timing and events work while no picture is
    // loaded.
    if (index == shownFrame_ || (Application::isHeadless() && !g_decodeHeadless)) return;
    const std::filesystem::path file = Resources::FindFile(clip->FramePath(static_cast<int>(index)), {".png"});
    std::string error = "the file is gone";
    auto picture = file.empty() ? nullptr : Texture::Load(file, &error);
    // Files may have changed since they were checked, and the copy below relies on the picture
    // having the prepared size.
    if (!picture || picture->width() != width_ || picture->height() != height_) {
        Fail("frame " + std::to_string(index + 1) + " of \"" + clip->path + "\" cannot be shown: " +
             (picture ? "its size changed" : error));
        return;
    }
    // A texture supplied from outside may have any size and is fitted here before the copy.
    if (targetTexture->width() != width_ || targetTexture->height() != height_) targetTexture->Resize(width_, height_);
    std::memcpy(targetTexture->data(), picture->data(), picture->pitch() * static_cast<std::size_t>(height_));
    targetTexture->Apply();
    shownFrame_ = index;
}

void VideoPlayer::StartSound() {
    if (!sound_) return;
    voice_ = AudioSystem::Get().backend().Start(*sound_, false, volume_, 0.0f);
}

void VideoPlayer::StopSound() {
    if (voice_ == 0) return;
    // Looks the audio system up without requiring it, so stopping also works when no world is
    // current. The id is cleared either way.
    if (auto* w = World::CurrentOrNull())
        if (auto* sys = w->FindModule<AudioSystem>()) sys->backend().Stop(voice_);
    voice_ = 0;
}

void VideoPlayer::SetDirectAudioVolume(int track, float volume) {
    if (track != 0) {
        Debug::LogWarning("[Video] a video has one sound track, 0; track " + std::to_string(track) + " is ignored");
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // A sounding voice changes at once; otherwise the stored volume is used by the next
    // StartSound.
    if (voice_ != 0) AudioSystem::Get().backend().Set(voice_, volume_, 0.0f);
}

float VideoPlayer::GetDirectAudioVolume(int track) const { return track == 0 ? volume_ : 0.0f; }

}  // namespace engine
