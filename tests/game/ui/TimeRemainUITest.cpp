// The countdown label: its own counter, one tick a second of game time, the warning colour and
// its pulse, and the hold while the battle's units are paused.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/panels/TimeRemainUI.h"
#include "game/units/UnitManager.h"
#include "harness/BattleFixture.h"

namespace hellas::test {
namespace {

// The battle fixture brings a unit manager whose pause the label may follow.
class TimeRemainUITest : public BattleFixture {
protected:
    // The widget is built by hand: the text sits on a child object and is wired to TimeLb here,
    // before a test sets a time. It starts white so that a turn to red or a dip in alpha can be
    // told from the starting state.
    void SetUp() override {
        BattleFixture::SetUp();
        auto* go = engine::GameObject::Create("TimeRemain");
        countdown = go->AddComponent<TimeRemainUI>();
        label = engine::GameObject::Create("Text - Time", go)->AddComponent<engine::Text>();
        label->color = engine::Color::white;
        countdown->TimeLb.Reset(label);
    }
    void TearDown() override {
        // The time scale is global, so it goes back to 1 here even if a test ends early; otherwise
        // the next test's seconds would run at the wrong speed.
        engine::Time::SetTimeScale(1.0f);
        BattleFixture::TearDown();
    }
    // Whole seconds of game time, stepped frame by frame.
    void Seconds(double s) { StepSeconds(s); }
    // Alpha is left out because the pulse moves it while the label is red.
    bool IsRed() const { return label->color.r == 1.0f && label->color.g == 0.0f && label->color.b == 0.0f; }

    TimeRemainUI* countdown = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(TimeRemainUITest, TheTimeIsWrittenAsHoursMinutesAndSeconds) {
    // 3725 s is 1 x 3600 + 2 x 60 + 5. 360000 s is 100 hours: hours neither wrap at 24 nor stop at
    // two digits. No frame is stepped before the check, so SetTimeRemain itself must write the
    // text.
    const struct {
        std::int64_t seconds;
        std::string text;
    } cases[] = {{5, "00:00:05"}, {90, "00:01:30"}, {3725, "01:02:05"}, {360000, "100:00:00"}, {0, "00:00:00"}};
    for (const auto& c : cases) {
        countdown->SetTimeRemain(c.seconds, TimeRemainFormatType::HHMMSS);
        EXPECT_EQ(label->text, c.text) << c.seconds << " s, at once";
    }
}

TEST_F(TimeRemainUITest, ItTicksOnceASecondAndStopsAfterZeroOrWithItsEndText) {
    countdown->SetTimeRemain(5, TimeRemainFormatType::HHMMSS);
    // Each wait adds to the last, giving checks at 0.5, 1.5, 5.5 and 6.5 s, half a second away
    // from the ticks. Zero is reached at 5 s and still counts as ticking; the tick after it ends
    // the count.
    const struct {
        double after;
        std::string text;
        bool ticking;
    } steps[] = {{0.5, "00:00:05", true}, {1.0, "00:00:04", true}, {4.0, "00:00:00", true}, {1.0, "00:00:00", false}};
    double elapsed = 0.0;
    for (const auto& s : steps) {
        Seconds(s.after);
        elapsed += s.after;
        EXPECT_EQ(label->text, s.text) << "after " << elapsed << " s";
        EXPECT_EQ(countdown->IsTicking(), s.ticking) << "after " << elapsed << " s";
    }

    // With an end text the count stops on reaching zero, at 2 s, without the extra second the
    // plain form spends on 00:00:00.
    countdown->SetTimeRemain(2, "Ends in {0}", "Over", TimeRemainFormatType::HHMMSS, "");
    EXPECT_EQ(label->text, "Ends in 00:00:02");
    Seconds(1.1);
    EXPECT_EQ(label->text, "Ends in 00:00:01");
    Seconds(1.0);
    EXPECT_EQ(label->text, "Over");
    EXPECT_FALSE(countdown->IsTicking());
}

TEST_F(TimeRemainUITest, ASentenceThatDoesNotFitItsArgumentsFallsBackToTheTime) {
    // The second row asks for {1} but its colour is empty, and the third has an unclosed brace.
    // Both drop the whole sentence and show the bare time.
    const struct {
        std::string details;
        std::string color;
        std::string text;
    } cases[] = {
        {"<color={1}>{0}</color>", "#FF0000", "<color=#FF0000>00:00:07</color>"},
        {"<color={1}>{0}</color>", "", "00:00:07"},
        {"{0", "", "00:00:07"},
    };
    for (const auto& c : cases) {
        countdown->SetTimeRemain(7, c.details, "", TimeRemainFormatType::HHMMSS, c.color);
        EXPECT_EQ(label->text, c.text) << c.details;
    }
}

TEST_F(TimeRemainUITest, TheBattleLimitTurnsRedAtThirtySecondsAndPulses) {
    countdown->SetTimeRemain(32, TimeRemainFormatType::HHMMSS);
    countdown->SetChangeColor(engine::Color::red, 30, true, true);
    EXPECT_EQ(label->text, "00:00:32");
    Seconds(1.1);
    EXPECT_EQ(label->text, "00:00:31");
    EXPECT_FALSE(IsRed());
    // The second tick brings 32 down to 30, and the threshold itself already counts as red.
    Seconds(1.0);
    EXPECT_EQ(label->text, "00:00:30");
    EXPECT_TRUE(IsRed());
    // After 0.3 s the alpha dips toward 0.7 over 0.4 s, then comes back to 1 over 0.3 s.
    Seconds(0.5);
    // About 0.6 s past the tick, so 0.3 s into the dip. The next check falls just after the
    // following tick, before its own dip begins.
    EXPECT_LT(label->color.a, 0.95f);
    EXPECT_GE(label->color.a, 0.7f);
    Seconds(0.45);
    EXPECT_NEAR(label->color.a, 1.0f, 0.02f);
    Seconds(0.55);
    EXPECT_EQ(label->text, "00:00:29");
    EXPECT_LT(label->color.a, 0.95f) << "the pulse repeats at every later tick";

    countdown->SetTimeRemain(100, TimeRemainFormatType::HHMMSS);
    EXPECT_TRUE(IsRed()) << "a new count does not restore the colour";
}

TEST_F(TimeRemainUITest, WithoutAThresholdTheColourNeverChanges) {
    countdown->SetTimeRemain(3, TimeRemainFormatType::HHMMSS);
    Seconds(4.5);
    EXPECT_EQ(label->text, "00:00:00");
    // Red is 1 in both white and red, so the green channel is what shows the colour was kept.
    EXPECT_EQ(label->color.r, 1.0f);
    EXPECT_EQ(label->color.g, 1.0f);
    EXPECT_EQ(label->color.a, 1.0f);
}

TEST_F(TimeRemainUITest, ItCountsGameTimeOnlyAndHoldsWhileTheUnitsArePausedInBattleMode) {
    // In 4.05 s, normal speed gives 4 ticks, 90 to 86. At x1.75 it is 7.09 s of game time, so 7
    // ticks, 90 to 83.
    const struct {
        const char* what;
        float timeScale;
        bool unitsPaused;
        bool gamePlay;
        std::string after4s;
    } cases[] = {
        {"normal speed", 1.0f, false, true, "00:01:26"},
        {"battle speed x1.75", 1.75f, false, true, "00:01:23"},
        {"time scale 0", 0.0f, false, true, "00:01:30"},
        {"units paused", 1.0f, true, true, "00:01:30"},
        {"units paused, not a battle label", 1.0f, true, false, "00:01:26"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        countdown->SetTimeRemain(90, TimeRemainFormatType::HHMMSS);
        countdown->SetChangeColor(engine::Color::red, 30, true, c.gamePlay);
        unitManager->SetPause(c.unitsPaused);
        engine::Time::SetTimeScale(c.timeScale);
        Seconds(4.05);
        EXPECT_EQ(label->text, c.after4s);
        engine::Time::SetTimeScale(1.0f);
        unitManager->SetPause(false);
    }

    // It resumes where it stood.
    countdown->SetTimeRemain(90, TimeRemainFormatType::HHMMSS);
    countdown->SetChangeColor(engine::Color::red, 30, true, true);
    Seconds(2.05);
    // Paused just after the second tick; the ten held seconds are not made up afterwards.
    unitManager->SetPause(true);
    Seconds(10.0);
    EXPECT_EQ(label->text, "00:01:28");
    unitManager->SetPause(false);
    Seconds(1.0);
    EXPECT_EQ(label->text, "00:01:27");
}

TEST_F(TimeRemainUITest, HidingTheWidgetStopsTheCountAndDropsTheThreshold) {
    countdown->SetTimeRemain(40, TimeRemainFormatType::HHMMSS);
    countdown->SetChangeColor(engine::Color::red, 50, true, true);
    Seconds(1.1);
    EXPECT_TRUE(IsRed());
    countdown->SetActive(false);
    EXPECT_FALSE(countdown->IsTicking());
    // Painted white by hand, so red below could only come from a threshold still in force: 39 is
    // under the old 50.
    label->color = engine::Color::white;
    countdown->SetActive(true);
    countdown->SetTimeRemain(40, TimeRemainFormatType::HHMMSS);
    Seconds(1.1);
    EXPECT_EQ(label->text, "00:00:39");
    EXPECT_FALSE(IsRed()) << "the threshold went with the hiding";
}

}  // namespace
}  // namespace hellas::test
