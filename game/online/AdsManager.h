#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/frame/Singleton.h"
#include "game/online/AdsTypes.h"
#include "game/online/IAds.h"

// The ad layer: the ad-network wrappers behind one interface.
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

    // Lets go of the old wrappers and sets up the network with the start-up object's app key.
    void Init();
    void LoadRewardAds(AdsPlacementType placement = AdsPlacementType::DEFAULT, const AdsResultCallback& callback = {});
    void LoadInterstitialAds(AdsPlacementType placement = AdsPlacementType::DEFAULT,
                             const AdsResultCallback& callback = {});

private:
    std::vector<std::unique_ptr<IAds>> adsList;
};
