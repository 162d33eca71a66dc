/*
 * Builds small WAV and Ogg files in memory, writes them to a temporary resource folder and checks
 * how clips are loaded, timed and played. The AudioTest cases step the engine in sixteenths of a
 * second, so a clip's length turns into a whole number of frames. Where the sound output itself
 * matters, a recording back-end notes each start, set and stop in the fixture's list, and the
 * tests compare gains, pans and voice numbers there. The last test leaves the fixture aside and
 * runs the SDL back-end on SDL's dummy audio driver.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "harness/EngineFixture.h"

using namespace engine;
using hellas::test::LogCapture;
using hellas::test::TempDir;

namespace {

// Writes the low byte first, as RIFF and Ogg store their numbers: Le(16, 4) gives the bytes 10 00
// 00 00 in hex.
std::string Le(std::uint64_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

// A RIFF WAVE file: `frames` frames of silence, with extra chunks placed before "data".
std::string Wav(int rate, int channels, int bits, std::uint32_t frames, const std::string& extraChunks = "",
                int format = 1) {
    // Bytes per frame over all channels: 2 channels of 16 bits give 4. The division is whole, so
    // 4-bit mono gives 0 and the data chunk comes out empty.
    const int align = channels * bits / 8;
    // The size 16 must match the fields that follow it: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    std::string fmt = "fmt " + Le(16, 4) + Le(static_cast<std::uint64_t>(format), 2) +
                      Le(static_cast<std::uint64_t>(channels), 2) + Le(static_cast<std::uint64_t>(rate), 4) +
                      Le(static_cast<std::uint64_t>(rate * align), 4) + Le(static_cast<std::uint64_t>(align), 2) +
                      Le(static_cast<std::uint64_t>(bits), 2);
    std::string data = "data" + Le(frames * static_cast<std::uint32_t>(align), 4) +
                       std::string(frames * static_cast<std::uint32_t>(align), '\0');
    std::string body = "WAVE" + fmt + extraChunks + data;
    // The RIFF size leaves out its own 8 bytes of tag and size, so it is the length of everything
    // from "WAVE" on.
    return "RIFF" + Le(body.size(), 4) + body;
}

// An Ogg page with one packet (no checksum: the reader does not need one).
std::string OggPage(std::uint32_t serial, std::uint64_t granule, const std::string& packet) {
    // The page has one segment, whose single length byte holds the packet size. A packet must
    // therefore stay under 255 bytes, since 255 would mean that it goes on in another segment.
    return std::string("OggS") + '\0' + '\x02' + Le(granule, 8) + Le(serial, 4) + Le(0, 4) + Le(0, 4) + '\x01' +
           static_cast<char>(packet.size()) + packet;
}

// The length of such a file is the granule of the last page of the sound's own stream, divided by
// the rate: 88200 / 44100 = 2 s. The page of stream 9 sits in between as a trap, since a reader
// that took the largest granule of all would get about 22.7 s.
std::string Ogg(int rate, int channels, std::uint64_t samples) {
    std::string id = std::string("\x01vorbis", 7) + Le(0, 4) + static_cast<char>(channels) +
                     Le(static_cast<std::uint64_t>(rate), 4) + std::string(13, '\0');
    return OggPage(7, 0, id) + OggPage(7, samples / 2, "audio") + OggPage(9, 999999, "other stream") +
           OggPage(7, samples, "last");
}

// Tests write their clips with UseClips, make a source with MakeSource and then move the clock
// with Step. Those that look at gains or voices call RecordBackendCalls before anything plays.
class AudioTest : public hellas::test::EngineFixture {
protected:
    TempDir res;
    // What the recording back-end was asked to do, once RecordBackendCalls is called; kept by
    // the fixture, so sources that the world tears down can still report their stops.
    std::vector<hellas::test::RecordingBackend::Call> calls;
    void SetUp() override {
        EngineFixture::SetUp();
        // A sixteenth is exact in binary, so summed frame times carry no rounding error and a clip
        // ends on a known step: half a second is 8 steps.
        fixedDt = 1.0f / 16.0f;
    }
    // The base goes first, while the list of calls and the factory are still in place for the
    // sources it tears down. The factory is then cleared because its lambda holds this fixture's
    // address, which must not outlive the test.
    void TearDown() override {
        EngineFixture::TearDown();
        AudioSystem::SetBackendFactory({});
    }
    // The back-end gets a pointer to the list and not a copy, so a test may clear the list between
    // rounds and go on reading new calls from it.
    void RecordBackendCalls() {
        AudioSystem::SetBackendFactory([this] { return std::make_unique<hellas::test::RecordingBackend>(&calls); });
    }
    // Writes all files before the resource folder is put in use, so a test passes its whole set in
    // one call. Names carry their extension here, while AudioClip::Load is given the name without
    // it.
    void UseClips(const std::vector<std::pair<std::string, std::string>>& files) {
        for (const auto& [name, bytes] : files) res.Write("AudioClips/" + name, bytes);
        UseResources(res.path());
    }
    AudioSource* MakeSource(const std::string& name, std::shared_ptr<AudioClip> clip) {
        auto* go = GameObject::Create(name);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
};

TEST_F(AudioTest, ClipHeadersGiveTheLength) {
    struct Case {
        const char* file;
        std::string bytes;
        float length;
        int rate, channels;
    };
    // A RIFF chunk of odd size is followed by a pad byte that its size does not count. A reader
    // that forgets it looks for the "data" tag one byte too early.
    const std::string list = "LIST" + Le(3, 4) + "abc" + '\0';  // odd size, padded
    // Each length is frames over rate, whatever the channels or sample width: 11025 / 22050 = 0.5
    // s for the first, 2000 / 8000 = 0.25 s for the stereo one.
    const Case cases[] = {
        {"mono.wav", Wav(22050, 1, 16, 11025), 0.5f, 22050, 1},
        {"stereo8.wav", Wav(8000, 2, 8, 2000), 0.25f, 8000, 2},
        {"float.wav", Wav(48000, 2, 32, 48000, "", 3), 1.0f, 48000, 2},
        {"padded.wav", Wav(16000, 1, 16, 4000, list), 0.25f, 16000, 1},
        {"music.ogg", Ogg(44100, 2, 88200), 2.0f, 44100, 2},
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const Case& c : cases) files.emplace_back(c.file, c.bytes);
    UseClips(files);
    for (const Case& c : cases) {
        std::string name = c.file;
        name = name.substr(0, name.find('.'));
        auto clip = AudioClip::Load(name);
        ASSERT_TRUE(clip) << c.file;
        EXPECT_FLOAT_EQ(clip->length, c.length) << c.file;
        EXPECT_EQ(clip->frequency, c.rate) << c.file;
        EXPECT_EQ(clip->channels, c.channels) << c.file;
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->path, "AudioClips/" + name);
    }
}

TEST_F(AudioTest, BrokenAndMissingClipsGiveNoneWithOneErrorPerName) {
    std::string cut = Wav(8000, 1, 16, 8000);
    // The header still promises 16000 bytes but 8000 remain, which are 4000 frames or 0.5 s at
    // 8000 Hz. The length must come from what is there and not from the promise.
    cut.resize(cut.size() - 8000);  // half the samples are missing
    // Cutting at 36 bytes keeps the 12 bytes of RIFF header and the 24 of the "fmt " chunk, so the
    // format is readable but no data chunk follows.
    UseClips({{"cut.wav", cut},
              {"text.wav", "hello, I am not a sound"},
              {"nodata.wav", Wav(8000, 1, 16, 10).substr(0, 36)},
              {"adpcm.wav", Wav(8000, 1, 4, 100, "", 2)},
              {"opus.ogg", OggPage(1, 0, "OpusHead........")}});
    LogCapture log;
    auto cutClip = AudioClip::Load("cut");
    ASSERT_TRUE(cutClip) << "a file cut short plays what it holds";
    EXPECT_FLOAT_EQ(cutClip->length, 0.5f);
    for (const char* bad : {"text", "nodata", "adpcm", "opus"}) {
        EXPECT_FALSE(AudioClip::Load(bad)) << bad;
        EXPECT_EQ(log.Count(std::string(bad) + "."), 1u) << "the error names the file " << bad;
    }
    // The failure is remembered by name: three tries give no clip each time but only one error in
    // the log.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(AudioClip::Load("Nope 01"));
    EXPECT_EQ(log.Count("\"AudioClips/Nope 01\""), 1u);
    EXPECT_FALSE(AudioClip::Load("../outside"));
}

// ClipFiles.json maps the name the game asks for to the name of the stored file. The clip keeps
// the asked name in both name and path, so callers cannot tell that the file is called otherwise.
TEST_F(AudioTest, ClipsKeptUnderAnotherFileNameAreFoundThroughTheTable) {
    UseClips({{"Stored 01.wav", Wav(8000, 1, 16, 4000)},
              {"ClipFiles.json", R"({"Played 01": "Stored 01", "Gone 01": "Nowhere 01", "Bad 01": "../Stored 01"})"}});
    LogCapture log;
    auto clip = AudioClip::Load("Played 01");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Played 01");
    EXPECT_EQ(clip->path, "AudioClips/Played 01");
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    // Messages about clips put the name in quotes, so a log without any quote holds none of them.
    EXPECT_EQ(log.Count("\""), 0u) << "a listed clip loads without a word";
    for (const char* bad : {"Gone 01", "Bad 01"}) {
        EXPECT_FALSE(AudioClip::Load(bad)) << bad;
        EXPECT_EQ(log.Count(std::string("\"AudioClips/") + bad + "\""), 1u) << bad;
    }
    // Only the entry with "../" breaks this rule. "Gone 01" is a proper name whose file does not
    // exist, and it fails with its own error.
    EXPECT_EQ(log.Count("must name a file of the same folder"), 1u);
}

// No UseClips here: the names are looked up in the resources the fixture already has. The bounds
// on the length catch a header that is read wrongly as well as an empty file.
TEST_F(AudioTest, EveryClipTheGameNamesIsThere) {
    const char* names[] = {"BgMusic_Menu", "BgMusic_Battle", "UI Tight 03", "UI Tight 04", "Coins 02",
                           "Coin and Purse 05", "Page 01", "Page 02", "Page 03", "Special Click 05",
                           "FOOTSTEP_Walk_Trainers_Compact_Gravel_Slow_RR1_mono",
                           "FOOTSTEP_Walk_Trainers_Compact_Gravel_Slow_RR4_mono", "Metal Weapon Hit Metal 4_1",
                           "Metal Weapon Hit Metal 6_1", "Metal Weapon Hit Stone 1_5", "Metal Weapon Hit Stone 3_1"};
    LogCapture log;
    for (const char* n : names) {
        auto clip = AudioClip::Load(n);
        ASSERT_TRUE(clip) << n;
        EXPECT_GT(clip->length, 0.02f) << n;
        EXPECT_LT(clip->length, 10.0f) << n;
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AudioTest, PlayingLastsTheClipOnTheRealClock) {
    UseClips({{"half.wav", Wav(8000, 1, 16, 4000)}});
    AudioSource* s = MakeSource("Fx", AudioClip::Load("half"));
    EXPECT_FALSE(s->isPlaying());
    Time::SetTimeScale(0.0f);  // a paused game still hears its sounds out
    s->Play();
    EXPECT_TRUE(s->isPlaying()) << "playing as soon as Play returns";
    // Four steps are 0.25 s, half of the 4000 / 8000 = 0.5 s clip. Four more reach its end
    // exactly, which already counts as over and sets the time back to 0.
    Step(4);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    Step(4);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);

    s->loop = true;
    s->Play();
    // Twelve steps are 0.75 s, one full round of 0.5 s and 0.25 s into the next.
    Step(12);
    EXPECT_TRUE(s->isPlaying()) << "a loop plays on";
    EXPECT_FLOAT_EQ(s->time(), 0.25f) << "and its time wraps round";
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

// The long clip lasts 1 s or 16 steps, the short one 0.25 s or 4 steps. The source reads as
// playing while either sounds, but its time follows only the clip.
TEST_F(AudioTest, OneShotsPlayBesideTheClip) {
    UseClips({{"long.wav", Wav(8000, 1, 16, 8000)}, {"short.wav", Wav(8000, 1, 16, 2000)}});
    AudioSource* s = MakeSource("Fx", AudioClip::Load("long"));
    s->PlayOneShot(AudioClip::Load("short"));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f) << "a one-shot is not the source's clip";
    Step(4);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    s->PlayOneShot(AudioClip::Load("short"));
    s->Play();  // restarts the clip and ends the one-shot
    // Counted from the second Play: 12 steps are 0.75 s of the 1 s clip, and the last 4 bring it
    // to its end.
    Step(12);
    EXPECT_TRUE(s->isPlaying());
    Step(4);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, SwitchingOffOrSwappingTheClipStopsIt) {
    UseClips({{"a.wav", Wav(8000, 1, 16, 8000)}, {"b.wav", Wav(8000, 1, 16, 8000)}});
    LogCapture log;
    AudioSource* s = MakeSource("Music", AudioClip::Load("a"));
    s->Play();
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    // Play on a switched-off source starts nothing and logs a message with the object's name.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.Count("disabled audio source of Music"), 1u);
    s->gameObject()->SetActive(true);
    s->Play();
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    s->Play();
    // The assignment alone, with no Stop and no frame in between, must end the playing state.
    s->clip = AudioClip::Load("b");
    EXPECT_FALSE(s->isPlaying()) << "another clip: the old one no longer plays";
    s->clip = nullptr;
    // Play without a clip is allowed and plays nothing.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, ARoutineWaitingForASoundEndsWithIt) {
    // a wait until playing first looks in the next frame; an empty clip still reads playing then,
    // so the wait cannot hang
    UseClips({{"empty.wav", Wav(8000, 1, 16, 0)}, {"half.wav", Wav(8000, 1, 16, 4000)}});
    // The routine needs both waits to pass: it would hang in the first if the sound were already
    // over when first looked at, and in the second if it never ended.
    struct Waiter : Component {
        int done = 0;
        Routine Run(AudioSource* s) {
            s->Play();
            co_await WaitUntil([s] { return s->isPlaying(); });
            co_await WaitUntil([s] { return !s->isPlaying(); });
            ++done;
        }
    };
    for (const char* name : {"empty", "half"}) {
        AudioSource* s = MakeSource(name, AudioClip::Load(name));
        auto* w = s->gameObject()->AddComponent<Waiter>();
        w->StartCoroutine(w->Run(s));
        EXPECT_EQ(w->done, 0) << name;
        // The empty clip gets 2 steps for the two waits; the other ends with its eighth step, at 8
        // / 16 = 0.5 s.
        Step(std::string(name) == "empty" ? 2 : 8);
        EXPECT_EQ(w->done, 1) << name;
    }
}

TEST_F(AudioTest, SpatialSoundsFallOffAndPanAroundTheListener) {
    RecordBackendCalls();
    UseClips({{"hit.wav", Wav(8000, 1, 16, 8000)}});
    auto* ear = GameObject::Create("Camera");
    ear->AddComponent<AudioListener>();
    ear->transform().SetPosition({100, 0, 0});
    // The expected gain is the volume times the falloff, mixed by blend between flat and spatial
    // sound; pan runs from -1 at the left to 1 at the right.
    struct Case {
        Vector3 at;
        float blend, volume, gain, pan;
    };
    const Case cases[] = {
        {{100, 0, 0}, 0.0f, 0.5f, 0.5f, 0.0f},    // at the ear
        {{130, 0, 0}, 0.0f, 1.0f, 1.0f, 0.0f},    // not spatial: distance does nothing
        {{130, 0, 0}, 1.0f, 1.0f, 0.5f, 1.0f},    // twice the full-volume distance, to the right
        {{90, 0, 0}, 1.0f, 0.8f, 0.8f, -0.5f},    // near, to the left
        {{100, 0, 30}, 0.6f, 1.0f, 0.7f, 0.0f},   // ahead: 0.4 + 0.6 × 0.5
    };
    for (const Case& c : cases) {
        // The list is emptied for each row so that calls[0] is this row's start. The source of the
        // row before is already destroyed and adds nothing.
        calls.clear();
        AudioSource* s = MakeSource("Fx", AudioClip::Load("hit"));
        s->transform().SetPosition(c.at);
        s->spatialBlend = c.blend;
        s->volume = c.volume;
        // Place, blend and volume are set first because the gain and pan of the start call are
        // worked out from them at this moment.
        s->Play();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_NEAR(calls[0].gain, c.gain, 1e-5f) << c.at.x << "," << c.at.z;
        EXPECT_NEAR(calls[0].pan, c.pan, 1e-5f) << c.at.x << "," << c.at.z;
        s->volume = c.volume / 2;  // a fade reaches the sounding voice by the end of the frame
        Step();
        ASSERT_EQ(calls.back().what, "set");
        EXPECT_NEAR(calls.back().gain, c.gain / 2, 1e-5f);
        // Destroy waits for the end of the frame, so the stop shows up only after another step.
        GameObject::Destroy(s->gameObject());
        Step();
        EXPECT_EQ(calls.back().what, "stop");
        EXPECT_EQ(calls.back().voice, calls[0].voice);
    }
}

TEST_F(AudioTest, EndedAndSwappedSoundsLetGoOfTheirVoices) {
    // every voice a source started is stopped on the back-end once it is over, and only once
    RecordBackendCalls();
    UseClips({{"long.wav", Wav(8000, 1, 16, 8000)}, {"short.wav", Wav(8000, 1, 16, 2000)},
              {"other.wav", Wav(8000, 1, 16, 8000)}});
    auto count = [this](const char* what, std::uint64_t voice) {
        return std::count_if(calls.begin(), calls.end(),
                             [&](const auto& c) { return c.what == what && c.voice == voice; });
    };
    AudioSource* s = MakeSource("Fx", AudioClip::Load("long"));
    s->Play();
    s->PlayOneShot(AudioClip::Load("short"));
    ASSERT_EQ(calls.size(), 2u);
    // Voices are told apart by the order of the starts: the clip was played first, the one-shot
    // second.
    const std::uint64_t music = calls[0].voice, shot = calls[1].voice;
    EXPECT_EQ(calls[1].clip, "AudioClips/short");
    // Six steps are 0.375 s: beyond the one-shot's 0.25 s but well within the clip's 1 s.
    Step(6);  // past the one-shot's quarter second
    EXPECT_EQ(count("stop", shot), 1) << "an ended one-shot";
    EXPECT_EQ(count("stop", music), 0) << "the clip still plays";
    s->clip = AudioClip::Load("other");
    // The swap is noticed by the end of this frame, 7 steps or 0.4375 s in. The old clip had more
    // than half a second left, so its stop can only come from the swap.
    Step();
    EXPECT_EQ(count("stop", music), 1) << "a swapped clip";
    const std::size_t afterStop = calls.size();
    Step(3);
    EXPECT_EQ(count("stop", music), 1);
    EXPECT_EQ(count("stop", shot), 1);
    EXPECT_EQ(calls.size(), afterStop) << "nothing more is sent for voices that are over";
}

TEST(SdlAudioBackendTest, PlaysAndStopsOnTheDummyDevice) {
    // The driver hint has to be set before Open, which is when the audio device is opened.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    std::string error;
    auto backend = SdlAudioBackend::Open(&error);
    ASSERT_TRUE(backend) << error;
    TempDir dir;
    dir.Write("tone.wav", Wav(22050, 1, 16, 22050));
    auto clip = AudioClip::ReadFile(dir.File("tone.wav"));
    // A looping sound cannot run out by itself, so only the Stop below can silence it. Start gives
    // 0 when it fails, so a real voice is never 0.
    std::uint64_t first = backend->Start(*clip, true, 0.5f, -1.0f);
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(backend->IsSounding(first));
    backend->Stop(first);
    EXPECT_FALSE(backend->IsSounding(first));
    std::uint64_t second = backend->Start(*clip, false, 1.0f, 0.0f);
    ASSERT_NE(second, 0u);
    backend->Stop(first);  // a stale voice no longer reaches the channel it had
    EXPECT_TRUE(backend->IsSounding(second));

    dir.Write("junk.wav", "RIFF and then no sound at all");
    hellas::test::LogCapture log;
    // Copying a good clip gets past the header check that would refuse this file, so the failure
    // happens in the back-end's decoding. The new id keeps the copy apart from the clip that did
    // decode.
    auto junk = std::make_shared<AudioClip>(*clip);
    junk->file = dir.File("junk.wav");
    junk->id = clip->id + 1000000;
    EXPECT_EQ(backend->Start(*junk, false, 1.0f, 0.0f), 0u) << "what cannot be decoded stays silent";
    EXPECT_EQ(backend->Start(*junk, false, 1.0f, 0.0f), 0u);
    EXPECT_EQ(log.Count("cannot be decoded"), 1u);
}

}  // namespace
