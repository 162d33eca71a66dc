#include "game/online/AdsManager.h"

#include "game/frame/GameSetup.h"
#include "game/online/StubAds.h"

void AdsManager::Init() {
    for (auto& ads : adsList) ads->RemoveEvents();
    adsList.clear();
    // No ad network is linked into this build.
    adsList.push_back(std::make_unique<StubAds>());
    GameSetup* setup = GameSetup::Instance();
    adsList.back()->Initialize(setup ? setup->IronSourceAppId() : std::string(), {});
}

void AdsManager::LoadRewardAds(AdsPlacementType placement, const AdsResultCallback& callback) {
    for (auto& ads : adsList) ads->RequestAds(placement, ShowAdsType::RewardVideo, callback);
}

void AdsManager::LoadInterstitialAds(AdsPlacementType placement, const AdsResultCallback& callback) {
    for (auto& ads : adsList) ads->RequestAds(placement, ShowAdsType::Interstitial, callback);
}
