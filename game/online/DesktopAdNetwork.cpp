/*
 * Ends a show at once by notifying that a rewarded video closed, with no reward notice, or that an
 * interstitial failed with code 0 and the no-network text.
 */
#include "game/online/DesktopAdNetwork.h"

#include "game/frame/Log.h"

namespace {

constexpr const char* kNoNetwork = "no ad network on this desktop";

}  // namespace

void DesktopAdNetwork::ValidateIntegration() { Log::Info(std::string("[Ads] Integration: ") + kNoNetwork); }

void DesktopAdNetwork::ShowRewardedVideo() {
    Notify([](IAdNetworkListener& l) { l.OnRewardedVideoClosed(); });
}

void DesktopAdNetwork::ShowInterstitial() {
    Notify([](IAdNetworkListener& l) { l.OnInterstitialShowFailed({0, kNoNetwork}); });
}
