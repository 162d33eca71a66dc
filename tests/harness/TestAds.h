#pragma once
#include <vector>

#include "game/online/AdsManager.h"
#include "game/online/IAds.h"

namespace hellas::test {

// An ad network for tests: ready when told, answering each show with the result it is given,
// at once or when the test says so.
class TestAds : public IAds {
public:
    struct Shared {
        bool rewardReady = false;
        bool interstitialReady = false;
        AdsCallbackType result = AdsCallbackType::Finished;
        bool answerAtOnce = true;
        std::vector<ShowAdsType> shows;
        std::vector<ShowAdsType> requests;
        AdsResultCallback pending;
        // Answers the show still waiting; false when there is none.
        bool Answer(AdsCallbackType r) {
            if (!pending) return false;
            AdsResultCallback call = std::move(pending);
            pending = nullptr;
            call(r);
            return true;
        }
    };

    explicit TestAds(Shared& shared) : s(shared) {}
    AdsType GetAdsType() const override { return AdsManager::kLiveNetwork; }
    void Initialize(const std::string&, const std::vector<std::string>&) override {}
    void RemoveEvents() override { s.pending = nullptr; }
    void RequestAds(AdsPlacementType, ShowAdsType kind, const AdsResultCallback&) override { s.requests.push_back(kind); }
    bool CanShowAds(AdsPlacementType, ShowAdsType kind) override {
        return kind == ShowAdsType::RewardVideo ? s.rewardReady : kind == ShowAdsType::Interstitial && s.interstitialReady;
    }
    void ShowAds(AdsPlacementType, ShowAdsType kind, const AdsResultCallback& callback) override {
        s.shows.push_back(kind);
        s.pending = callback;
        if (s.answerAtOnce) s.Answer(s.result);
    }
    void HideAds(AdsPlacementType, ShowAdsType, const AdsResultCallback&) override {}
    void ShowTestUI(ShowAdsType) override {}

private:
    Shared& s;
};

// Puts a test network in the ad layer in place of the live wrapper for the life of a test. Make
// it once the test's scene is loaded: every start-up object that wakes puts a fresh live wrapper
// in the ad layer in place of whatever was there.
struct TestAdsScope {
    TestAds::Shared shared;
    TestAdsScope() {
        AdsManager::Instance().Clear();
        AdsManager::Instance().AddAds(std::make_unique<TestAds>(shared));
    }
    ~TestAdsScope() { AdsManager::Instance().Clear(); }
};

}  // namespace hellas::test
