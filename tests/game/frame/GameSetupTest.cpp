/*
 * Runs the start-up object in small scenes written to a temporary folder and follows it through
 * the log, the event bus, the clocks and a fake player record. On waking the object sets the log
 * switch and the local clock; its remaining work is a sequence spread over frames and two
 * one-second waits, so each test steps the world as far as it needs. The record provider, time
 * source, time scale, graphics setting and log switch are shared by the whole process, which is
 * why the fixture puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/GameSetup.h"
#include "game/frame/IPlayerRecord.h"
#include "game/frame/Log.h"
#include "game/online/AdsManager.h"
#include "game/online/GameClient.h"
#include "game/quests/QuestManager.h"
#include "game/ui/GraphicUtility.h"
#include "game/panels/PanelController.h"
#include "harness/EngineFixture.h"
#include "harness/InputScript.h"

namespace {

// The public fields are what the tests vary, while the fixed returns reappear later as expected
// analytics values. The two setters write to the same fields the getters read, so a counted ad can
// be checked directly on the record.
class FakeRecord : public IPlayerRecord {
public:
    std::int32_t graphics = 1;
    std::int64_t timeStart = 0;
    // The two counters start at different values, so mixing one up with the other shows in the
    // results.
    std::int64_t rewardAds = 4;
    std::int64_t interAds = 9;
    std::int32_t GraphicSetting() const override { return graphics; }
    std::string AuthToken() const override { return "token"; }
    std::int64_t Money() const override { return 100; }
    std::int64_t Exp() const override { return 20; }
    std::int64_t TreasureChest() const override { return 3; }
    std::int32_t MapUnlockedCurrent() const override { return 7; }
    std::int64_t TimeStartGameSeconds() const override { return timeStart; }
    std::int64_t NumberShowRewardAd() const override { return rewardAds; }
    std::int64_t NumberShowInterAd() const override { return interAds; }
    void SetNumberShowRewardAd(std::int64_t v) override { rewardAds = v; }
    void SetNumberShowInterAd(std::int64_t v) override { interAds = v; }
};

// Counts the bus events it hears.
class EventCounter : public engine::Component {
public:
    std::vector<EventID> heard;
    std::vector<float> scales;
    // A handler is given the sender and the parameter but not the event id. It therefore stores
    // the id it is bound to in the Escape test, where only the number of entries is read.
    void Handle(engine::Component*, const EventParam& param) {
        heard.push_back(EventID::InputKeyCodeEscape);
        (void)param;
    }
    // std::any_cast throws std::bad_any_cast if the parameter does not hold a float, so this
    // handler may be bound only to an event that carries one.
    void HandleScale(engine::Component*, const EventParam& param) { scales.push_back(std::any_cast<float>(param)); }
};

// The local clock stands at 10:00 while the UTC source set in SetUp says 9:00. The hour of
// difference tells the tests which clock answered.
const engine::DateTime kLocalNow(2026, 3, 15, 10, 0, 0, 0, engine::DateTimeKind::Local);

// Writes the start-up object as scene JSON. The address lists hold one entry per platform, Android
// first and iOS second, but the gift code lists stop after the first, which the address test uses
// as its case of a missing setting. All addresses are on the local machine, and the tests count on
// the requests to them failing.
std::string SetupObject(bool showLog, bool isTest = false) {
    return std::string(R"({"name": "GameSetup", "components": [{"$type": "GameSetup", "timeSecondsInDay": 86400,)") +
           R"("showLog": )" + (showLog ? "true" : "false") + R"(, "isTest": )" + (isTest ? "true" : "false") + "," +
           R"("serverUrlProductions": ["http://127.0.0.1:9/prod/", "http://127.0.0.1:9/prod-ios/"],
              "serverUrlSandboxs": ["http://127.0.0.1:9/sandbox/", "http://127.0.0.1:9/sandbox-ios/"],
              "serverUrlLocals": ["http://127.0.0.1:9/local/", "http://127.0.0.1:9/local-ios/"],
              "serverGiftCodeProduction": ["gift-prod"], "serverGiftCodeSandboxs": ["gift-sandbox"],
              "serverGiftCodeLocals": ["gift-local"],
              "clientKeys": ["", ""], "ironsourceAds": ["", ""]}]})";
}

class GameSetupTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Log::isShowLog = true;
        // The provider is saved before it is replaced, so that TearDown can hand back exactly what
        // was there.
        previousProvider_ = IPlayerRecord::CurrentProvider();
        IPlayerRecord::SetProvider([this] { return &record; });
        // The first start equals the current time, which makes the default day_current 1.
        record.timeStart = TimeManager::GetTimeInSeconds(kLocalNow);
        // The second entry feeds the UTC clock and the third the local one. Both return constants,
        // so times read at different moments compare equal.
        TimeManager::SetTimeSource({{}, [] { return engine::DateTime(2026, 3, 15, 9, 0, 0); }, [] { return kLocalNow; }});
        WriteScenes(true);
        UseResources(res.path());
    }
    void TearDown() override {
        // The installed provider captures this fixture and returns a pointer to its record, so it
        // must be gone before the fixture is destroyed.
        IPlayerRecord::SetProvider(previousProvider_);
        TimeManager::SetTimeSource({});
        // The pause tests leave the scale at other values than 1, which would change how fast game
        // time passes in later tests.
        engine::Time::SetTimeScale(1.0f);
        GraphicUtility::SetGraphicResolution(GraphicSetingType::HIGHT);
        Log::isShowLog = true;
        EngineFixture::TearDown();
    }
    void WriteScenes(bool showLog, bool isTest = false) {
        // Start has everything the sequence talks to, Bare has the start-up object alone for cases
        // without a bus, and Empty serves to unload the others. Tests call this again after SetUp
        // to change the switches, which works as long as it happens before LoadScene.
        res.Write("BuildSettings.json", R"({"scenes": ["Start", "Bare", "Empty"]})");
        res.Write("Scenes/Start.scene", R"({"objects": [)" + SetupObject(showLog, isTest) + R"(,
            {"name": "Bus", "components": [{"$type": "EventDispatcher"}]},
            {"name": "Panels", "components": [{"$type": "PanelController", "miniLoading": "Panels/MiniLoading"}],
             "children": [{"name": "MiniLoading", "active": false, "components": []}]},
            {"name": "Quests", "components": [{"$type": "QuestManager"}]},
            {"name": "Menu", "components": [{"$type": "MenuUIController", "panelHome": "Menu/Home"}],
             "children": [{"name": "Home", "components": [{"$type": "PanelHome"}]}]}]})");
        res.Write("Scenes/Bare.scene", R"({"objects": [)" + SetupObject(showLog, isTest) + "]}");
        res.Write("Scenes/Empty.scene", R"({"objects": []})");
        // One hunter quest, so a rebuild of the quests can be seen.
        res.Write("AchievementData.asset", R"({"$type": "AchievementScriptableObject", "achievements": [
            {"id": 0, "identifier": "ACH_HUNTERS", "rewards": {"00": [{"00": 0, "01": 100, "02": 1}]},
             "questType": 0, "questTargetType": 2, "count": 5}]})");
    }
    // The index of the first line holding `text` from `from` on, or -1.
    static int IndexOf(const hellas::test::LogCapture& log, const std::string& text, int from = 0) {
        // A negative start means that an earlier search found nothing. Passing the -1 on makes a
        // chain of ordered searches fail as a whole instead of beginning again at the first line.
        if (from < 0) return -1;
        for (int i = from; i < static_cast<int>(log.lines().size()); ++i)
            if (log.lines()[static_cast<std::size_t>(i)].second.find(text) != std::string::npos) return i;
        return -1;
    }

    FakeRecord record;
    hellas::test::TempDir res;

private:
    std::function<IPlayerRecord*()> previousProvider_;
};

TEST_F(GameSetupTest, WakingSetsTheLogTheLocalClockAndTheLoadingNotices) {
    // The capture must exist before the load, as the messages checked here are written on waking
    // and no frame is stepped.
    hellas::test::LogCapture log;
    ASSERT_TRUE(LoadScene("Start"));
    const int logOn = IndexOf(log, "[Log] Set log: True");
    // The message says UTC, but the value printed is the local time of the fake source, so the
    // expected text is built from kLocalNow.
    const int clock = IndexOf(log, "[Time] Current time UTC: " + kLocalNow.ToString());
    const int synced = IndexOf(log, "[Time] Is sync time success: False");
    ASSERT_GE(logOn, 0);
    EXPECT_GT(clock, logOn);
    // The result must be the very next line after the clock's, with nothing logged in between.
    EXPECT_EQ(synced, clock + 1);

    GameSetup* setup = GameSetup::Instance();
    ASSERT_NE(setup, nullptr);
    EXPECT_FALSE(setup->TimeLocal().IsSyncedTime());
    EXPECT_EQ(setup->TimeLocal().Now().Hour(), 10);
    // The server clock is untouched until the server answers: device UTC, unsynchronised.
    EXPECT_FALSE(setup->TimeUTC().IsSyncedTime());
    EXPECT_EQ(setup->TimeUTC().Now().Hour(), 9);

    auto* panels = PanelController::Instance();
    // The test raises the client's notice itself, so no request is needed. It must bring up the
    // small loading panel and leave the full one hidden.
    GameClient::Instance().OnShowLoading.Raise();
    EXPECT_TRUE(panels->IsMiniLoadingShown());
    EXPECT_FALSE(panels->IsLoadingShown());
    GameClient::Instance().OnHideLoading.Raise();
    EXPECT_FALSE(panels->IsMiniLoadingShown());

    // Gone with its scene: the notices no longer reach it.
    ASSERT_TRUE(LoadScene("Empty"));
    Step();
    // The client is reached through its own instance and is still there after the scene has gone.
    // A handler left in its lists would be called on a destroyed object.
    EXPECT_TRUE(GameClient::Instance().OnShowLoading.Empty());
    EXPECT_TRUE(GameClient::Instance().OnHideLoading.Empty());
}

TEST_F(GameSetupTest, AScenePlacedStartUpObjectDefaultsToAWholeDay) {
    hellas::test::LogCapture log;
    // The object is made in code with no scene JSON, so the day length has to come from the
    // class's own default. The scenes above spell out 86400 and could not show that.
    GameSetup* setup = engine::GameObject::Create("GameSetup")->AddComponent<GameSetup>();
    EXPECT_EQ(setup->TimeSecondsInDay(), 86400);
    // The clock receives the same length as the component, here as a float.
    EXPECT_FLOAT_EQ(setup->TimeLocal().TimeSecondsInDay(), 86400.0f);
    EXPECT_FALSE(log.Contains("[Time] Day length"));
}

TEST_F(GameSetupTest, StartupSequenceStepsAndWaits) {
    // The scene's log switch must be off, because step 3 allows analytics only when neither
    // logging nor the test build is on. The game's log is turned on again after the load, since
    // waking applies the scene's value.
    WriteScenes(false);
    hellas::test::LogCapture log;
    ASSERT_TRUE(LoadScene("Start"));
    // Logging is off by the scene's switch; turn the game's log back on to watch the steps.
    Log::isShowLog = true;
    auto* quests = QuestManager::Instance();
    ASSERT_NE(quests, nullptr);
    // Built once on waking; a rebuild gives the quest its completion handler again.
    ASSERT_EQ(quests->Quests().size(), 1u);
    quests->Quests().front()->OnComplete = nullptr;

    // Step 0 runs with the first frame: the saved graphics setting.
    record.graphics = 0;
    Step();
    // The fake record starts with setting 1, so quality 0 and scale 0.7 can be traced to the 0
    // stored just before this frame.
    EXPECT_EQ(GraphicUtility::QualityLevel(), 0);
    EXPECT_FLOAT_EQ(GraphicUtility::ResolutionScale(), 0.7f);
    // A value outside the three settings changes nothing.
    GraphicUtility::SetGraphicResolution(static_cast<GraphicSetingType>(7));
    EXPECT_EQ(GraphicUtility::QualityLevel(), 0);
    EXPECT_EQ(IndexOf(log, "get-game-config"), -1);

    // Step 1, one frame later: the server time is asked for and fails honestly.
    Step();
    EXPECT_GE(IndexOf(log, "[Post] Url=http://127.0.0.1:9/prod/get-game-config"), 0);
    // The cleared handler is still missing, so the quests are not rebuilt before the server
    // request has come to an end.
    EXPECT_FALSE(quests->Quests().front()->OnComplete);
    Step();
    // The failure arrives one frame after the request. It leaves the server clock unsynchronised
    // but does not stop the sequence, which goes on to the quests.
    EXPECT_GE(IndexOf(log, "[Setup] Sync time server result: False"), 0);
    EXPECT_FALSE(GameSetup::Instance()->TimeUTC().IsSyncedTime());

    // Step 2 on the next frame: quests, then the server events.
    ASSERT_EQ(quests->Quests().size(), 1u);
    // The handler was set to null above, so finding one here means the quest was built anew.
    EXPECT_TRUE(quests->Quests().front()->OnComplete);
    EXPECT_GE(IndexOf(log, "get-event"), 0);

    // The one-second waits count game time: nothing moves while paused.
    engine::Time::SetTimeScale(0.0f);
    // Three seconds are longer than both waits together, so a wait measured in real time would
    // have ended here.
    StepSeconds(3.0);
    EXPECT_EQ(IndexOf(log, "[Analytics] Can log event"), -1);
    engine::Time::SetTimeScale(1.0f);

    // Step 3 after one second: analytics allowed (neither test build nor logging), remote
    // configuration started over the local service.
    StepSeconds(1.05);
    // The position of this line is the starting point for the next searches, which ties them to
    // what is logged from step 3 onwards.
    const int analytics = IndexOf(log, "[Analytics] Can log event: True");
    EXPECT_GE(analytics, 0);
    EXPECT_GT(IndexOf(log, "[RemoteConfig] Init, service available: True", analytics), analytics);
    // The home screen's badges read the saved record, whose first load may report balances.
    EXPECT_EQ(IndexOf(log, "[Analytics] User property", analytics), -1);

    // Step 4 after one more second: the user properties, in order.
    StepSeconds(1.0);
    // The values come from the fake record: Money gives 100, Exp 20, TreasureChest 3 and
    // MapUnlockedCurrent 7, with the ad counters at 4 and 9. The day is 1 because the first start
    // was set to the current time.
    const std::vector<std::string> properties = {
        "金币 = 100", "exp = 20", "treasure_chest = 3", "stage_current = 7", "day_current = 1",
        "number_show_reward_ad = 4", "number_show_inter_ad = 9"};
    // Each search begins at the line where the previous property was found, so the properties must
    // appear in the listed order and not merely be present.
    int at = 0;
    for (const std::string& p : properties) {
        const int found = IndexOf(log, "[Analytics] User property " + p, at);
        EXPECT_GT(found, 0) << p;
        at = found;
    }
}

TEST_F(GameSetupTest, DayCurrentCountsDaysSinceTheFirstStart) {
    WriteScenes(false);
    const std::int64_t now = TimeManager::GetTimeInSeconds(kLocalNow);
    struct Case {
        std::int64_t firstStart;
        std::string property;
    };
    // The day is the elapsed time divided by 86400, rounded to the nearest whole number, plus one.
    // 207360 seconds are 2.4 days, which round to 2 and give day 3; 311040 seconds are 3.6 days,
    // which round to 4 and give day 5. A first start four days in the future would come out below
    // one, but the result stays at day 1.
    for (const Case& c : {Case{now - 207360, "day_current = 3"},  // 2.4 days, plus the first day
                          Case{now - 311040, "day_current = 5"},  // 3.6 days
                          Case{now, "day_current = 1"},
                          Case{now + 86400 * 4, "day_current = 1"}}) {
        record.timeStart = c.firstStart;
        // A new capture for each case keeps the day reported by an earlier one from satisfying the
        // check.
        hellas::test::LogCapture log;
        ASSERT_TRUE(LoadScene("Start"));
        Log::isShowLog = true;
        // The properties are sent after the second one-second wait, so 2.5 seconds are enough to
        // reach them.
        StepSeconds(2.5);
        EXPECT_TRUE(log.Contains("[Analytics] User property " + c.property)) << c.property;
    }
}

TEST_F(GameSetupTest, OnlyFinishedAdsAreCountedOnceTheSequenceListens) {
    ASSERT_TRUE(LoadScene("Start"));
    auto* bus = EventDispatcher::Instance();
    using Data = AdsManager::AdsCallbackData;
    // Placement and ad service are the same for every post, leaving the kind of ad and its result
    // as the two things that decide whether it is counted.
    auto post = [&](ShowAdsType show, AdsCallbackType result) {
        bus->PostEvent(bus, EventID::AdsShowComplete, Data(AdsPlacementType::DEFAULT, AdsType::StubAds, show, result));
    };
    // Before step 4 nobody listens.
    post(ShowAdsType::Interstitial, AdsCallbackType::Finished);
    // The early post is not kept for later either: the first counted interstitial below brings the
    // total to 10, not 11.
    EXPECT_EQ(record.interAds, 9);
    StepSeconds(2.5);

    struct Case {
        ShowAdsType show;
        AdsCallbackType result;
        std::int64_t reward;
        std::int64_t inter;
    };
    // The expected numbers are running totals from 4 and 9, so the order of the rows matters. The
    // first row raises the interstitials to 10 and the second the rewarded ads to 5; the rest must
    // change nothing, because either the result is not Finished or the kind is not counted.
    const std::vector<Case> cases = {
        {ShowAdsType::Interstitial, AdsCallbackType::Finished, 4, 10},
        {ShowAdsType::RewardVideo, AdsCallbackType::Finished, 5, 10},
        {ShowAdsType::RewardVideo, AdsCallbackType::Skipped, 5, 10},
        {ShowAdsType::Interstitial, AdsCallbackType::Failed, 5, 10},
        {ShowAdsType::RewardVideo, AdsCallbackType::NotAvailable, 5, 10},
        {ShowAdsType::Banner, AdsCallbackType::Finished, 5, 10},
        {ShowAdsType::Video, AdsCallbackType::Finished, 5, 10},
    };
    for (const Case& c : cases) {
        post(c.show, c.result);
        EXPECT_EQ(record.rewardAds, c.reward);
        EXPECT_EQ(record.interAds, c.inter);
    }
    // A parameter of another kind is ignored.
    bus->PostEvent(bus, EventID::AdsShowComplete, 2);
    EXPECT_EQ(record.interAds, 10);
}

TEST_F(GameSetupTest, PauseRemembersTheScaleOfTheFirstPause) {
    ASSERT_TRUE(LoadScene("Start"));
    GameSetup* setup = GameSetup::Instance();
    // The counter is registered before the first change of scale, so its list holds every value
    // posted in this scene.
    auto* counter = engine::GameObject::Create("Counter")->AddComponent<EventCounter>();
    EventDispatcher::Instance()->RegisterListener(EventID::TimeScaleChange,
                                                  EventCallback::Bind(counter, &EventCounter::HandleScale));

    // Releasing without a pause goes back to 1.
    setup->SetTimeScale(1.75f);
    // The remembered scale is 1 until a pause stores another, so the 1.75 set just before is lost
    // here.
    setup->SetIsPause(false);
    EXPECT_FLOAT_EQ(setup->TimeScale(), 1.0f);

    setup->SetTimeScale(1.75f);
    setup->SetIsPause(true);
    EXPECT_TRUE(setup->IsPause());
    // The scale is already 0 at this second pause. Remembering it again would make the release
    // restore 0 and leave the game standing still.
    setup->SetIsPause(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    setup->SetIsPause(false);
    EXPECT_FALSE(setup->IsPause());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.75f);
    // Every call posts, even the second pause that changes nothing: 1.75 set, 1 from the release
    // without a pause, 1.75 set, 0 twice for the two pauses, and 1.75 on release.
    EXPECT_EQ(counter->scales, (std::vector<float>{1.75f, 1.0f, 1.75f, 0.0f, 0.0f, 1.75f}));

    // Without a bus the scale still changes and nothing is posted.
    ASSERT_TRUE(LoadScene("Bare"));
    // Opened after the load so that the messages from waking are left out. An absent bus must not
    // be reported at all.
    hellas::test::LogCapture log;
    GameSetup::Instance()->SetTimeScale(0.5f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(GameSetupTest, ServerAddressesFollowTheBuildSwitches) {
    ASSERT_TRUE(LoadScene("Bare"));
    GameSetup* setup = GameSetup::Instance();
    struct Case {
        bool isTest;
        bool local;
        GameProviderType platform;
        const char* server;
        const char* gift;
    };
    // The local switch counts only in a test build: with isTest off, the second row still gets the
    // production addresses. For iOS the second entry of the list is taken, which exists for the
    // server but not for the gift codes, hence the empty text.
    const std::vector<Case> cases = {
        {false, false, GameProviderType::ANDROID, "http://127.0.0.1:9/prod/", "gift-prod"},
        {false, true, GameProviderType::ANDROID, "http://127.0.0.1:9/prod/", "gift-prod"},
        {true, false, GameProviderType::ANDROID, "http://127.0.0.1:9/sandbox/", "gift-sandbox"},
        {true, true, GameProviderType::ANDROID, "http://127.0.0.1:9/local/", "gift-local"},
        {true, true, GameProviderType::IOS, "http://127.0.0.1:9/local-ios/", ""},
    };
    // The switches stay set on the same object, so each row sets all three. The last row leaves
    // the platform on iOS, and the check after the loop depends on that.
    for (const Case& c : cases) {
        setup->SetIsTest(c.isTest);
        setup->SetIsTestServerLocal(c.local);
        setup->SetGameProviderType(c.platform);
        EXPECT_EQ(setup->ServerUrl(), c.server);
        EXPECT_EQ(setup->ServerGiftCodeUrl(), c.gift);
    }
    // A platform the lists have no entry for is reported.
    hellas::test::LogCapture log;
    EXPECT_EQ(setup->ServerGiftCodeUrl(), "");
    EXPECT_TRUE(log.Contains("[Setup] No setting for platform 1"));
}

TEST_F(GameSetupTest, LocalSettingsFileSuppliesKeysAndReportsBadMembers) {
    res.Write("unused", "");
    hellas::test::TempDir config;
    // This is the default settings file, looked for in the fixture's configuration folder without
    // being named in the options.
    const std::string file = configDir() + "/settings.json";
    hellas::test::TempDir write;
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        // Valid members are mixed with one of the wrong type and one unknown name, to show that a
        // bad member does not keep the others from being applied.
        std::fputs(R"({"clientKeys": ["key-a", "key-i"], "ironsourceAds": ["ads-a", "ads-i"], "gameId": "seven",
                       "serverUrlProductions": ["http://127.0.0.1:7/"], "nonsense": 1})",
                   f);
        // The file is closed before the scene loads, so that the buffered text has reached it when
        // the start-up object reads it.
        std::fclose(f);
    }
    hellas::test::LogCapture log;
    ASSERT_TRUE(LoadScene("Bare"));
    GameSetup* setup = GameSetup::Instance();
    EXPECT_EQ(setup->ClientKey(), "key-a");
    EXPECT_EQ(setup->IronSourceAppId(), "ads-a");
    EXPECT_EQ(setup->ServerUrl(), "http://127.0.0.1:7/");
    // The text "seven" is not accepted as a number, so the id keeps the value 0.
    EXPECT_EQ(setup->GameId(), 0);
    EXPECT_TRUE(log.Contains("Member \"gameId\" of " + file + " has the wrong type"));
    EXPECT_TRUE(log.Contains("Unknown member \"nonsense\" in " + file));

    // A file that is not an object keeps every scene value.
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        // The array is also cut short, so the text is not even complete JSON. It is reported with
        // the same message as any other non-object.
        std::fputs("[1, 2", f);
        std::fclose(f);
    }
    log.Clear();
    ASSERT_TRUE(LoadScene("Bare"));
    // The address from the previous settings file is gone as well: every load starts from the
    // scene's values.
    EXPECT_EQ(GameSetup::Instance()->ServerUrl(), "http://127.0.0.1:9/prod/");
    EXPECT_TRUE(log.Contains("[Setup] Settings file " + file + " is not a JSON object"));

    // A file named on the command line must exist; it replaces the default one.
    engine::AppOptions options = engine::Application::Options();
    // The folder exists but the file is written only further down, so the first load meets a
    // missing file and the second finds it under the same options.
    options.configFile = config.File("given.json");
    engine::Application::Configure(options);
    UseResources(res.path());
    log.Clear();
    ASSERT_TRUE(LoadScene("Bare"));
    EXPECT_TRUE(log.Contains("[Setup] Settings file not found: " + options.configFile));
    config.Write("given.json", R"({"clientKeys": ["given"]})");
    ASSERT_TRUE(LoadScene("Bare"));
    EXPECT_EQ(GameSetup::Instance()->ClientKey(), "given");

    // One that never ends is refused by its name before the first frame, not read whole.
    options.configFile = "/dev/zero";
    engine::Application::Configure(options);
    UseResources(res.path());
    log.Clear();
    ASSERT_TRUE(LoadScene("Bare"));
    // The comparison ends before the size limit, so the limit can change without touching this
    // test.
    EXPECT_TRUE(log.Contains("[Setup] Cannot read settings file /dev/zero: cannot read \"/dev/zero\": it is larger than"));
}

TEST_F(GameSetupTest, ASecondStartupObjectRemovesItselfAndDoesNothingElse) {
    ASSERT_TRUE(LoadScene("Start"));
    GameSetup* first = GameSetup::Instance();
    ASSERT_NE(first, nullptr);
    const engine::DateTime clockBefore = first->TimeLocal().Now();

    hellas::test::LogCapture log;
    engine::GameObject* late = engine::GameObject::Create("Late");
    // The component wakes inside this call and finds the first instance in place, so its effects
    // can be checked before any frame runs.
    late->AddComponent<GameSetup>();
    EXPECT_FALSE(late->activeSelf());
    EXPECT_TRUE(log.lines().empty());  // no log switch, no clock set-up
    EXPECT_EQ(first->TimeLocal().Now(), clockBefore);
    // The object is switched off at once but is looked up as gone only after a frame has passed.
    Step();
    EXPECT_EQ(Find("Late"), nullptr);
    EXPECT_EQ(GameSetup::Instance(), first);
    // Its handlers never reached the notices: raising them touches only the first object.
    GameClient::Instance().OnShowLoading.Raise();
    EXPECT_TRUE(PanelController::Instance()->IsMiniLoadingShown());
}

TEST_F(GameSetupTest, EscapeKeyIsPostedOncePerPressWhereThereIsABus) {
    ASSERT_TRUE(LoadScene("Start"));
    auto* counter = engine::GameObject::Create("Counter")->AddComponent<EventCounter>();
    EventDispatcher::Instance()->RegisterListener(EventID::InputKeyCodeEscape,
                                                  EventCallback::Bind(counter, &EventCounter::Handle));
    hellas::test::InputScript input(world(), fixedDt);
    input.PressKey(engine::KeyCode::Escape, 5);
    input.Frames(3);
    // One press has to give one post, even though several frames have run since the key went down.
    EXPECT_EQ(counter->heard.size(), 1u);

    // No bus: the press is simply not posted.
    ASSERT_TRUE(LoadScene("Bare"));
    // The capture begins after the load, so a complaint about a missing bus could come only from
    // the key press.
    hellas::test::LogCapture log;
    input.PressKey(engine::KeyCode::Escape);
    input.Frames(2);
    EXPECT_FALSE(log.Contains("PostEvent"));
    EXPECT_FALSE(log.Contains("InputKeyCodeEscape"));
}

TEST_F(GameSetupTest, EachMenuLoadStartsAfresh) {
    // One capture spans both loads, so the counts of 2 below mean exactly one message for each.
    hellas::test::LogCapture log;
    ASSERT_TRUE(LoadScene("Start"));
    StepSeconds(2.5);
    GameSetup* first = GameSetup::Instance();
    ASSERT_TRUE(LoadScene("Start"));
    StepSeconds(2.5);
    ASSERT_NE(GameSetup::Instance(), nullptr);
    // The first object's scene has been replaced, so its pointer is compared but not followed.
    EXPECT_NE(GameSetup::Instance(), first);
    EXPECT_EQ(log.Count("[Time] Is sync time success: False"), 2u);
    EXPECT_EQ(log.Count("[Setup] Sync time server result: False"), 2u);
    ASSERT_NE(QuestManager::Instance(), nullptr);
    // The quests are built on waking and again in the sequence, for both loads. A count of 1 shows
    // that building replaces the list instead of adding to it.
    EXPECT_EQ(QuestManager::Instance()->Quests().size(), 1u);
}

}  // namespace
