#pragma once
#include "game/online/IAdNetwork.h"

// The network of a desktop: there is no ad network on this machine, so nothing ever loads and
// no ad is ever available. A show asked for all the same ends at once, so no caller waits.
class DesktopAdNetwork : public IAdNetwork {
public:
    void Init(const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void SetAdaptersDebug(bool) override {}
    void ValidateIntegration() override;
    std::string PluginVersion() const override { return "desktop (no ad network)"; }
    void OnApplicationPause(bool) override {}

    bool IsRewardedVideoAvailable() override { return false; }
    void ShowRewardedVideo() override;

    void LoadInterstitial() override {}
    bool IsInterstitialReady() override { return false; }
    void ShowInterstitial() override;

    void LoadBanner(AdBannerSize, AdBannerPosition) override {}
    void DisplayBanner() override {}
    void HideBanner() override {}
};
