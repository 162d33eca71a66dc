/*
 * Checks how AdsManager turns one ad show into an event on the scene's bus and a call to the
 * caller. The fixture listens to the bus and hands out a callback; both write into one list, so
 * their relative order can be compared. AdsManager is a singleton, so it is cleared on both sides
 * of each test. The scene has to exist before the connection is made, since the bus comes from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame/EventDispatcher.h"
#include "game/online/AdsManager.h"
#include "game/online/StubAds.h"
#include "harness/TestAds.h"
#include "game/player/PlayerDataFixture.h"

namespace {

using hellas::test::TestAdsScope;

// The ad layer over the bus of a scene: what the caller heard and what the bus carried, in order.
class AdsManagerTest : public hellas::test::PlayerDataFixture {
protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        MakeScene();
        AdsManager::Instance().Clear();
        listen = EventConnection(bus, EventID::AdsShowComplete, EventCallback::Bind(this, &AdsManagerTest::OnShown));
    }
    void TearDown() override {
        // The connection is bound to this fixture, so it is cut before the scene and the fixture
        // go away.
        listen.Disconnect();
        AdsManager::Instance().Clear();
        PlayerDataFixture::TearDown();
    }
    void OnShown(engine::Component* sender, const EventParam& param) {
        EXPECT_EQ(sender, bus);
        // The pointer form of any_cast gives null on a wrong type instead of throwing, so the
        // check below can report it.
        const auto* data = std::any_cast<AdsManager::AdsCallbackData>(&param);
        ASSERT_NE(data, nullptr);
        order.push_back("bus " + std::to_string(static_cast<int>(data->AdsCallbackType)));
        posted.push_back(*data);
    }
    AdsResultCallback Caller() {
        return [this](AdsCallbackType r) { order.push_back("caller " + std::to_string(static_cast<int>(r))); };
    }

    EventConnection listen;
    std::vector<std::string> order;
    std::vector<AdsManager::AdsCallbackData> posted;
};

TEST_F(AdsManagerTest, WithoutAReadyNetworkEveryShowFailsAtOnceAndNothingIsPosted) {
    AdsManager& ads = AdsManager::Instance();
    ads.ShowRewardedAd(Caller());  // before Init: no wrapper at all
    ads.Init();
    // A second Init must not register the network again, which the count of 1 confirms.
    ads.Init();
    EXPECT_EQ(ads.CountAds(), 1);
    EXPECT_FALSE(ads.IsRewardedAdReady());
    EXPECT_FALSE(ads.IsInterstitialAdReady());
    ads.LoadRewardAds();
    ads.LoadInterstitialAds();
    ads.ShowInterstitial(Caller());
    // One entry comes from the rewarded show before Init, the other from the interstitial show
    // after it. Both callers are answered although no ad ran.
    EXPECT_EQ(order, (std::vector<std::string>{"caller 0", "caller 0"}));
    EXPECT_TRUE(posted.empty());

    // The stub itself answers a show within the call.
    StubAds stub;
    std::vector<AdsCallbackType> answers;
    stub.ShowAds(AdsPlacementType::DEFAULT, ShowAdsType::RewardVideo, [&](AdsCallbackType r) { answers.push_back(r); });
    EXPECT_EQ(answers, std::vector<AdsCallbackType>{AdsCallbackType::NotAvailable});
}

TEST_F(AdsManagerTest, EachShowEndsInOneResultPostedBeforeTheCallerHearsItThenTheNextAdIsAskedFor) {
    struct Case {
        ShowAdsType kind;
        AdsCallbackType result;
    };
    const Case cases[] = {
        {ShowAdsType::RewardVideo, AdsCallbackType::Finished},
        {ShowAdsType::RewardVideo, AdsCallbackType::Skipped},
        {ShowAdsType::Interstitial, AdsCallbackType::Finished},
        {ShowAdsType::Interstitial, AdsCallbackType::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + static_cast<int>(c.result));
        // A new scope for each row keeps the recorded requests of one show out of the next.
        TestAdsScope network;
        network.shared.rewardReady = network.shared.interstitialReady = true;
        // Holding the answer back lets the test look at the state between the show and its result.
        network.shared.answerAtOnce = false;
        order.clear();
        posted.clear();
        AdsManager::Instance().ShowAds(AdsPlacementType::DEFAULT, c.kind, Caller());
        EXPECT_TRUE(order.empty());  // the network has not answered yet
        // The next ad is asked for only after the current show has ended.
        EXPECT_TRUE(network.shared.requests.empty());
        ASSERT_TRUE(network.shared.Answer(c.result));
        const std::string r = std::to_string(static_cast<int>(c.result));
        EXPECT_EQ(order, (std::vector<std::string>{"bus " + r, "caller " + r}));
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].ShowAdsType, c.kind);
        EXPECT_EQ(posted[0].AdsType, AdsManager::kLiveNetwork);
        // Exactly one request, of the kind just shown, follows whether the ad finished, was
        // skipped or failed.
        EXPECT_EQ(network.shared.requests, std::vector<ShowAdsType>{c.kind});
    }
}

TEST_F(AdsManagerTest, ANetworkThatAnswersTwiceIsHeardOnce) {
    TestAdsScope network;
    network.shared.rewardReady = true;
    network.shared.answerAtOnce = false;
    AdsResultCallback inner;
    AdsManager::Instance().ShowRewardedAd(Caller());
    // Copied before the answer, so the same callback can be called a second time as a misbehaving
    // network would.
    inner = network.shared.pending;
    network.shared.Answer(AdsCallbackType::Finished);
    inner(AdsCallbackType::Skipped);
    // Finished has the number 2. The later Skipped leaves no trace on the bus or with the caller.
    EXPECT_EQ(order, (std::vector<std::string>{"bus 2", "caller 2"}));
    EXPECT_EQ(posted.size(), 1u);
}

}  // namespace
