/*
 * Runs video players through preparing, playing, looping, failing and sound, stepping the engine
 * by hand. The fixture writes small clips of coloured frames into a temporary folder, builds a
 * player from them and counts its callbacks. UseResources must come before the clip is loaded, and
 * a Step is needed between preparing and playing. Time moves by a sixteenth of a second a step, so
 * the expected frames and ends follow from counting steps.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/video/VideoPlayer.h"
#include "harness/EngineFixture.h"

using namespace engine;
using hellas::test::LogCapture;
using hellas::test::TempDir;

namespace {

class VideoPlayerTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A sixteenth is exact in binary, so sums of steps carry no rounding error and times can
        // be compared with EXPECT_DOUBLE_EQ.
        fixedDt = 1.0f / 16.0f;
    }
    void TearDown() override {
        // Both settings are static and would reach later tests, so they are reset even where a
        // test did not change them.
        VideoPlayer::SetDecodeHeadless(false);
        AudioSystem::SetBackendFactory({});
        EngineFixture::TearDown();
    }

    // A clip "Video/Test" of `count` 4x2 frames, frame i filled with colour i.
    void WriteClip(const TempDir& dir, int count, double rate = 4.0, const std::string& audio = "null") {
        // File names count from 0001 while colours count from 0, so frame index 2 is the file
        // 0003.png.
        for (int i = 0; i < count; ++i) {
            auto t = Texture::Create(4, 2);
            t->Fill(Colour(i));
            char name[32];
            std::snprintf(name, sizeof name, "Video/Test/%04d.png", i + 1);
            std::filesystem::create_directories(std::filesystem::path(dir.File("Video/Test")));
            ASSERT_TRUE(t->WritePng(dir.File(name)));
        }
        // The audio argument goes into the JSON as it stands. That allows the bare null of the
        // default, but a path has to bring its own quotes.
        dir.Write("Video/Test.video", "{\"frames\": \"Video/Test\", \"frameRate\": " + std::to_string(rate) +
                                          ", \"frameCount\": " + std::to_string(count) + ", \"audio\": " + audio + "}");
    }
    // Red steps with i % 4 and blue with i / 4, so the first 16 frames all differ: frame 5 has red
    // 0.25 and blue 0.25.
    static Color Colour(int i) { return Color(static_cast<float>(i % 4) / 4.0f, 0.5f, static_cast<float>(i / 4) / 4.0f, 1.0f); }

    VideoPlayer* MakePlayer(const std::string& clip, bool playOnAwake = false) {
        auto* go = GameObject::Create("Intro");
        // The object stays inactive until the clip and callbacks are in place. With playOnAwake,
        // switching it on starts preparing at once, and an error raised there would otherwise be
        // lost.
        go->SetActive(false);
        auto* p = go->AddComponent<VideoPlayer>();
        p->playOnAwake = playOnAwake;
        // An empty name makes a player without a clip.
        p->clip = clip.empty() ? nullptr : VideoClip::Load(clip);
        p->errorReceived.push_back(Delegate<void(VideoPlayer*, const std::string&)>::Anonymous(
            [this](VideoPlayer*, const std::string& why) { errors.push_back(why); }));
        p->loopPointReached.push_back(Delegate<void(VideoPlayer*)>::Anonymous([this](VideoPlayer*) { ++ends; }));
        p->prepareCompleted.push_back(Delegate<void(VideoPlayer*)>::Anonymous([this](VideoPlayer*) { ++prepared; }));
        go->SetActive(true);
        return p;
    }
    std::vector<std::string> errors;
    // These counts are not reset between players, so a test that makes several adds them up.
    int ends = 0, prepared = 0;
};

TEST_F(VideoPlayerTest, TheIntroPreparesThenPlaysOnTheRealClockToItsEnd) {
    VideoPlayer* p = MakePlayer("Video/Intro");
    ASSERT_TRUE(p->clip);
    p->Prepare();
    EXPECT_FALSE(p->isPrepared()) << "preparing takes a frame";
    Step();
    EXPECT_TRUE(p->isPrepared());
    EXPECT_EQ(prepared, 1);
    EXPECT_DOUBLE_EQ(p->length(), 18.0);
    EXPECT_EQ(p->width(), 640);
    ASSERT_TRUE(p->targetTexture);
    EXPECT_EQ(p->targetTexture->width(), 640);

    // Game time stands still from here on, so the progress below can only come from the real
    // clock.
    Time::SetTimeScale(0.0f);
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    Step(16);
    EXPECT_DOUBLE_EQ(p->time(), 1.0);
    // One second has passed and frame 12 is up, so the clip runs at 12 frames a second. Over 18
    // seconds that makes 216 frames, the last with index 215.
    EXPECT_EQ(p->frame(), 12);
    // 18 seconds are 18 * 16 = 288 steps. With the 16 above this makes 287, one short of the end.
    Step(17 * 16 - 1);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(ends, 0);
    Step();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(ends, 1);
    EXPECT_DOUBLE_EQ(p->time(), 18.0);
    EXPECT_EQ(p->frame(), 215) << "it stays on its last frame";
    // Running on past the end must not report it again.
    Step(4);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPlayerTest, ABadClipFailsAtOnce) {
    // An empty descriptor keeps the one that WriteClip wrote. A file with empty content is only
    // removed, one with content is replaced.
    struct Case {
        const char* what;
        std::string descriptor;
        std::vector<std::pair<std::string, std::string>> files;  // replaced frames
        const char* error;
    };
    // WriteClip makes four frames, so a description that counts nine fails at the first one
    // absent, 0005.png.
    const Case cases[] = {
        {"a frame is missing", "", {{"Video/Test/0003.png", ""}}, "0003.png\" of \"Video/Test\" is missing"},
        {"a frame is not a picture", "", {{"Video/Test/0002.png", "GIF89a not really"}}, "0002.png is not a PNG"},
        {"the description counts more frames", R"({"frames": "Video/Test", "frameRate": 4, "frameCount": 9})",
         {}, "0005.png\" of \"Video/Test\" is missing"},
        {"the frames leave the resources", R"({"frames": "../Test", "frameRate": 4, "frameCount": 1})", {},
         "is missing"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteClip(dir, 4);
        if (!c.descriptor.empty()) dir.Write("Video/Test.video", c.descriptor);
        for (const auto& [file, bytes] : c.files) {
            std::filesystem::remove(dir.File(file));
            if (!bytes.empty()) dir.Write(file, bytes);
        }
        UseResources(dir.path());
        // The list belongs to the fixture and still holds the error of the case before. The
        // prepared count is not cleared, since it must stay 0 throughout.
        errors.clear();
        LogCapture log;
        // With playOnAwake the failure arrives while MakePlayer activates the object, so it is
        // checked before any Step.
        VideoPlayer* p = MakePlayer("Video/Test", true);
        ASSERT_EQ(errors.size(), 1u) << c.what << ": reported inside the Play that prepares it";
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.what << ": " << errors[0];
        EXPECT_TRUE(p->failed());
        EXPECT_EQ(log.Count("[Video]"), 1u);
        Step(3);
        EXPECT_FALSE(p->isPrepared()) << c.what;
        EXPECT_FALSE(p->isPlaying()) << c.what;
        EXPECT_EQ(prepared, 0);
        // The cases share the path "Video/Test", so a clip left in the cache would be served to
        // the next case in place of its own files.
        engine::Resources::ClearCache();
        GameObject::Destroy(p->gameObject());
        Step();
    }
}

TEST_F(VideoPlayerTest, ARenderTextureCannotTakeTheFrames) {
    VideoPlayer* p = MakePlayer("Video/Intro");
    p->targetTexture = RenderTexture::Create(64, 64, "camera target");
    p->Prepare();
    // The refusal comes from Prepare itself; no Step is needed.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("render texture"), std::string::npos);
}

TEST_F(VideoPlayerTest, AMissingOrBrokenDescriptionGivesNoClip) {
    TempDir dir;
    dir.Write("Video/Broken.video", R"({"frames": "Video/Broken", "frameRate": 0, "frameCount": 3})");
    dir.Write("Video/NotJson.video", "frames: here");
    UseResources(dir.path());
    LogCapture log;
    EXPECT_FALSE(VideoClip::Load("Video/Broken"));
    EXPECT_TRUE(log.Contains("Broken.video: \"frameRate\""));
    EXPECT_FALSE(VideoClip::Load("Video/NotJson"));
    EXPECT_FALSE(VideoClip::Load("Video/Gone"));
    // Loaded twice on purpose: both calls give no clip, but the missing file is logged once.
    EXPECT_FALSE(VideoClip::Load("Video/Gone"));
    EXPECT_EQ(log.Count("\"Video/Gone\""), 1u);
    // The clip is null here, and Prepare reports that as an error through the callback.
    VideoPlayer* p = MakePlayer("Video/Gone");
    p->Prepare();
    EXPECT_EQ(errors, std::vector<std::string>{"no video clip to prepare"});
}

TEST_F(VideoPlayerTest, PlayOnAwakeStartsOncePreparedAndLoopsCallTheLoopPoint) {
    TempDir dir;
    WriteClip(dir, 4);  // one second
    UseResources(dir.path());
    VideoPlayer* p = MakePlayer("Video/Test", true);
    p->isLooping = true;
    EXPECT_FALSE(p->isPlaying());
    Step();
    EXPECT_TRUE(p->isPrepared());
    EXPECT_TRUE(p->isPlaying());
    // The step that completes the preparation also starts playback but does not advance it, so the
    // clock is still at frame 0.
    EXPECT_EQ(p->frame(), 0);
    // 24 steps are 1.5 seconds of a one-second clip: one end is passed and 0.5 seconds remain,
    // which is frame 2 at 4 frames a second.
    Step(16 + 8);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_DOUBLE_EQ(p->time(), 0.5);
    EXPECT_EQ(p->frame(), 2);
    Step(8);
    EXPECT_EQ(ends, 2);
    p->Stop();
    EXPECT_EQ(p->time(), 0.0);
    EXPECT_FALSE(p->isPlaying());
    p->Play();
    // All four steps count, 4 / 16 = 0.25, so playing again after Stop spends no step on
    // preparing.
    Step(4);
    EXPECT_DOUBLE_EQ(p->time(), 0.25);
    // Deactivating the object acts like Stop: playback ends and the time goes back to 0.
    p->gameObject()->SetActive(false);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->time(), 0.0);
}

TEST_F(VideoPlayerTest, DecodedFramesReachTheTargetTexture) {
    TempDir dir;
    WriteClip(dir, 3);
    UseResources(dir.path());
    // A screen of 1 x 1 has a different size from the 4 x 2 frames, so the resize can be seen.
    Texture::Create(1, 1)->WritePng(dir.File("Video/Screen.png"));
    VideoPlayer::SetDecodeHeadless(true);
    VideoPlayer* p = MakePlayer("Video/Test");
    // the player and a raw image share the screen texture by its path, as a scene file gives it
    p->targetTexture = Resources::Load<Texture>("Video/Screen");
    // Play is called without Prepare, so the player has to prepare the clip on its own.
    p->Play();
    Step();
    // The texture must be resized in place. If the player swapped in another one, whoever shares
    // the screen by its path would keep showing the old picture.
    ASSERT_EQ(p->targetTexture, Resources::Load<Texture>("Video/Screen"));
    EXPECT_EQ(p->targetTexture->width(), 4) << "resized to the frames";
    // Green is left out because Colour gives it the same value in all frames. The tolerance covers
    // the rounding to 8 bits, which is below 0.004.
    auto same = [](Color a, Color b) { return std::abs(a.r - b.r) < 0.01f && std::abs(a.b - b.b) < 0.01f; };
    EXPECT_TRUE(same(p->targetTexture->GetPixel(1, 1), Colour(0)));
    const auto version = p->targetTexture->version();
    // Four steps are a quarter of a second, one frame at 4 frames a second.
    Step(4);
    EXPECT_EQ(p->frame(), 1);
    EXPECT_TRUE(same(p->targetTexture->GetPixel(3, 0), Colour(1)));
    EXPECT_GT(p->targetTexture->version(), version);

    // a frame whose header reads well but whose pixels do not stops the video when it comes up
    const std::string good = [&] {
        std::ifstream in(dir.File("Video/Test/0003.png"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // The first 33 bytes of a PNG are its 8-byte signature and the 25-byte header chunk; the image
    // data after them is replaced by filler. The file is changed only after the clip was prepared,
    // so the damage is met when the frame comes up.
    dir.Write("Video/Test/0003.png", good.substr(0, 33) + std::string(40, 'x'));
    LogCapture log;
    Step(4);
    EXPECT_FALSE(p->isPlaying());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("frame 3 of \"Video/Test\" cannot be shown"), std::string::npos) << errors[0];
    // The message counts frames from 1. Although the broken frame is the last, stopping on an
    // error does not count as reaching the end.
    EXPECT_EQ(ends, 0);
}

TEST_F(VideoPlayerTest, TheSoundTrackFollowsTheVideoAndItsVolume) {
    std::vector<hellas::test::RecordingBackend::Call> calls;
    // The backend records into the local list, so the list is declared first and the factory is
    // set before a player starts any sound.
    AudioSystem::SetBackendFactory([&calls] { return std::make_unique<hellas::test::RecordingBackend>(&calls); });
    TempDir dir;
    WriteClip(dir, 4, 4.0, "\"Video/Test/audio\"");
    // WriteClip writes only pictures, so the sound is borrowed from the intro. It is copied before
    // UseResources changes the folder.
    std::filesystem::copy_file(GameResources() + "/Video/Intro/audio.wav", dir.File("Video/Test/audio.wav"));
    UseResources(dir.path());
    VideoPlayer* p = MakePlayer("Video/Test", true);
    // Set before the first Step, so the sound must already start at this volume: the single call
    // is a start with gain 0.25, with no correction after it.
    p->SetDirectAudioVolume(0, 0.25f);
    Step();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "start");
    EXPECT_EQ(calls[0].clip, "Video/Test/audio");
    EXPECT_FLOAT_EQ(calls[0].gain, 0.25f);
    p->SetDirectAudioVolume(0, 0.5f);
    EXPECT_EQ(calls.back().what, "set");
    EXPECT_FLOAT_EQ(calls.back().gain, 0.5f);
    EXPECT_FLOAT_EQ(p->GetDirectAudioVolume(0), 0.5f);
    p->Stop();
    EXPECT_EQ(calls.back().what, "stop");
    // The stop must name the voice that the start opened, not just any voice.
    EXPECT_EQ(calls.back().voice, calls[0].voice);
}

}  // namespace
