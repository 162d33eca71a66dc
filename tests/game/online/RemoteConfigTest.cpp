/*
 * Tests how remote values get from a fetch into the game: a fetch ends, its completion waits for
 * the next frame on the main thread, and only a success activates the new values. The tests feed
 * this path from a JSON file in the data folder, from a scripted service and from a fake HTTP
 * transport. Most of them call Init, which starts the first fetch, then step one frame, then read
 * the limit and the promo list. Failed fetches must leave the last good values in place.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/FileSystem.h"
#include "game/data/ItemCheck.h"
#include "game/online/DesktopRemoteConfig.h"
#include "game/online/GameRemoteConfig.h"
#include "harness/EngineFixture.h"
#include "harness/FakeHttpTransport.h"

namespace {

using hellas::test::LogCapture;

// An offer any test can list: 50 coins for 500 experience.
constexpr const char* kOffer = R"({"05": {"00": 0, "01": 50, "02": 0}, "06": [{"00": 0, "01": 500, "02": 1}]})";

class RemoteConfigTest : public hellas::test::EngineFixture {
protected:
    GameRemoteConfig& remote = GameRemoteConfig::Instance();

    // Has to run before the fetch that should see it, as the file is read by fetching and not by
    // the getters.
    void WriteConfig(const std::string& json) {
        ASSERT_TRUE(engine::FileSystem::WriteAllTextAtomic(
            engine::FileSystem::Combine(dataDir(), DesktopRemoteConfig::kFileName), json));
    }
    // One fetch, its completion delivered by the next frame.
    void Fetch() {
        remote.ReloadDataAsync();
        Step();
    }
    // A missing list and an empty one both give no keys here. Tests that care about the difference
    // ask GetListPopupPromo directly.
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        if (auto list = remote.GetListPopupPromo())
            for (const auto& offer : *list) keys.push_back(offer->PopupKey);
        return keys;
    }
};

struct ValueCase {
    const char* name;
    std::string config;  // the whole remote_config.json
    int limit;
    std::vector<std::string> keys;
    const char* logged;  // a fault the log must name, or empty
};

class RemoteValuesTest : public RemoteConfigTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(RemoteValuesTest, LimitAndListAfterAFetch) {
    const ValueCase& c = GetParam();
    WriteConfig(c.config);
    LogCapture log;
    // Init starts the first fetch by itself, so no reload is needed before the step.
    remote.Init(true);
    Step();
    ASSERT_TRUE(remote.canRemote());
    EXPECT_EQ(remote.GetLimitNumberShowPopupPrommo(), c.limit);
    EXPECT_EQ(Keys(), c.keys);
    // Tests the first character, so an empty text means that the case makes no claim about the
    // log.
    if (*c.logged) {
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
}

// Three members without the outer braces, so that a case can put them into its own object next to
// the list.
const std::string offers = std::string(R"("a": )") + kOffer + R"(, "b": )" + kOffer + R"(, "c": )" + kOffer;

// A limit that is present but unreadable, or absent from a fetched file, reads 0 and not the
// default of 5. The list is sorted by 01 and ties keep their place: a with 2, b with 1 and c with
// 1 give b, c, a. A bad or missing offer loses only its own entry, while a null entry in the list
// itself discards the whole list.
INSTANTIATE_TEST_SUITE_P(
    Remote, RemoteValuesTest,
    ::testing::Values(
        ValueCase{"NoLimitKeyReadsZero", R"({"popup_promo_list": []})", 0, {}, ""},
        ValueCase{"LettersReadZeroAndAreLogged", R"({"popup_promo_show_per_play": "abc"})", 0, {},
                  "Value of \"popup_promo_show_per_play\" unreadable"},
        ValueCase{"FractionReadsZero", R"({"popup_promo_show_per_play": 2.5})", 0, {}, "not a whole number"},
        ValueCase{"BeyondTheRangeReadsZero", R"({"popup_promo_show_per_play": 18446744073709551615})", 0, {}, "out of range"},
        ValueCase{"LimitAsANumber", R"({"popup_promo_show_per_play": 3})", 3, {}, ""},
        ValueCase{"LimitAsJsonText", R"({"popup_promo_show_per_play": "7"})", 7, {}, ""},
        ValueCase{"EqualOrdersKeepTheirPlace",
                  (R"({"popup_promo_list": [{"00": "a", "01": 2}, {"00": "b", "01": 1}, {"00": "c", "01": 1}], )" + offers + "}"),
                  0, {"b", "c", "a"}, ""},
        ValueCase{"KeyWithoutValueIsSkipped",
                  (R"({"popup_promo_list": [{"00": "a", "01": 1}, {"00": "gone", "01": 2}, {"00": "c", "01": 3}], )" + offers + "}"),
                  0, {"a", "c"}, ""},
        ValueCase{"UnreadableOfferIsSkipped",
                  (R"({"popup_promo_list": [{"00": "a", "01": 1}, {"00": "bad", "01": 2}], "bad": 5, )" + offers + "}"),
                  0, {"a"}, "Value of \"bad\" unreadable"},
        // Offer keys are preference keys as well: the game's own must stay the game's.
        ValueCase{"GameKeysAreSkipped",
                  (std::string(R"({"popup_promo_list": [{"00": "STAGE_3_SECS", "01": 1}, {"00": "OLYMPUS_LASTDAY_0", "01": 2},)") +
                   R"( {"00": "Kelvaran/Imbalance Mode", "01": 3}, {"00": "a", "01": 4}], "STAGE_3_SECS": )" + kOffer +
                   R"(, "OLYMPUS_LASTDAY_0": )" + kOffer + R"(, "Kelvaran/Imbalance Mode": )" + kOffer + ", " + offers + "}"),
                  0, {"a"}, "Promo key \"STAGE_3_SECS\" skipped"},
        ValueCase{"NullEntryGivesNoList", (R"({"popup_promo_list": [{"00": "a", "01": 1}, null], )" + offers + "}"), 0,
                  {}, "Value of \"popup_promo_list\" unreadable"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfigTest, BeforeAFetchTheLimitIsFiveAndThereIsNoList) {
    WriteConfig(R"({"popup_promo_show_per_play": 2, "popup_promo_list": [{"00": "a", "01": 1}], "a": )" + std::string(kOffer) + "}");
    EXPECT_EQ(remote.GetLimitNumberShowPopupPrommo(), 5);
    EXPECT_FALSE(remote.GetListPopupPromo());
    // The default of 5 belongs to the limit's own getter. The plain value getter knows no defaults
    // and gives 0 for a key that has not been fetched.
    EXPECT_EQ(remote.GetValue<std::int32_t>("popup_promo_show_per_play"), 0);

    // An unusable service fetches nothing, now or after a battle.
    remote.Init(false);
    remote.ReloadDataAsync();
    // Two frames, more than a completion needs, so a fetch started by mistake would have shown its
    // values by now.
    Step(2);
    EXPECT_FALSE(remote.canRemote());
    EXPECT_EQ(remote.GetLimitNumberShowPopupPrommo(), 5);
    EXPECT_FALSE(remote.GetListPopupPromo());
}

// Starts from one good fetch, then breaks the file in three ways. Each failure has to be logged
// and must not touch the limit of 2 or the list.
TEST_F(RemoteConfigTest, ValuesAreActivatedOnTheMainThreadOneFrameOnAndAFailedFetchKeepsThem) {
    WriteConfig(R"({"popup_promo_show_per_play": 2, "popup_promo_list": [{"00": "a", "01": 1}], "a": )" + std::string(kOffer) + "}");
    LogCapture log;
    remote.Init(true);
    EXPECT_TRUE(log.Contains("Fetching data..."));
    EXPECT_FALSE(remote.canRemote()) << "the completion waits for the main thread's queue";
    EXPECT_EQ(remote.GetLimitNumberShowPopupPrommo(), 5);
    Step();
    EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
    EXPECT_TRUE(log.Contains("Remote data loaded and ready (last fetch time "));
    EXPECT_EQ(remote.GetLimitNumberShowPopupPrommo(), 2);
    EXPECT_EQ(Keys(), std::vector<std::string>{"a"});

    struct Broken {
        const char* name;
        std::optional<std::string> file;  // none: no file at all
    };
    for (const Broken& b : {Broken{"missing", std::nullopt}, Broken{"not JSON", "{\"popup_promo"}, Broken{"a list", "[1, 2]"}}) {
        if (b.file)
            WriteConfig(*b.file);
        else
            ASSERT_TRUE(engine::FileSystem::Delete(engine::FileSystem::Combine(dataDir(), DesktopRemoteConfig::kFileName)));
        // Cleared each round, or the messages of the previous failure would satisfy the checks of
        // this one.
        log.Clear();
        Fetch();
        EXPECT_TRUE(log.Contains("Fetch encountered an error.")) << b.name;
        EXPECT_TRUE(log.Contains("Fetch failed for unknown reason")) << b.name;
        EXPECT_TRUE(log.Contains(std::string("[RemoteConfig] Cannot fetch ") + dataDir())) << b.name << ": names the file";
        EXPECT_EQ(remote.GetLimitNumberShowPopupPrommo(), 2) << b.name;
        EXPECT_EQ(Keys(), std::vector<std::string>{"a"}) << b.name;
    }

    // A later good file replaces the values.
    WriteConfig(R"({"popup_promo_show_per_play": 9})");
    Fetch();
    EXPECT_EQ(remote.GetLimitNumberShowPopupPrommo(), 9);
    // The new file has no promo list, and the old list is gone: a successful fetch replaces all
    // values and does not merge them with the earlier ones.
    EXPECT_FALSE(remote.GetListPopupPromo());
}

// A service whose answers the test writes: the statuses a desktop file never gives, and a
// completion from another thread.
class ScriptedRemoteConfig : public IRemoteConfigService {
public:
    RemoteFetchTask task = RemoteFetchTask::Completed;
    RemoteFetchInfo info;
    std::map<std::string, std::string> fetched;
    // Kept apart from the fetched values so that a test can see whether Activate was called.
    // GetString reads only from here.
    std::map<std::string, std::string> active;
    bool fromWorker = false;
    int fetches = 0;
    // Starts at a value no fetch should pass, so that a recorded 0 proves it was really handed
    // over.
    std::chrono::seconds cacheAge{-1};

    // The completion has run by the time this returns, on either path. The worker thread is joined
    // at once, so the test can read the members afterwards without a lock.
    void FetchAsync(std::chrono::seconds age, std::function<void(RemoteFetchTask)> done) override {
        ++fetches;
        cacheAge = age;
        if (fromWorker)
            std::thread([done, t = task] { done(t); }).join();
        else
            done(task);
    }
    RemoteFetchInfo Info() const override { return info; }
    void Activate() override { active = fetched; }
    // A key that is not active gives an empty text, the same as a key that was never set.
    std::string GetString(const std::string& key) const override {
        auto found = active.find(key);
        return found == active.end() ? "" : found->second;
    }
};

TEST_F(RemoteConfigTest, EachFetchStatusIsLoggedAndOnlySuccessActivates) {
    auto service = std::make_shared<ScriptedRemoteConfig>();
    remote.SetService(service);
    // Available from the start, so the value of 4 stays out of the game only because the first two
    // fetches do not activate it.
    service->fetched = {{"popup_promo_show_per_play", "4"}};
    LogCapture log;

    service->task = RemoteFetchTask::Canceled;
    service->info.status = RemoteLastFetchStatus::Pending;
    // The service has to be in place before this call, which already fetches from it.
    remote.Init(true);
    Step();
    EXPECT_EQ(service->cacheAge, std::chrono::seconds(0)) << "every fetch goes to the server";
    EXPECT_TRUE(log.Contains("Fetch canceled."));
    EXPECT_TRUE(log.Contains("Latest Fetch call still pending."));
    EXPECT_FALSE(remote.canRemote());

    service->task = RemoteFetchTask::Faulted;
    // The third value is the end of the throttling, which the log must name; the fourth, the fetch
    // time, matters only after a success.
    service->info = {RemoteLastFetchStatus::Failure, RemoteFetchFailureReason::Throttled, engine::DateTime(2026, 5, 1, 12, 30, 0), {}};
    Fetch();
    EXPECT_TRUE(log.Contains("Fetch throttled until " + engine::DateTime(2026, 5, 1, 12, 30, 0).ToString()));
    EXPECT_FALSE(remote.canRemote());
    EXPECT_EQ(remote.GetLimitNumberShowPopupPrommo(), 5);

    // The answer from the service's own thread is taken on the main thread.
    service->fromWorker = true;
    service->task = RemoteFetchTask::Completed;
    service->info = {RemoteLastFetchStatus::Success, RemoteFetchFailureReason::Unknown, {}, engine::DateTime(2026, 5, 1, 13, 0, 0)};
    remote.ReloadDataAsync();
    // The worker has already finished here, so an empty map means the completion was handed on to
    // the main thread and not simply late.
    EXPECT_TRUE(service->active.empty()) << "nothing activated off the main thread";
    Step();
    EXPECT_TRUE(log.Contains("Remote data loaded and ready (last fetch time " + engine::DateTime(2026, 5, 1, 13, 0, 0).ToString() + ")."));
    EXPECT_EQ(remote.GetLimitNumberShowPopupPrommo(), 4);
    // One from Init and one from each of the two reloads; neither the canceled nor the failed
    // fetch was tried again behind the scenes.
    EXPECT_EQ(service->fetches, 3);
}

// Guards the sample in the docs folder against changes in the rules: its offers must be listed in
// order, have a valid price and give only rewards that a new player can still receive.
TEST_F(RemoteConfigTest, TheSampleFileOffersTwoPromosThatCanBeSold) {
    std::string sample;
    ASSERT_TRUE(engine::FileSystem::ReadAllText(GameResources() + "/../docs/remote_config.json", sample));
    WriteConfig(sample);
    LogCapture log;
    remote.Init(true);
    Step();
    EXPECT_EQ(remote.GetLimitNumberShowPopupPrommo(), 3);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"promo_evening_books", "promo_starter_pack"}));
    const auto offers = remote.GetListPopupPromo();
    // Stops the test here if there is no list, as the loop below reads through it.
    ASSERT_TRUE(offers);
    for (const auto& offer : *offers) {
        EXPECT_TRUE(offer->CanSpend()) << offer->PopupKey;
        for (const BaseItem& item : *offer->Items()) EXPECT_TRUE(ItemCheck::IsGrantable(item)) << offer->PopupKey;
    }
    EXPECT_EQ(log.Count("unreadable"), 0u);
}

TEST_F(RemoteConfigTest, AConfiguredAddressAnswersTheValues) {
    hellas::test::FakeHttpTransport transport;
    remote.SetService(std::make_shared<DesktopRemoteConfig>("http://127.0.0.1:9/remote", &transport));
    remote.Init(true);
    // The request goes out within Init itself; only its answer needs a frame to be taken in.
    ASSERT_EQ(transport.sent().size(), 1u);
    EXPECT_EQ(transport.sent()[0].url, "http://127.0.0.1:9/remote");
    ASSERT_TRUE(transport.Answer(200, R"({"popup_promo_show_per_play": 1})"));
    Step();
    EXPECT_EQ(remote.GetLimitNumberShowPopupPrommo(), 1);

    LogCapture log;
    remote.ReloadDataAsync();
    // An HTTP error and, further down, a connection that fails outright must both leave the limit
    // of 1 standing. The first also has to name the address and the status in the log.
    ASSERT_TRUE(transport.Answer(404, "<html>not here</html>"));
    Step();
    EXPECT_TRUE(log.Contains("[RemoteConfig] Cannot fetch http://127.0.0.1:9/remote: status 404"));
    remote.ReloadDataAsync();
    ASSERT_TRUE(transport.End(engine::HttpState::Error, "refused"));
    Step();
    EXPECT_EQ(remote.GetLimitNumberShowPopupPrommo(), 1) << "the values of the last good answer stay";
}

}  // namespace
