/*
 * Checks the sound player: how many effects may run at once, reuse of quiet sources, spatial
 * blend, volume settings, music fades and the coin sounds that follow the player's money. SetUp
 * writes silent WAV files of known length into a temporary resource root, so a test can step time
 * and know which clips still run. PlayingFxCount counts by clip name, SourceCount gives the size
 * of the pool, and EffectSources shows the sources themselves. The pool grows only when no quiet
 * source is free, so the expected counts depend on how far time was stepped before.
 */
#include <set>

#include "engine/audio/AudioListener.h"
#include "engine/core/Transform.h"
#include "game/frame/ButtonSoundFx.h"
#include "game/frame/GameAudioManager.h"
#include "game/player/PlayerDataFixture.h"

namespace {

// A silent mono WAV of `seconds`.
std::string Wav(float seconds) {
    // Gives the low bytes of v, lowest first, as WAV numbers are little-endian: le(8000, 4) yields
    // 40 1F 00 00 in hex.
    auto le = [](std::uint64_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return s;
    };
    // Half a second gives 4000 frames and, at two bytes each, 8000 bytes of data.
    const std::uint32_t frames = static_cast<std::uint32_t>(8000 * seconds);
    // After the chunk size of 16 come PCM, one channel, 8000 frames a second, 16000 bytes a
    // second, 2 bytes a frame and 16 bits a sample. The byte rate and frame size follow from the
    // other values, so they have to change together.
    const std::string fmt = "fmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(16000, 4) + le(2, 2) + le(16, 2);
    const std::string data = "data" + le(frames * 2, 4) + std::string(frames * 2, '\0');
    const std::string body = "WAVE" + fmt + data;
    // The RIFF size counts everything after itself: for half a second 4 + 24 + 8 + 8000 = 8036.
    return "RIFF" + le(body.size(), 4) + body;
}

class GameAudioTest : public hellas::test::PlayerDataFixture {
protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        res.Write("AudioClips/Long.wav", Wav(3.0f));
        res.Write("AudioClips/Short.wav", Wav(0.5f));
        res.Write("AudioClips/Other.wav", Wav(0.5f));
        res.Write("AudioClips/Music.wav", Wav(4.0f));
        res.Write("AudioClips/Music2.wav", Wav(4.0f));
        // One name more than the thirty sources allowed, so the source limit can be reached
        // without meeting the limit per name.
        for (int i = 0; i < 31; ++i) res.Write("AudioClips/Tone" + std::to_string(i) + ".wav", Wav(3.0f));
        UseResources(res.path());
        MakeScene();
        Log::isShowLog = false;  // this root has no unit templates or tables for the new player
        DataUtility::RoammingData();
        Log::isShowLog = true;
        engine::GameObject* player = engine::GameObject::Create("GameAudioManager");
        player->AddComponent<engine::AudioListener>();
        engine::GameObject* music = engine::GameObject::Create("Music", player);
        auto* musicSource = music->AddComponent<engine::AudioSource>();
        audio = player->AddComponent<GameAudioManager>();
        audio->musicAudioSource = musicSource;
        // Drops whatever was queued while the player was set up, so PendingCount in a test counts
        // that test's own saves.
        queue->ClearStack();
    }
    void TearDown() override {
        // The pointer is still null if SetUp stopped early. The object goes before the base
        // TearDown, while the fixture's world still stands.
        if (audio) engine::GameObject::DestroyImmediate(audio->gameObject());
        PlayerDataFixture::TearDown();
    }
    // Inactive objects are included because a finished source is switched off but stays in the
    // pool. The music source is a child too and is left out. Tests index the result and compare
    // its order, so it has to follow the order in which sources were created.
    std::vector<engine::AudioSource*> EffectSources() const {
        std::vector<engine::AudioSource*> out;
        for (engine::AudioSource* s : audio->gameObject()->GetComponentsInChildren<engine::AudioSource>(true))
            if (s != audio->musicAudioSource.Get()) out.push_back(s);
        return out;
    }
    hellas::test::TempDir res;
    GameAudioManager* audio = nullptr;
};

TEST_F(GameAudioTest, OneClipNameStartsOncePerTenthOfASecond) {
    // All ten calls fall in one game instant, so the nine after the first are dropped and take no
    // source.
    for (int i = 0; i < 10; ++i) audio->PlaySoundFx("Long");
    EXPECT_EQ(audio->PlayingFxCount("Long"), 1);
    EXPECT_EQ(audio->SourceCount(), 1u);
}

TEST_F(GameAudioTest, AtMostFiveOfOneNameSoundAtOnce) {
    // Starts are tried at 0, 0.2 and so on to 1.8 s. The first five succeed, by 0.8 s; the rest
    // are dropped, since no 3 s clip has ended yet. The loop leaves the time at 2.0 s.
    for (int i = 0; i < 10; ++i) {
        audio->PlaySoundFx("Long");
        StepSeconds(0.2);
    }
    EXPECT_EQ(audio->PlayingFxCount("Long"), 5);
    EXPECT_EQ(audio->SourceCount(), 5u);
    StepSeconds(1.1);  // the first, started 3.1 s ago, has ended
    EXPECT_EQ(audio->PlayingFxCount("Long"), 4);
    audio->PlaySoundFx("Long");
    EXPECT_EQ(audio->PlayingFxCount("Long"), 5);
    EXPECT_EQ(audio->SourceCount(), 5u) << "the quiet source is used again";
}

TEST_F(GameAudioTest, DuringAPauseANameStartsAtMostOnce) {
    audio->PlaySoundFx("Short");
    StepSeconds(0.05);
    // This stops game time but not the audio, which is how the half-second clip can end during the
    // step below.
    engine::Time::SetTimeScale(0.0f);
    audio->PlaySoundFx("Short");
    EXPECT_EQ(audio->PlayingFxCount("Short"), 1) << "less than 0.1 s of game time before the pause";
    audio->PlaySoundFx("Other");
    StepSeconds(1.0);
    audio->PlaySoundFx("Other");
    EXPECT_EQ(audio->PlayingFxCount("Other"), 0) << "the first has ended; the second falls in the same game instant";
}

TEST_F(GameAudioTest, ThirtySourcesAtMostAndADroppedStartCountsForNothing) {
    for (int i = 0; i < 30; ++i) audio->PlaySoundFx("Tone" + std::to_string(i));
    EXPECT_EQ(audio->SourceCount(), 30u);
    audio->PlaySoundFx("Tone30");
    EXPECT_EQ(audio->PlayingFxCount("Tone30"), 0);
    EXPECT_EQ(audio->SourceCount(), 30u);
    // Outlasts the 3 s tones, so all thirty sources are quiet and can be used again.
    StepSeconds(3.2);
    for (int i = 0; i < 5; ++i) {
        audio->PlaySoundFx("Tone30");
        // More than the tenth of a second needed between starts, and short enough that all five
        // overlap. That all five sound shows that the dropped start above took none of the name's
        // five places.
        StepSeconds(0.15);
    }
    EXPECT_EQ(audio->PlayingFxCount("Tone30"), 5);
    EXPECT_EQ(audio->SourceCount(), 30u);
}

TEST_F(GameAudioTest, NoSoundAtZeroVolumeAndSpatialOnlyAwayFromThePlayer) {
    DataUtility::RoammingData().Setting().soundValue = 0.0f;
    audio->PlaySoundFx("Short");
    EXPECT_EQ(audio->PlayingFxCount("Short"), 0);
    // A request at zero volume does not even create a source.
    EXPECT_EQ(audio->SourceCount(), 0u);
    DataUtility::RoammingData().Setting().soundValue = 0.8f;
    audio->PlaySoundFx("Short");
    audio->PlaySoundFx("Other", engine::Vector3(5, 0, 0));
    // A list of one makes the random choice certain; the empty list on the next line must play
    // nothing, so three blends are expected and not four.
    audio->PlayRandomSFX({"Long"});
    audio->PlayRandomSFX({});
    std::vector<float> blends;
    for (engine::AudioSource* s : EffectSources()) blends.push_back(s->spatialBlend);
    EXPECT_EQ(blends, (std::vector<float>{0.0f, 0.6f, 0.0f}));
    EXPECT_FLOAT_EQ(EffectSources()[0]->volume, 0.8f);
    // There is no such clip, and the failed request must not add a source.
    audio->PlaySoundFx("Nowhere");
    EXPECT_EQ(audio->SourceCount(), 3u);
}

TEST_F(GameAudioTest, ASaveRingsTheCoinsUpOrDownWithTheMoney) {
    // Clips are looked up when first asked for, so files written after SetUp are still found.
    res.Write("AudioClips/Coins 02.wav", Wav(1.0f));
    res.Write("AudioClips/Coin and Purse 05.wav", Wav(1.0f));
    PlayerRoammingData& record = DataUtility::RoammingData();
    ASSERT_TRUE(DataUtility::SaveRoammingData(false));
    EXPECT_EQ(audio->SourceCount(), 0u) << "unchanged money rings nothing";
    // This counts as a gain only while the new player's opening money is below 150.
    record.SetMoney(150);
    ASSERT_TRUE(DataUtility::SaveRoammingData(false));
    EXPECT_EQ(audio->PlayingFxCount("Coins 02"), 1);
    EXPECT_EQ(audio->PlayingFxCount("Coin and Purse 05"), 0);
    record.SetMoney(120);
    ASSERT_TRUE(DataUtility::SaveRoammingData(false));
    EXPECT_EQ(audio->PlayingFxCount("Coin and Purse 05"), 1);
    // No time has been stepped, so the gain's one-second clip still runs and its count stays at
    // one.
    EXPECT_EQ(audio->PlayingFxCount("Coins 02"), 1) << "a loss does not ring the gain";
}

TEST_F(GameAudioTest, TheCoinsRingWithTheChangeItselfNotWithItsSave) {
    res.Write("AudioClips/Coins 02.wav", Wav(1.0f));
    res.Write("AudioClips/Coin and Purse 05.wav", Wav(1.0f));
    PlayerRoammingData& record = DataUtility::RoammingData();
    DataUtility::AddData(BaseItem(0, 40, ItemType::Coin), "home", false);
    EXPECT_EQ(audio->PlayingFxCount("Coins 02"), 1) << "no save was asked";
    record.SetExp(record.Exp() + 5);
    EXPECT_EQ(audio->SourceCount(), 1u) << "experience is no money";
    // With the record dropped and no file on disk, the next RoammingData() builds a new player.
    // Its opening money must not be compared with the money of the record that was unloaded.
    DataUtility::Unload();
    ASSERT_FALSE(engine::FileSystem::Exists(DataUtility::RoammingDataPath())) << "nothing was saved";
    Log::isShowLog = false;  // no unit templates here either
    DataUtility::RoammingData();
    Log::isShowLog = true;
    EXPECT_EQ(audio->PlayingFxCount("Coins 02"), 1) << "a new player's opening money is no gain";
    EXPECT_EQ(audio->PlayingFxCount("Coin and Purse 05"), 0);
}

TEST_F(GameAudioTest, AButtonWithoutClipsClicksOneOfTheTwoDefaultsNonSpatially) {
    res.Write("AudioClips/UI Tight 03.wav", Wav(0.5f));
    res.Write("AudioClips/UI Tight 04.wav", Wav(0.5f));
    engine::GameObject* buttonObject = engine::GameObject::Create("Button");
    // Away from the origin, so a click played at the button would show a blend other than 0.
    buttonObject->transform().SetPosition(engine::Vector3(7, 0, 0));
    auto* button = buttonObject->AddComponent<ButtonSoundFx>();
    engine::PointerEventData click;
    std::set<std::string> heard;
    // The clip is chosen at random. With even odds, twelve clicks would all pick the same one
    // about once in 2048 runs.
    for (int i = 0; i < 12; ++i) {
        const int three = audio->PlayingFxCount("UI Tight 03");
        const int four = audio->PlayingFxCount("UI Tight 04");
        button->OnPointerClick(click);
        const int moreThree = audio->PlayingFxCount("UI Tight 03") - three;
        const int moreFour = audio->PlayingFxCount("UI Tight 04") - four;
        EXPECT_EQ(moreThree + moreFour, 1) << "each click sounds once";
        if (moreThree) heard.insert("UI Tight 03");
        if (moreFour) heard.insert("UI Tight 04");
        // Longer than the half-second clips, so the next click meets neither a running sound nor
        // the tenth-of-a-second limit.
        StepSeconds(0.6);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"UI Tight 03", "UI Tight 04"}));
    std::set<float> blends;
    for (engine::AudioSource* s : EffectSources()) blends.insert(s->spatialBlend);
    EXPECT_EQ(blends, (std::set<float>{0.0f})) << "the default click sounds where the player is";

    // A button with clips of its own plays them where it stands.
    button->soundFx = {audio->GetOrLoadClip("Other")};
    button->OnPointerClick(click);
    EXPECT_EQ(audio->PlayingFxCount("Other"), 1);
    bool spatial = false;
    // Sources are reused, so the right one is found by the clip it holds and not by its position.
    for (engine::AudioSource* s : EffectSources())
        if (s->clip && s->clip->name == "Other") spatial = s->spatialBlend == 0.6f;
    EXPECT_TRUE(spatial);
}

TEST_F(GameAudioTest, VolumesAreSettingsSavedOnlyWhenTheyChange) {
    // Both volumes already stand at 1, so these two calls change nothing and queue no save.
    audio->SetBgMusicVolume(1.0f);
    audio->SetSoundFxVolume(1.0f);
    EXPECT_EQ(queue->PendingCount(), 0u);
    // This clip is still running when the volume changes, so the new value has to reach a source
    // already in use.
    audio->PlaySoundFx("Long");
    audio->SetSoundFxVolume(0.3f);
    EXPECT_EQ(queue->PendingCount(), 1u);
    EXPECT_FLOAT_EQ(DataUtility::RoammingData().Setting().SoundValue(), 0.3f);
    EXPECT_FLOAT_EQ(EffectSources()[0]->volume, 0.3f);
}

TEST_F(GameAudioTest, EachNewMusicFadesInToTheMusicVolume) {
    // Below full volume, so a fade that ran up to 1 would be noticed.
    DataUtility::RoammingData().Setting().musicValue = 0.4f;
    engine::AudioSource* music = audio->musicAudioSource.Get();
    audio->PlayBgMusic("Music");
    // Half a second in, the fade must still be under way; at 1.2 s it must have arrived.
    StepSeconds(0.5);
    EXPECT_GT(music->volume, 0.0f);
    EXPECT_LT(music->volume, 0.4f);
    StepSeconds(0.7);
    EXPECT_NEAR(music->volume, 0.4f, 1e-4);
    audio->PlayBgMusic("Music2");
    StepSeconds(1.5);
    EXPECT_EQ(music->clip->name, "Music2");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->volume, 0.4f, 1e-4) << "the old music's fade-out does not silence the new one";
    // Asking for the music that already plays must leave it audible and its object active.
    audio->PlayBgMusic("Music2");
    StepSeconds(1.2);
    EXPECT_NEAR(music->volume, 0.4f, 1e-4);
    EXPECT_TRUE(music->gameObject()->activeSelf());
}

// Starts a sound in the frame in which a watched source goes quiet, before routines resume.
class Relay : public engine::Component {
public:
    GameAudioManager* audio = nullptr;
    engine::AudioSource* watched = nullptr;
    std::string next;

protected:
    void Update() override {
        // The null check covers frames before the test has filled the fields. Clearing next after
        // the call makes the relay fire just once.
        if (!watched || next.empty() || watched->isPlaying()) return;
        audio->PlaySoundFx(next);
        next.clear();
    }
};

// When Short ends, the relay gives its source to Long in Update, before routines resume. Whatever
// then tidies up after Short must notice that the source has a new clip and neither stop it nor
// switch it off.
TEST_F(GameAudioTest, AFinishedSoundLeavesItsReusedSourceAlone) {
    audio->PlaySoundFx("Short");
    ASSERT_EQ(EffectSources().size(), 1u);
    auto* relay = engine::GameObject::Create("Relay")->AddComponent<Relay>();
    relay->audio = audio;
    relay->watched = EffectSources()[0];
    relay->next = "Long";
    // Passes the 0.5 s end of Short but leaves Long running.
    StepSeconds(0.7);
    ASSERT_TRUE(relay->next.empty());
    ASSERT_EQ(audio->SourceCount(), 1u) << "the quiet source was handed out again";
    EXPECT_EQ(audio->PlayingFxCount("Short"), 0);
    engine::AudioSource* source = EffectSources()[0];
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name, "Long");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->gameObject()->activeSelf());
    // Passes the end of Long as well. The object is switched off this time, so the source was left
    // alone earlier because it was in use, not because tidying up had stopped working.
    StepSeconds(3.2);
    EXPECT_EQ(audio->PlayingFxCount("Long"), 0);
    EXPECT_FALSE(source->gameObject()->activeSelf());
}

TEST_F(GameAudioTest, ASecondPlayerRemovesItself) {
    auto* second = engine::GameObject::Create("Second")->AddComponent<GameAudioManager>();
    EXPECT_EQ(GameAudioManager::Current(), audio);
    // Removal is only pending at this point, so the second object can still be read here.
    EXPECT_TRUE(second->gameObject()->IsDestroyPending());
}

}  // namespace
