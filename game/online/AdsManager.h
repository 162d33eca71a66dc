#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/frame/Singleton.h"
#include "game/online/AdsTypes.h"
#include "game/online/IAds.h"

// The ad layer: the ad-network wrappers behind one interface. Every show that reaches a wrapper
// ends in exactly one result, announced on the bus (AdsShowComplete) before the caller hears it.
class AdsManager : public Singleton<AdsManager> {
public:
    // The parameter of AdsShowComplete.
    struct AdsCallbackData {
        AdsCallbackData() = default;
        AdsCallbackData(::AdsPlacementType placement, ::AdsType ads, ::ShowAdsType show, ::AdsCallbackType result)
            : AdsPlacementType(placement), AdsType(ads), ShowAdsType(show), AdsCallbackType(result) {}
        ::AdsPlacementType AdsPlacementType = ::AdsPlacementType::DEFAULT;
        ::AdsType AdsType = ::AdsType::StubAds;
        ::ShowAdsType ShowAdsType = ::ShowAdsType::RewardVideo;
        ::AdsCallbackType AdsCallbackType = ::AdsCallbackType::Failed;
    };

    // The network the layer loads from: the ad-mediation network (on a desktop, one that never
    // has an ad).
    static constexpr ::AdsType kLiveNetwork = ::AdsType::IronSourceAds;

    // Retires the old wrappers and sets up a fresh live one with the start-up object's app key,
    // so its pause notice is heard on the current scene's bus. Loaded ads live in the network,
    // which the new wrapper speaks to just as the old one did.
    void Init();
    // A new wrapper of that network (for FacebookAds, one over the scene's instance); none for a
    // network this build cannot speak to.
    static std::unique_ptr<IAds> GetAds(AdsType type);

    bool IsRewardedAdReady() { return CanShowAds(AdsPlacementType::DEFAULT, ShowAdsType::RewardVideo); }
    bool IsInterstitialAdReady() { return CanShowAds(AdsPlacementType::DEFAULT, ShowAdsType::Interstitial); }
    bool CanShowAds(AdsPlacementType placement, ShowAdsType kind);

    void ShowRewardedAd(const AdsResultCallback& callback) {
        ShowAds(AdsPlacementType::DEFAULT, ShowAdsType::RewardVideo, callback);
    }
    void ShowInterstitial(const AdsResultCallback& callback) {
        ShowAds(AdsPlacementType::DEFAULT, ShowAdsType::Interstitial, callback);
    }
    // Failed at once, with no bus event, when no wrapper can show one.
    void ShowAds(AdsPlacementType placement, ShowAdsType kind, const AdsResultCallback& callback);

    void LoadRewardAds() { RequestAds(AdsPlacementType::DEFAULT, ShowAdsType::RewardVideo, kLiveNetwork, {}); }
    void LoadInterstitialAds() { RequestAds(AdsPlacementType::DEFAULT, ShowAdsType::Interstitial, kLiveNetwork, {}); }
    // Dropped without a word when no wrapper of that network is in the list.
    void RequestAds(AdsPlacementType placement, ShowAdsType kind, AdsType type, const AdsResultCallback& callback);
    void RequestAllAds(AdsPlacementType placement, ShowAdsType kind, const AdsResultCallback& callback);
    void HideAds(AdsPlacementType placement, ShowAdsType kind, const AdsResultCallback& callback);

    IAds* GetAdsReady(AdsPlacementType placement, ShowAdsType kind);
    IAds* GetAdsFromType(AdsType type);
    int CountAds() const { return static_cast<int>(adsList.size()); }
    // Appends a wrapper after the live one (a test network, say).
    void AddAds(std::unique_ptr<IAds> ads);
    void RemoveAds(IAds* ads);
    // Retires and lets go of every wrapper.
    void Clear();
    static bool IsEditor() { return false; }

private:
    std::string ListText() const;

    std::vector<std::unique_ptr<IAds>> adsList;
};
