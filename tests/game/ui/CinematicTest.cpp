/*
 * Plays the intro screen through simulated frames and checks its whole course: prepare, play, fade
 * to black, fade back in, switch off. SetUp and TearDown reset the statics that outlive a scene,
 * UseClip builds a resources folder with a small clip of known length, and Show instantiates the
 * canvas and hands back its Cinematic. UseClip has to run before Show, because the template and
 * the clip are looked up in the resources folder in force at that moment. The later tests load the
 * real menu scene and check that its music waits for the intro. Waiting times follow from a
 * fade-out of 2 s and a fade-in of 1 s, so a little over 3 s after a skip the screen is gone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventSystem.h"
#include "game/data/DataUtility.h"
#include "game/frame/GameAudioManager.h"
#include "game/frame/Log.h"
#include "game/ui/Cinematic.h"
#include "game/ui/MenuUIController.h"
#include "harness/EngineFixture.h"
#include "harness/InputScript.h"

namespace {

using hellas::test::TempDir;

// The intro screen as the game ships it ("Canvas-Cinematic"), over the shipped clip or over a
// clip of the test's own in a resources folder of its own.
class CinematicTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // At 16 steps a second, one picture of 0.25 s lasts exactly 4 steps and sums of steps
        // carry no rounding error.
        fixedDt = 1.0f / 16.0f;  // whole frames of the clips below
        DataUtility::Unload();
        // This flag is static, and an intro that finds it true switches itself off, so one left
        // over from an earlier test would end the next intro before it begins.
        Cinematic::isShowedFirstTime = false;
        Log::isShowLog = false;
    }
    // Puts back process-wide state that a test or the menu may have changed. The base class goes
    // last, so the engine is still up while the game's statics are reset.
    void TearDown() override {
        Cinematic::isShowedFirstTime = false;
        engine::VideoPlayer::SetDecodeHeadless(false);
        MenuUIController::OpenOlympusOnAwake = false;
        DataUtility::Unload();
        Log::isShowLog = true;
        EngineFixture::TearDown();
    }

    // A resources folder holding the shipped intro screen and a clip "Video/Intro" of `frames`
    // 4x2 pictures at 4 a second (0.25 s each); `broken` (1-based) is a frame whose bytes after
    // the header are not a picture, `missing` one left out.
    void UseClip(const TempDir& dir, int frames, int broken = 0, int missing = 0) {
        // The prefab is read from the game's own folder now, because UseResources at the end
        // points the lookups at the temporary one.
        std::ifstream in(GameResources() + "/Canvas-Cinematic.prefab");
        std::stringstream prefab;
        prefab << in.rdbuf();
        // A file that could not be opened leaves the stream empty, so this catches it. An ASSERT
        // here ends only UseClip, not the test that called it.
        ASSERT_FALSE(prefab.str().empty());
        dir.Write("Canvas-Cinematic.prefab", prefab.str());
        std::filesystem::create_directories(dir.File("Video/Intro"));
        auto picture = engine::Texture::Create(4, 2);
        picture->Fill(engine::Color(0.8f, 0.4f, 0.2f, 1.0f));
        ASSERT_TRUE(picture->WritePng(dir.File("Video/IntroScreen.png")));
        for (int i = 1; i <= frames; ++i) {
            char name[32];
            // Frame files count from 1 with four digits, so frame 12 is "Video/Intro/0012.png".
            std::snprintf(name, sizeof name, "Video/Intro/%04d.png", i);
            // Only the file is left out; the description below still counts the frame, which makes
            // the gap an error rather than a shorter clip.
            if (i == missing) continue;
            ASSERT_TRUE(picture->WritePng(dir.File(name)));
            if (i == broken) {
                std::ifstream png(dir.File(name), std::ios::binary);
                // A PNG begins with an 8-byte signature and a 25-byte IHDR chunk (length 4, type
                // 4, data 13, checksum 4), 33 bytes in all. Keeping them leaves the size readable
                // while the pixels are not.
                std::string header(33, '\0');
                png.read(header.data(), 33);  // signature and size, as a prepare reads them
                dir.Write(name, header + "not the rest of a picture");
            }
        }
        // The length follows from these two numbers: 40 frames at 4 a second make 10 s, 6 frames
        // make 1.5 s.
        dir.Write("Video/Intro.video", "{\"frames\": \"Video/Intro\", \"frameRate\": 4, \"frameCount\": " +
                                           std::to_string(frames) + "}");
        UseResources(dir.path());
    }

    // Returns null when the template or the copy is missing. It uses EXPECT because ASSERT cannot
    // be used in a function that returns a value, so callers assert on the result themselves.
    Cinematic* Show() {
        engine::GameObject* canvas = engine::Resources::LoadTemplate(MenuUIController::IntroCanvasPath);
        EXPECT_NE(canvas, nullptr);
        if (!canvas) return nullptr;
        engine::GameObject* copy = engine::GameObject::Instantiate(canvas);
        return copy ? copy->GetComponent<Cinematic>() : nullptr;
    }

    // 0 leaves the picture clear and 1 covers it in black.
    static float OverlayAlpha(const Cinematic& c) { return c.buttonOverlay->GetComponent<engine::Graphic>()->color.a; }
    static bool LoadingShown(const Cinematic& c) { return c.loading->activeSelf(); }
    static bool PictureShown(const Cinematic& c) { return c.imageScreen->gameObject()->activeSelf(); }
    // False leaves switched-off objects out of the search, so a finished intro that is still in
    // the scene does not count.
    bool AnActiveIntro() const { return FindObject<Cinematic>(false) != nullptr; }
};

TEST_F(CinematicTest, TheShippedIntroPlaysFadesToBlackAndBackThenSwitchesOff) {
    Cinematic* intro = Show();
    ASSERT_NE(intro, nullptr);
    engine::VideoPlayer* player = intro->videoPlayer.Get();
    ASSERT_TRUE(player && player->clip);
    EXPECT_EQ(Cinematic::Current(), intro);
    // The intro holds the music back through this flag in the player's record, while its own sound
    // starts at full volume.
    EXPECT_TRUE(DataUtility::RoammingData().isMuteMusic);
    EXPECT_FLOAT_EQ(player->GetDirectAudioVolume(0), 1.0f);
    EXPECT_FLOAT_EQ(OverlayAlpha(*intro), 0.0f);
    EXPECT_TRUE(LoadingShown(*intro));
    EXPECT_FLOAT_EQ(intro->lifeTime, 2.0f);
    ASSERT_EQ(intro->curveOverlayAlpha.keys.size(), 2u) << "the template's own curve";

    // One frame is enough to prepare the clip; its length is read only after that.
    Step();
    ASSERT_TRUE(player->isPrepared());
    const double length = player->length();
    ASSERT_GT(length, 4.0) << "an intro a player can sit through";
    // the loading dots stay up to half the clip
    StepSeconds(length / 2 - 0.5);
    EXPECT_TRUE(LoadingShown(*intro));
    // The two waits straddle the middle: the first stops just under half a second before it, the
    // second about a quarter of a second after it.
    StepSeconds(0.75);
    EXPECT_FALSE(LoadingShown(*intro));

    // the fade-out starts 2 s before the end, with the sound going as the black comes
    while (player->time() < length - 2.0 - 0.25) Step();
    EXPECT_FALSE(intro->isFadingOut);
    StepSeconds(0.5);
    ASSERT_TRUE(intro->isFadingOut);
    // The fade is now a little over 1.1 s into its 2 s. The range for the alpha is wide because
    // the curve, not a straight line, sets the value.
    StepSeconds(0.9);
    const float a = OverlayAlpha(*intro);
    EXPECT_GT(a, 0.2f);
    EXPECT_LT(a, 0.9f);
    // Sound and picture go together: at an alpha of 0.6 the volume would be 0.4.
    EXPECT_FLOAT_EQ(player->GetDirectAudioVolume(0), 1.0f - a);
    EXPECT_TRUE(PictureShown(*intro));

    // black, then back with the picture gone
    while (intro->isFadingOut) Step();
    EXPECT_TRUE(intro->isFadingIn);
    // The same lifeTime field serves both fades: 2 s on the way out, 1 s on the way back.
    EXPECT_FLOAT_EQ(intro->lifeTime, 1.0f);
    EXPECT_FALSE(PictureShown(*intro));
    EXPECT_GT(OverlayAlpha(*intro), 0.95f);
    StepSeconds(0.5);
    EXPECT_LT(OverlayAlpha(*intro), 0.95f);
    EXPECT_TRUE(intro->gameObject()->activeSelf());
    // Brings the fade-in to 1.1 s, past its 1 s, so the screen has switched itself off.
    StepSeconds(0.6);
    EXPECT_FALSE(intro->gameObject()->activeSelf());
    EXPECT_TRUE(Cinematic::isShowedFirstTime);
    EXPECT_FALSE(AnActiveIntro());
    EXPECT_EQ(Cinematic::Current(), intro) << "the screen is kept, switched off";
    EXPECT_TRUE(PictureShown(*intro)) << "switching off puts the picture back";
}

TEST_F(CinematicTest, TapsSkipOnlyWhileNoFadeRuns) {
    TempDir dir;
    // Left alone, this clip would begin to fade at 8 s. The test is over in under 4 s, so the
    // fades seen here come from the first press.
    UseClip(dir, 40);  // 10 s
    Cinematic* intro = Show();
    ASSERT_NE(intro, nullptr);
    // a tap before the clip is even prepared fades at once and takes the loading dots away
    intro->buttonOverlay->Press();
    EXPECT_TRUE(intro->isFadingOut);
    Step();
    EXPECT_FALSE(LoadingShown(*intro));
    StepSeconds(1.0);
    const float elapsed = intro->lifeTimeElapsed;
    // About 1.06 s of the 2 s have gone. Being well into the fade matters, since a second press
    // that restarted it would visibly set the elapsed time back.
    EXPECT_GT(intro->NormalizedTime(), 0.4f);
    intro->buttonOverlay->Press();
    EXPECT_TRUE(intro->isFadingOut);
    EXPECT_FLOAT_EQ(intro->lifeTimeElapsed, elapsed) << "a tap during a fade is ignored";
    // Takes the fade-out to about 2.3 s, past its end, so the next press lands early in the
    // fade-in.
    StepSeconds(1.25);
    ASSERT_TRUE(intro->isFadingIn);
    intro->buttonOverlay->Press();
    EXPECT_TRUE(intro->isFadingIn);
    EXPECT_FALSE(intro->isFadingOut);
    StepSeconds(1.1);
    EXPECT_FALSE(AnActiveIntro());
}

// Sends the tap through the input system instead of calling Press, so it also proves that the
// middle of the window hits the overlay and nothing covers it.
TEST_F(CinematicTest, ATapOnTheWindowSkips) {
    Cinematic* intro = Show();
    ASSERT_NE(intro, nullptr);
    StepSeconds(1.0);
    ASSERT_FALSE(intro->isFadingOut);
    hellas::test::InputScript input(world(), fixedDt);
    const engine::Vector2 middle(engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f);
    input.Tap(middle);
    EXPECT_TRUE(intro->isFadingOut);
}

// With 1.5 s of clip and a 2 s fade, the starting point lies before the clip's beginning and is
// already reached at time 0. The fade still waits for the prepare, because the length is unknown
// until then.
TEST_F(CinematicTest, AClipShorterThanTheFadeFadesOnceItIsPrepared) {
    TempDir dir;
    UseClip(dir, 6);  // 1.5 s
    Cinematic* intro = Show();
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->isFadingOut) << "not before it is prepared";
    Step();
    ASSERT_TRUE(intro->videoPlayer->isPrepared());
    Step();
    EXPECT_TRUE(intro->isFadingOut);
    // Covers 2 s of fade-out and 1 s of fade-in with a little to spare.
    StepSeconds(3.1);
    EXPECT_FALSE(AnActiveIntro());
}

TEST_F(CinematicTest, ASecondIntroInTheRunSwitchesItselfOff) {
    // Has to be set before Show, since the intro decides during instantiation whether it stays on.
    Cinematic::isShowedFirstTime = true;
    Cinematic* intro = Show();
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->gameObject()->activeSelf());
    // The intro that steps aside must not mute the music either, or nothing would be left to turn
    // it on again.
    EXPECT_FALSE(DataUtility::RoammingData().isMuteMusic);
    EXPECT_FALSE(AnActiveIntro());
}

// A clip that cannot be prepared or shown never holds the menu behind a screen that waits for ever.
TEST_F(CinematicTest, AClipThatCannotBePlayedFadesOutAtOnce) {
    struct Case {
        const char* what;
        int broken, missing;
        double failsAfter;  // seconds of playing before the bad frame is due
    };
    // A missing file already fails the prepare, so there is no wait. A bad frame 12 is due after
    // 11 good ones, and 11 times 0.25 s is 2.75 s.
    const Case cases[] = {
        {"a frame file is missing", 0, 12, 0.0},
        {"a frame cannot be read", 12, 0, 2.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before this one ended with the flag set, which would switch this intro off at
        // once.
        Cinematic::isShowedFirstTime = false;
        TempDir dir;
        UseClip(dir, 40, c.broken, c.missing);  // 10 s
        // The bad bytes sit behind a good header, so only decoding the pixels meets them. The
        // missing file needs no decoding.
        engine::VideoPlayer::SetDecodeHeadless(c.broken != 0);
        Cinematic* intro = Show();
        ASSERT_NE(intro, nullptr);
        // One step to prepare and one to start, before the time up to the bad frame is counted.
        Step(2);
        StepSeconds(c.failsAfter);
        Step();
        EXPECT_TRUE(intro->videoPlayer->failed());
        EXPECT_TRUE(intro->isFadingOut || intro->isFadingIn);
        EXPECT_FALSE(LoadingShown(*intro));
        StepSeconds(3.1);
        EXPECT_FALSE(intro->gameObject()->activeSelf());
        EXPECT_TRUE(Cinematic::isShowedFirstTime);
        // Both cases share one world, so the finished intro is removed, and a frame run, before
        // the next is made.
        engine::GameObject::Destroy(intro->gameObject());
        Step();
    }
}

// The menu: a new player's music waits for the intro; anyone else's starts in the first frame.
class MenuIntroTest : public CinematicTest {
protected:
    // Gives the name of the clip on the music source, or an empty string when the manager, its
    // source or the clip is absent, so "no music yet" can be compared like any other name.
    std::string Music() const {
        GameAudioManager* audio = GameAudioManager::Current();
        return audio && audio->musicAudioSource && audio->musicAudioSource->clip ? audio->musicAudioSource->clip->name : "";
    }
};

TEST_F(MenuIntroTest, ANewPlayersMenuMusicStartsOnlyOnceTheIntroIsGone) {
    ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
    Step();
    Cinematic* intro = FindObject<Cinematic>();
    ASSERT_NE(intro, nullptr);
    StepSeconds(2.0);
    EXPECT_EQ(Music(), "");
    hellas::test::InputScript input(world(), fixedDt);
    input.Tap({engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f});
    ASSERT_TRUE(intro->isFadingOut);
    // 2 s of fade-out and 0.6 s of fade-in: the menu shows through again, but the screen is still
    // active and the music still waits. Half a second more passes the 3 s mark.
    StepSeconds(2.6);
    EXPECT_TRUE(intro->gameObject()->activeSelf());
    EXPECT_EQ(Music(), "");
    StepSeconds(0.5);
    EXPECT_FALSE(AnActiveIntro());
    EXPECT_EQ(Music(), MenuUIController::MenuMusic);
}

TEST_F(MenuIntroTest, APlayerWhoHasPlayedHearsTheMusicAtOnce) {
    // Play time above zero marks a returning player. It is set before the scene loads, because the
    // menu decides on the intro while starting up.
    DataUtility::RoammingData().totalTimePlayed = 12.0;
    ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
    Step();
    // True includes switched-off objects, so this shows that no intro was created at all, not
    // merely that it was hidden.
    EXPECT_EQ(FindObject<Cinematic>(true), nullptr);
    EXPECT_EQ(Music(), MenuUIController::MenuMusic);
}

}  // namespace
