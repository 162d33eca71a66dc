/*
 * Checks the log switch and the delayed calls against a real component. Each test captures log
 * lines or reads the counters that the component's own methods raise, so a call that ran too
 * early, too often or not at all shows up as a wrong number. Delays elapse only while the fixture
 * steps time, which makes the expected counts exact.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Time.h"
#include "game/frame/InvokeUtility.h"
#include "game/frame/Log.h"
#include "harness/EngineFixture.h"

namespace {

class Timed : public engine::Component {
public:
    int ticks = 0;
    int tocks = 0;
    void Tick() { ++ticks; }
    void Tock() { ++tocks; }
};

class LogAndInvokeTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Log::isShowLog = true;
        timed = engine::GameObject::Create("Timed")->AddComponent<Timed>();
    }
    void TearDown() override {
        // The switch and the time scale are static and outlive this fixture, so both are put back
        // here to keep one test's setting out of the next.
        Log::isShowLog = true;
        engine::Time::SetTimeScale(1.0f);
        EngineFixture::TearDown();
    }
    Timed* timed = nullptr;
};

TEST_F(LogAndInvokeTest, SwitchSilencesEveryLevelAndAnnouncesItsStateAfterSwitching) {
    hellas::test::LogCapture log;
    Log::SetMode(false);
    Log::Info("i");
    Log::Warning("w");
    Log::Error("e");
    Log::Exception(std::runtime_error("x"));
    EXPECT_TRUE(log.lines().empty());

    Log::SetMode(true);
    // Only the announcement is captured. Switching off announced nothing because the switch was
    // already down, and this line gets through because the switch was already up.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].second, "[Log] Set log: True");
    Log::Info("[Data] info");
    Log::Warning("[Data] warning");
    Log::Error("[Data] error");
    Log::Exception(std::invalid_argument("bad value"));
    ASSERT_EQ(log.lines().size(), 5u);
    EXPECT_EQ(log.lines()[1], std::make_pair(engine::LogLevel::Info, std::string("[Data] info")));
    EXPECT_EQ(log.lines()[2], std::make_pair(engine::LogLevel::Warning, std::string("[Data] warning")));
    EXPECT_EQ(log.lines()[3], std::make_pair(engine::LogLevel::Error, std::string("[Data] error")));
    EXPECT_EQ(log.lines()[4].first, engine::LogLevel::Exception);
    // An exception is logged as its type name, a colon and its what() text.
    EXPECT_EQ(log.lines()[4].second, "std::invalid_argument: bad value");
}

TEST_F(LogAndInvokeTest, NonPositiveDelaysCallAtOnce) {
    hellas::test::LogCapture log;
    InvokeUtility::Invoke(timed, &Timed::Tick, 0.0f);
    EXPECT_EQ(timed->ticks, 1);
    EXPECT_TRUE(log.lines().empty());

    InvokeUtility::Invoke(timed, &Timed::Tick, -1.0f);
    EXPECT_EQ(timed->ticks, 2);
    EXPECT_TRUE(log.Contains("[Invoke] time < 0: -1"));

    log.Clear();
    // The zero interval decides here: the five-second delay is ignored and Tock runs once,
    // immediately, with no repeat.
    InvokeUtility::InvokeRepeating(timed, &Timed::Tock, 5.0f, 0.0f);
    EXPECT_EQ(timed->tocks, 1);
    InvokeUtility::InvokeRepeating(timed, &Timed::Tock, 5.0f, -0.5f);
    EXPECT_EQ(timed->tocks, 2);
    EXPECT_TRUE(log.Contains("[Invoke] time < 0: -0.5"));
    // Twelve seconds is well past the five-second delay, so a repeat left scheduled would raise
    // tocks above 2.
    StepSeconds(12);
    EXPECT_EQ(timed->tocks, 2);
    EXPECT_FALSE(timed->IsInvoking());
}

TEST_F(LogAndInvokeTest, DelayedCallsRunOnGameTimeAndCancelByMethod) {
    InvokeUtility::Invoke(timed, &Timed::Tick, 2.0f);
    engine::Time::SetTimeScale(0.0f);
    // At scale 0 five stepped seconds add no game time, so the whole two-second delay is still to
    // run.
    StepSeconds(5);
    EXPECT_EQ(timed->ticks, 0);
    engine::Time::SetTimeScale(1.0f);
    StepSeconds(2.1);
    EXPECT_EQ(timed->ticks, 1);

    InvokeUtility::InvokeRepeating(timed, &Timed::Tick, 0.5f, 0.5f);
    InvokeUtility::InvokeRepeating(timed, &Timed::Tock, 0.5f, 0.5f);
    // Calls fall due at 0.5 and 1.0, and the extra 0.05 keeps the second off the boundary: ticks
    // goes from 1 to 3, tocks from 0 to 2.
    StepSeconds(1.05);
    EXPECT_EQ(timed->ticks, 3);
    EXPECT_EQ(timed->tocks, 2);
    InvokeUtility::CancelInvoke(timed, &Timed::Tick);
    StepSeconds(1.0);
    // Cancelling by method stops Tick alone; Tock runs at 1.5 and 2.0 and reaches 4.
    EXPECT_EQ(timed->ticks, 3);
    EXPECT_EQ(timed->tocks, 4);
    InvokeUtility::CancelInvoke(timed);
    StepSeconds(1.0);
    EXPECT_EQ(timed->tocks, 4);
}

}  // namespace
