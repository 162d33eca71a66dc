/*
 * Drives AdsManagerBackup with a scripted advertising facility in place of a real one. The
 * component asks the facility which placements are ready, starts a show and registers as a
 * listener; the test then sends the completed or skipped notice itself and checks what the
 * caller's callback heard. The facility must be installed through Use before the component's Init.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/online/AdsManagerBackup.h"
#include "harness/EngineFixture.h"

namespace {

// A facility whose ready placements the test names; notices are sent by hand.
class ScriptedFacility : public IAdvertisingFacility {
public:
    // One set serves both kinds of ad, so a name put here is ready as rewarded and as
    // interstitial.
    std::set<std::string> ready;
    std::vector<std::string> shows;
    // Pointers are borrowed: the component adds itself and has to remove itself before it is gone.
    std::vector<IAdvertisingListener*> listeners;
    std::vector<std::string> consent;

    std::string DefaultPlacement() const override { return "DefaultPlacement"; }
    bool IsRewardedAdReady(const std::string& p) override { return ready.count(p) > 0; }
    void ShowRewardedAd(const std::string& p) override { shows.push_back("rewarded " + p); }
    bool IsInterstitialAdReady(const std::string& p) override { return ready.count(p) > 0; }
    void ShowInterstitialAd(const std::string& p) override { shows.push_back("interstitial " + p); }
    void GrantDataPrivacyConsent(const std::string& n) override { consent.push_back("grant " + n); }
    void RevokeDataPrivacyConsent(const std::string& n) override { consent.push_back("revoke " + n); }
    bool DataPrivacyConsent(const std::string& n) override {
        consent.push_back("read " + n);
        return false;
    }
    void AddListener(IAdvertisingListener* l) override { listeners.push_back(l); }
    void RemoveListener(IAdvertisingListener* l) override { std::erase(listeners, l); }

    void Completed(bool rewarded) {
        // Walks a copy of the list, so a listener may remove itself while it is being notified.
        // The name "x" matches no placement, so an answer cannot depend on it.
        for (IAdvertisingListener* l : std::vector(listeners))
            rewarded ? l->OnRewardedAdCompleted("x") : l->OnInterstitialAdCompleted("x");
    }
    void Skipped() {
        for (IAdvertisingListener* l : std::vector(listeners)) l->OnRewardedAdSkipped("x");
    }
};

class AdsManagerBackupTest : public hellas::test::EngineFixture {
protected:
    void TearDown() override {
        // The facility is a member of this fixture, so the global pointer to it is withdrawn
        // before the member is destroyed.
        IAdvertisingFacility::Use(nullptr);
        EngineFixture::TearDown();
    }
    AdsManagerBackup* Make() { return engine::GameObject::Create("Ads")->AddComponent<AdsManagerBackup>(); }
    // The callback keeps a reference to out, so the vector must live until the show has been
    // answered.
    std::function<void(bool)> Into(std::vector<bool>& out) {
        return [&out](bool done) { out.push_back(done); };
    }
    ScriptedFacility facility;
};

TEST_F(AdsManagerBackupTest, TheBestReadyPlacementIsShownAndItsNoticeAnswersTheCaller) {
    IAdvertisingFacility::Use(&facility);
    AdsManagerBackup* ads = Make();
    ads->Init();
    EXPECT_EQ(facility.consent, (std::vector<std::string>{"grant AdMob", "revoke AdMob", "read AdMob"}));
    ASSERT_EQ(facility.listeners.size(), 1u);

    EXPECT_FALSE(ads->IsRewardedAdReady());
    // The default placement is ready too, so the shows below prove that reward_medium is preferred
    // to it.
    facility.ready = {"reward_medium", "DefaultPlacement", "interstitial_high"};
    EXPECT_TRUE(ads->IsRewardedAdReady());
    EXPECT_TRUE(ads->IsInterstitialAdReady());
    std::vector<bool> first, second, inter;
    ads->ShowRewardedAd(Into(first));
    ads->ShowRewardedAd(Into(second));  // takes the place of the first, which hears false
    ads->ShowInterstitial(Into(inter));
    facility.Completed(true);
    // The second caller has already been answered, so this late notice must not add a false to its
    // list. The waiting interstitial is not touched by it either.
    facility.Skipped();  // after the end: nobody waits
    facility.Completed(false);
    EXPECT_EQ(facility.shows, (std::vector<std::string>{"rewarded reward_medium", "rewarded reward_medium",
                                                        "interstitial interstitial_high"}));
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_EQ(inter, std::vector<bool>{true});

    // the placement is forgotten with the show: the next one goes to the default
    std::vector<bool> skipped;
    // The ready set still holds reward_medium, but IsRewardedAdReady has not been called since the
    // last show ended. The readiness check picks the placement; the show only uses the one
    // remembered.
    ads->ShowRewardedAd(Into(skipped));
    facility.Skipped();
    EXPECT_EQ(facility.shows.back(), "rewarded DefaultPlacement");
    EXPECT_EQ(skipped, std::vector<bool>{false});

    engine::GameObject::Destroy(ads->gameObject());
    // Destruction is carried out during the step, and only then is the listener list checked.
    Step();
    EXPECT_TRUE(facility.listeners.empty());
}

TEST_F(AdsManagerBackupTest, WithoutAFacilityNothingIsReadyAndAShowAnswersFalseAtOnce) {
    AdsManagerBackup* ads = Make();
    ads->Init();
    EXPECT_FALSE(ads->IsRewardedAdReady());
    EXPECT_FALSE(ads->IsInterstitialAdReady());
    std::vector<bool> heard;
    // No step runs before the check, so both answers must come within the calls.
    ads->ShowRewardedAd(Into(heard));
    ads->ShowInterstitial(Into(heard));
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));
}

}  // namespace
