#pragma once
#include <string>
#include <vector>

#include "game/frame/EventConnection.h"
#include "game/online/IAdNetwork.h"
#include "game/online/IAds.h"

// The live wrapper: drives the ad-mediation network (rewarded videos, interstitials, a banner)
// and turns its notices into results. A callback is answered at most once; a show's callback
// exactly once, since a second show of the same kind answers the first one Failed instead of
// dropping it. Made afresh by every start-up object; the network outlives it.
class IronSourceAds : public IAds, private IAdNetworkListener {
public:
    explicit IronSourceAds(IAdNetwork& network = IAdNetwork::Current());
    ~IronSourceAds() override;
    IronSourceAds(const IronSourceAds&) = delete;
    IronSourceAds& operator=(const IronSourceAds&) = delete;

    AdsType GetAdsType() const override { return AdsType::IronSourceAds; }
    void Initialize(const std::string& appId, const std::vector<std::string>& args) override;
    // Retires the wrapper: its pending shows are let go and it stops hearing the network and
    // the bus, so a retired wrapper is never called into again.
    void RemoveEvents() override;
    void RequestAds(AdsPlacementType placement, ShowAdsType kind, const AdsResultCallback& callback) override;
    bool CanShowAds(AdsPlacementType placement, ShowAdsType kind) override;
    void ShowAds(AdsPlacementType placement, ShowAdsType kind, const AdsResultCallback& callback) override;
    void HideAds(AdsPlacementType placement, ShowAdsType kind, const AdsResultCallback& callback) override;
    void ShowTestUI(ShowAdsType kind) override;

    bool inited() const { return inited_; }
    void HandleOnApplicationPause(engine::Component* sender, const EventParam& param);

private:
    // One pending callback. Answering empties the slot before the call, so the callback may
    // store the next one.
    class Slot {
    public:
        explicit Slot(bool answerReplaced) : answerReplaced_(answerReplaced) {}
        void Store(const AdsResultCallback& callback);
        void Invoke(AdsCallbackType result);
        void Clear() { callback_ = nullptr; }

    private:
        AdsResultCallback callback_;
        bool answerReplaced_;
    };
    Slot* ShowSlot(ShowAdsType kind);
    Slot* RequestSlot(ShowAdsType kind);
    static void Invoke(Slot* slot, AdsCallbackType result) {
        if (slot) slot->Invoke(result);
    }

    void OnRewardedVideoRewarded(const AdNetworkPlacement& placement) override;
    void OnRewardedVideoClosed() override;
    void OnRewardedVideoAvailabilityChanged(bool available) override;
    void OnInterstitialReady() override;
    void OnInterstitialLoadFailed(const AdNetworkError& error) override;
    void OnInterstitialShowFailed(const AdNetworkError& error) override;
    void OnInterstitialClosed() override;
    void OnBannerLoaded() override {}
    void OnBannerLoadFailed(const AdNetworkError& error) override;

    IAdNetwork& network_;
    bool inited_ = false;
    Slot callbackRewardVideo{true};
    Slot callbackInterstitial{true};
    Slot callbackRequestRewardVideo{false};
    Slot callbackRequestInterstitial{false};
    EventConnection pause_;
};
