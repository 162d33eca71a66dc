/*
 * Drives the IronSource ad wrapper through a scripted ad network that records each call it gets
 * and fires its notices on demand. Some tests go through AdsManager, where a show also posts
 * AdsShowComplete on the scene's bus; others build IronSourceAds directly on the same network to
 * see the wrapper's bare answers. A test sets the network's readiness flags first, then asks for a
 * show or load, then fires notices and compares the callback results, the recorded calls and the
 * log. The last two tests leave the script and check the desktop network and the stub networks,
 * which have no ad to give.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/frame/EventDispatcher.h"
#include "game/online/AdmobAds.h"
#include "game/online/AdsManager.h"
#include "game/online/FacebookAds.h"
#include "game/online/IronSourceAds.h"
#include "game/online/StubAds.h"
#include "game/player/PlayerDataFixture.h"
#include "harness/ScriptedAdNetwork.h"

namespace {

using hellas::test::ScriptedAdNetwork;
using hellas::test::ScriptedAdNetworkScope;
using Results = std::vector<AdsCallbackType>;
constexpr auto P = AdsPlacementType::DEFAULT;

// The live wrapper over a scripted network, in a scene with a bus and a start-up object.
class IronSourceAdsTest : public hellas::test::PlayerDataFixture {
protected:
    // The scope goes in last, once the scene exists, and before any test calls Init, so that the
    // wrappers AdsManager makes are built over the scripted network.
    void SetUp() override {
        PlayerDataFixture::SetUp();
        MakeScene(true);
        scope.emplace();
    }
    // Undone in reverse order. A test may already have emptied the scope itself; resetting an
    // empty optional does nothing.
    void TearDown() override {
        scope.reset();
        PlayerDataFixture::TearDown();
    }
    ScriptedAdNetwork& Network() { return scope->network; }
    // The callback keeps a reference to the vector, so the vector has to live as long as a notice
    // can still reach the callback. Results are appended, never overwritten, so a callback that
    // runs twice shows up as two entries.
    AdsResultCallback Into(Results& out) {
        return [&out](AdsCallbackType r) { out.push_back(r); };
    }
    // The network's calls after set-up, in order.
    std::vector<std::string> CallsSince(std::size_t from) {
        // The start is a size of the call list noted earlier. If nothing was called since, both
        // iterators are equal and the result is empty; clearing the list in between would make the
        // start invalid.
        return {Network().calls.begin() + static_cast<std::ptrdiff_t>(from), Network().calls.end()};
    }

    // Optional, so that it can be created after the scene and dropped in the middle of a test.
    std::optional<ScriptedAdNetworkScope> scope;
};

// Each case takes one show from the call to its end. Three of the four fire two notices, to prove
// that the first one settles the result and the second neither calls back nor posts again.
TEST_F(IronSourceAdsTest, AShowEndsWithTheFirstNoticeThatAnswersIt) {
    struct Case {
        const char* name;
        ShowAdsType kind;
        std::function<void(ScriptedAdNetwork&)> notices;
        AdsCallbackType result;
        const char* shown;
    };
    // The order of the notices decides. Reward then close gives Finished, and the close adds
    // nothing; close then reward gives Skipped, and the late reward does not turn it into
    // Finished. A failed interstitial stays Failed although a close follows.
    const Case cases[] = {
        {"reward, then close", ShowAdsType::RewardVideo,
         [](ScriptedAdNetwork& n) { n.Rewarded(5, "coins"), n.RewardedClosed(); }, AdsCallbackType::Finished,
         "ShowRewardedVideo"},
        {"close before the reward", ShowAdsType::RewardVideo,
         [](ScriptedAdNetwork& n) { n.RewardedClosed(), n.Rewarded(); }, AdsCallbackType::Skipped, "ShowRewardedVideo"},
        {"interstitial closed", ShowAdsType::Interstitial, [](ScriptedAdNetwork& n) { n.InterstitialClosed(); },
         AdsCallbackType::Finished, "ShowInterstitial"},
        {"interstitial show failed", ShowAdsType::Interstitial,
         [](ScriptedAdNetwork& n) { n.InterstitialShowFailed("no fill"), n.InterstitialClosed(); },
         AdsCallbackType::Failed, "ShowInterstitial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run anew for each case, so that every show starts on a fresh wrapper with no show left
        // open from the case before.
        AdsManager::Instance().Init();
        Network().rewardedAvailable = Network().interstitialReady = true;
        int posted = 0;
        // Declared after the counter and inside the loop, so the connection is destroyed before
        // the counter its callback refers to.
        EventConnection listen(bus, EventID::AdsShowComplete,
                               EventCallback::Anonymous([&](engine::Component*, const EventParam&) { ++posted; }));
        Results heard;
        // Noted after Init, because setting up the network records calls of its own that are not
        // part of the show.
        const std::size_t before = Network().calls.size();
        hellas::test::LogCapture log;
        AdsManager::Instance().ShowAds(P, c.kind, Into(heard));
        EXPECT_TRUE(heard.empty()) << "the ad is on screen";
        EXPECT_EQ(CallsSince(before), std::vector<std::string>{c.shown});
        // the next one is asked for once the network says it has no ad ready any more
        Network().rewardedAvailable = Network().interstitialReady = false;
        c.notices(Network());
        EXPECT_EQ(heard, Results{c.result});
        EXPECT_EQ(posted, 1);
        // Only interstitials have a load call to look for. A rewarded video is fetched by the
        // network itself, so the follow-up request leaves no trace in the calls and is looked for
        // in the log instead.
        if (c.kind == ShowAdsType::Interstitial) {
            EXPECT_EQ(Network().calls.back(), "LoadInterstitial");
        } else {
            EXPECT_TRUE(log.Contains("[IronSource] Request ads type: RewardVideo"));
        }
        // Compared both ways: the network's error text must be logged in the failed case and must
        // be missing in the other three.
        EXPECT_EQ(log.Contains("[IronSource]no fill"), c.result == AdsCallbackType::Failed);
    }
}

// No notice is fired here, so whatever the callback heard came from inside the call. An empty
// result means the callback is either still waiting or was never going to be used.
TEST_F(IronSourceAdsTest, AShowOrRequestThatCannotBeServedNowIsAnsweredWithinTheCall) {
    IronSourceAds ads(Network());
    ads.Initialize("key", {});
    struct Case {
        const char* name;
        bool show;
        ShowAdsType kind;
        bool available;
        Results answered;
        std::vector<std::string> calls;
    };
    // NotAvailable has two meanings in these rows. For a show it says there is no ad; for a
    // request it says there is nothing to fetch, because an ad is already there. A request that
    // really starts stays silent until a notice arrives.
    const Case cases[] = {
        {"no video to show", true, ShowAdsType::RewardVideo, false, {AdsCallbackType::NotAvailable}, {}},
        {"no interstitial to show", true, ShowAdsType::Interstitial, false, {AdsCallbackType::NotAvailable}, {}},
        {"a banner shows and never calls back", true, ShowAdsType::Banner, false, {}, {"DisplayBanner"}},
        {"a plain video cannot show and has no callback slot", true, ShowAdsType::Video, true, {}, {}},
        {"a video already there needs no request", false, ShowAdsType::RewardVideo, true,
         {AdsCallbackType::NotAvailable}, {}},
        {"videos are fetched by the network itself", false, ShowAdsType::RewardVideo, false, {}, {}},
        {"an interstitial already there needs no request", false, ShowAdsType::Interstitial, true,
         {AdsCallbackType::NotAvailable}, {}},
        {"an interstitial is loaded", false, ShowAdsType::Interstitial, false, {}, {"LoadInterstitial"}},
    };
    // One wrapper serves all rows. A row that leaves a request waiting leaves it with a reference
    // to that row's own vector, so do not fire notices inside this loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Network().rewardedAvailable = Network().interstitialReady = c.available;
        Results heard;
        const std::size_t before = Network().calls.size();
        if (c.show) ads.ShowAds(P, c.kind, Into(heard));
        else ads.RequestAds(P, c.kind, Into(heard));
        EXPECT_EQ(heard, c.answered);
        EXPECT_EQ(CallsSince(before), c.calls);
    }
}

// Video and interstitial loads wait in separate slots. The first round ends both badly and the
// second ends both well, which also shows that an answered slot can be used again.
TEST_F(IronSourceAdsTest, ALoadRequestHearsTheNoticeOfItsOwnKind) {
    IronSourceAds ads(Network());
    ads.Initialize("key", {});
    Results video, interstitial;
    ads.RequestAds(P, ShowAdsType::RewardVideo, Into(video));
    ads.RequestAds(P, ShowAdsType::Interstitial, Into(interstitial));
    // If the load slot took this close for its answer, the interstitial result would begin with
    // Finished instead of Failed.
    Network().InterstitialClosed();  // a show's notice, not a load's
    Network().AvailabilityChanged(false);
    Network().InterstitialLoadFailed("timeout");
    EXPECT_EQ(video, Results{AdsCallbackType::NotAvailable});
    EXPECT_EQ(interstitial, Results{AdsCallbackType::Failed});
    ads.RequestAds(P, ShowAdsType::RewardVideo, Into(video));
    ads.RequestAds(P, ShowAdsType::Interstitial, Into(interstitial));
    Network().AvailabilityChanged(true);
    Network().InterstitialReady();
    // The first ready notice used up the request, so this second one must add nothing: the list
    // ends with two entries, not three.
    Network().InterstitialReady();
    EXPECT_EQ(video, (Results{AdsCallbackType::NotAvailable, AdsCallbackType::Finished}));
    EXPECT_EQ(interstitial, (Results{AdsCallbackType::Failed, AdsCallbackType::Finished}));
}

// There is one open show for each kind. Starting another of the same kind closes the earlier one
// with Failed at once, so that its caller is not left waiting for a notice that now belongs to the
// newer show.
TEST_F(IronSourceAdsTest, ASecondShowOfOneKindAnswersTheFirstFailedBeforeTakingItsPlace) {
    AdsManager::Instance().Init();
    Network().rewardedAvailable = Network().interstitialReady = true;
    std::vector<AdsCallbackType> posted;
    EventConnection listen(bus, EventID::AdsShowComplete,
                           EventCallback::Anonymous([&](engine::Component*, const EventParam& p) {
                               // The cast needs the exact payload type; a different type in the
                               // event would throw.
                               posted.push_back(std::any_cast<AdsManager::AdsCallbackData>(p).AdsCallbackType);
                           }));
    Results first, second, other;
    AdsManager::Instance().ShowInterstitial(Into(other));
    AdsManager::Instance().ShowRewardedAd(Into(first));
    AdsManager::Instance().ShowRewardedAd(Into(second));
    EXPECT_EQ(first, Results{AdsCallbackType::Failed});
    EXPECT_TRUE(second.empty());
    EXPECT_TRUE(other.empty()) << "the other kind's show is left alone";
    // The reward settles the second show and the close after it finds nothing left to answer. The
    // first callback stays at its single Failed.
    Network().Rewarded();
    Network().RewardedClosed();
    Network().InterstitialClosed();
    EXPECT_EQ(first, Results{AdsCallbackType::Failed});
    EXPECT_EQ(second, Results{AdsCallbackType::Finished});
    EXPECT_EQ(other, Results{AdsCallbackType::Finished});
    // One event for each show, in the order they ended: the replaced video, the second video, then
    // the interstitial.
    EXPECT_EQ(posted, (Results{AdsCallbackType::Failed, AdsCallbackType::Finished, AdsCallbackType::Finished}));
}

// Each Init replaces the wrapper of the scene before. The old one must let go of both the network
// and the bus, or one notice would be handled once for every scene that ever woke.
TEST_F(IronSourceAdsTest, ARetiredWrapperNoLongerHearsTheNetworkOrTheBus) {
    AdsManager& layer = AdsManager::Instance();
    layer.Init();
    Network().rewardedAvailable = true;
    Results retired;
    // Left open on purpose, so that the wrapper is retired while a show is still waiting for its
    // answer.
    layer.ShowRewardedAd(Into(retired));
    for (int i = 0; i < 3; ++i) layer.Init();  // three more scenes woke
    EXPECT_EQ(layer.CountAds(), 1);
    EXPECT_EQ(Network().ListenerCount(), 1) << "subscriptions do not pile up with the scenes";

    // Init has run four times by now. If the three retired wrappers were still on the bus, each
    // pause would be counted four times instead of once.
    bus->PostEvent(bus, EventID::OnApplicationPause, true);
    bus->PostEvent(bus, EventID::OnApplicationPause, false);
    EXPECT_EQ(std::count(Network().calls.begin(), Network().calls.end(), "Pause on"), 1);
    EXPECT_EQ(std::count(Network().calls.begin(), Network().calls.end(), "Pause off"), 1);

    Network().Rewarded();
    Network().RewardedClosed();
    EXPECT_TRUE(retired.empty()) << "the scene that asked is gone";
    Results live;
    layer.ShowRewardedAd(Into(live));
    // Skipped shows two things: the live wrapper does hear the network, and the reward fired
    // earlier, when it had no show open, was not saved up for this one.
    Network().RewardedClosed();
    EXPECT_EQ(live, Results{AdsCallbackType::Skipped});

    // retired but still held: not even its load request hears the network
    IronSourceAds held(Network());
    held.Initialize("key", {});
    EXPECT_EQ(Network().ListenerCount(), 2);
    // With an interstitial ready the request would be answered at once and there would be nothing
    // waiting to retire.
    Network().interstitialReady = false;
    Results loaded;
    held.RequestAds(P, ShowAdsType::Interstitial, Into(loaded));
    held.RemoveEvents();
    EXPECT_EQ(Network().ListenerCount(), 1);
    Network().InterstitialReady();
    EXPECT_TRUE(loaded.empty());

    // a wrapper let go of without being retired leaves nothing behind in the network
    {
        // Here the destructor alone has to take the subscription back, as RemoveEvents is not
        // called. The notice fired after the block would otherwise reach a destroyed wrapper.
        IronSourceAds dropped(Network());
        dropped.Initialize("key", {});
        EXPECT_EQ(Network().ListenerCount(), 2);
    }
    EXPECT_EQ(Network().ListenerCount(), 1);
    Network().AvailabilityChanged(true);
}

TEST_F(IronSourceAdsTest, SetUpRunsOnceAndTheShowLogSwitchAddsTheDebugStepsButNeverTheAdvertiserId) {
    struct Case {
        bool showLog;
        std::vector<std::string> calls;
    };
    // The order is part of the check: the debug steps come before the user id, and the user id
    // before Init. The advertiser list passed in appears in neither row.
    const Case cases[] = {
        {true, {"SetAdaptersDebug on", "ValidateIntegration", "SetUserId", "Init app-key"}},
        {false, {"SetUserId", "Init app-key"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showLog);
        setup->showLog = c.showLog;
        // The list is compared whole, so anything recorded by the case before has to go first.
        Network().calls.clear();
        hellas::test::LogCapture log;
        IronSourceAds ads(Network());
        ads.Initialize("app-key", {"ignored"});
        // The second call must do nothing. A repeat would double the recorded calls and raise the
        // count of the key's log line to two.
        ads.Initialize("app-key", {});
        EXPECT_TRUE(ads.inited());
        EXPECT_EQ(Network().calls, c.calls);
        EXPECT_EQ(log.Count("[IronSource]Init iron source key: app-key"), 1u);
        EXPECT_EQ(log.Contains("[IronSource]Plugin version: scripted-1"), c.showLog);
        for (const auto& [level, line] : log.lines()) EXPECT_EQ(line.find("Advertising"), std::string::npos) << line;
        // retired, it may be set up again
        ads.RemoveEvents();
        EXPECT_FALSE(ads.inited());
    }
}

TEST_F(IronSourceAdsTest, TheDesktopNetworkNeverHasAnAdSoEveryShowEndsAtOnce) {
    // Dropped before Init, since the wrapper gets its network when the manager sets it up.
    scope.reset();  // back to the network of this machine
    AdsManager& layer = AdsManager::Instance();
    layer.Init();
    layer.LoadRewardAds();
    layer.LoadInterstitialAds();
    Step(5);
    EXPECT_FALSE(layer.IsRewardedAdReady());
    EXPECT_FALSE(layer.IsInterstitialAdReady());
    IAds* live = layer.GetAdsFromType(AdsType::IronSourceAds);
    ASSERT_NE(live, nullptr);
    Results heard;
    live->ShowAds(P, ShowAdsType::RewardVideo, Into(heard));
    live->ShowAds(P, ShowAdsType::Interstitial, Into(heard));
    layer.ShowRewardedAd(Into(heard));
    // The answer depends on the way in: the wrapper asked directly says NotAvailable, while the
    // manager's ShowRewardedAd reports Failed for the same missing ad.
    EXPECT_EQ(heard, (Results{AdsCallbackType::NotAvailable, AdsCallbackType::NotAvailable, AdsCallbackType::Failed}));
    layer.Clear();
}

TEST_F(IronSourceAdsTest, TheStubNetworksNeverHaveAnAdAndAnswerAShowWithinTheCall) {
    // The Facebook wrapper is a scene component, and GetAds gives one out only while such an
    // instance exists.
    auto* facebook = engine::GameObject::Create("FacebookAds")->AddComponent<FacebookAds>();
    ASSERT_EQ(FacebookAds::Instance(), facebook);
    for (AdsType type : {AdsType::StubAds, AdsType::AdmobAds, AdsType::FacebookAds}) {
        SCOPED_TRACE(ToString(type));
        // Deleting this pointer at the end of each round must not take the scene's component with
        // it; the object is still used after the loop.
        std::unique_ptr<IAds> ads = AdsManager::GetAds(type);
        ASSERT_NE(ads, nullptr);
        EXPECT_EQ(ads->GetAdsType(), type);
        ads->Initialize("key", {});
        Results requested, shown, hidden;
        ads->RequestAds(P, ShowAdsType::RewardVideo, Into(requested));
        EXPECT_FALSE(ads->CanShowAds(P, ShowAdsType::RewardVideo));
        EXPECT_FALSE(ads->CanShowAds(P, ShowAdsType::Banner));
        ads->ShowAds(P, ShowAdsType::RewardVideo, Into(shown));
        ads->HideAds(P, ShowAdsType::Banner, Into(hidden));
        // A load request on a stub is dropped without an answer, so callers must not wait for one.
        // Show and hide do answer, within the call.
        EXPECT_TRUE(requested.empty());
        EXPECT_EQ(shown, Results{AdsCallbackType::NotAvailable});
        EXPECT_EQ(hidden, Results{AdsCallbackType::NotAvailable});
    }
    // the scene's instance gone, the borrowed wrapper still answers
    std::unique_ptr<IAds> borrowed = AdsManager::GetAds(AdsType::FacebookAds);
    engine::GameObject::Destroy(facebook->gameObject());
    Step();
    Results shown;
    borrowed->ShowAds(P, ShowAdsType::Interstitial, Into(shown));
    EXPECT_EQ(shown, Results{AdsCallbackType::NotAvailable});
    // The same call gave a wrapper before the component was destroyed. Callers of GetAds therefore
    // have to handle null.
    EXPECT_EQ(AdsManager::GetAds(AdsType::FacebookAds), nullptr);
}

}  // namespace
