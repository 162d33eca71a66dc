#pragma once
#include <string>

#include "game/online/StubAds.h"

// A second network, never linked: it behaves as the stub. Its notice handlers are written for
// the day a rewarded-video network is connected to them; nothing connects them today.
class AdmobAds : public StubAds {
public:
    AdsType GetAdsType() const override { return AdsType::AdmobAds; }

    void HandleRewardBasedVideoLoaded() { Answer(callbackRequestAds, AdsCallbackType::Finished); }
    void HandleRewardBasedVideoClosed() { Answer(callback, AdsCallbackType::Skipped); }
    void HandleRewardBasedVideoRewarded(const std::string& type, double amount);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoLeftApplication();
};
