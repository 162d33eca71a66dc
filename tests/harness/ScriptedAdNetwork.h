/*
 * Stands in for an ad network, with the test playing the network's part. Commands from the game
 * only add a line to the call list, while questions about availability are answered from flags and
 * leave no line. Nothing follows by itself: a shown ad is rewarded, closed or failed only when the
 * test fires that notice, which Notify passes to the listeners. The scope struct installs the
 * network and clears the ad layer around its life.
 */
#pragma once
#include <string>
#include <vector>

#include "game/online/AdsManager.h"
#include "game/online/IAdNetwork.h"

namespace hellas::test {

// An ad-mediation network for tests: availability is what the test sets, every call is written
// down in order, and each notice is sent when the test fires it.
class ScriptedAdNetwork : public IAdNetwork {
public:
    bool rewardedAvailable = false;
    bool interstitialReady = false;
    std::vector<std::string> calls;  // "Init key", "ShowRewardedVideo", "LoadInterstitial", ...
    // Kept apart because the call list records only that an id was set, not which one.
    std::string userId;

    void Init(const std::string& appKey) override { calls.push_back("Init " + appKey); }
    void SetUserId(const std::string& id) override {
        calls.push_back("SetUserId");
        userId = id;
    }
    void SetAdaptersDebug(bool enabled) override { calls.push_back(enabled ? "SetAdaptersDebug on" : "SetAdaptersDebug off"); }
    void ValidateIntegration() override { calls.push_back("ValidateIntegration"); }
    std::string PluginVersion() const override { return "scripted-1"; }
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "Pause on" : "Pause off"); }
    bool IsRewardedVideoAvailable() override { return rewardedAvailable; }
    void ShowRewardedVideo() override { calls.push_back("ShowRewardedVideo"); }
    void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
    bool IsInterstitialReady() override { return interstitialReady; }
    void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
    void LoadBanner(AdBannerSize, AdBannerPosition) override { calls.push_back("LoadBanner"); }
    void DisplayBanner() override { calls.push_back("DisplayBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }

    // Sends the reward alone. The closing notice is separate, so a test can fire the two in either
    // order or leave one out.
    void Rewarded(int amount = 1, const std::string& name = "coins") {
        Notify([&](IAdNetworkListener& l) { l.OnRewardedVideoRewarded({"DefaultRewardedVideo", name, amount}); });
    }
    void RewardedClosed() {
        Notify([](IAdNetworkListener& l) { l.OnRewardedVideoClosed(); });
    }
    void AvailabilityChanged(bool available) {
        // The flag changes before the notice goes out, so a listener that asks back during it gets
        // the new answer. InterstitialReady keeps the same order.
        rewardedAvailable = available;
        Notify([=](IAdNetworkListener& l) { l.OnRewardedVideoAvailabilityChanged(available); });
    }
    void InterstitialReady() {
        interstitialReady = true;
        Notify([](IAdNetworkListener& l) { l.OnInterstitialReady(); });
    }
    // Failure notices leave interstitialReady as it was; a test that wants it false sets it
    // itself.
    void InterstitialLoadFailed(const std::string& why) {
        Notify([&](IAdNetworkListener& l) { l.OnInterstitialLoadFailed({509, why}); });
    }
    void InterstitialShowFailed(const std::string& why) {
        Notify([&](IAdNetworkListener& l) { l.OnInterstitialShowFailed({520, why}); });
    }
    // Closing does not use up the ad: interstitialReady stays true until the test changes it.
    void InterstitialClosed() {
        Notify([](IAdNetworkListener& l) { l.OnInterstitialClosed(); });
    }
    void BannerLoadFailed(const std::string& why) {
        Notify([&](IAdNetworkListener& l) { l.OnBannerLoadFailed({606, why}); });
    }
};

// Makes the scripted network the process's one for the life of a test, with the ad layer empty
// at both ends so no wrapper outlives it.
struct ScriptedAdNetworkScope {
    // As a member it is built before the constructor body and destroyed after the destructor body,
    // so the installed pointer is valid for the whole scope.
    ScriptedAdNetwork network;
    ScriptedAdNetworkScope() {
        AdsManager::Instance().Clear();
        IAdNetwork::Use(&network);
    }
    ~ScriptedAdNetworkScope() {
        // The layer is emptied first and the network is withdrawn after it, both before the member
        // is destroyed.
        AdsManager::Instance().Clear();
        IAdNetwork::Use(nullptr);
    }
    // A copy's destructor would withdraw the network while the first scope was still using it.
    ScriptedAdNetworkScope(const ScriptedAdNetworkScope&) = delete;
    ScriptedAdNetworkScope& operator=(const ScriptedAdNetworkScope&) = delete;
};

}  // namespace hellas::test
