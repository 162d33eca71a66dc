/*
 * Sets the contract by which the ad layer drives one network: initialize it, request an ad, ask
 * whether it can show, show it, and get the result through a callback.
 */
#pragma once
#include <string>
#include <vector>

#include "game/online/AdsTypes.h"

// One ad network behind the ad layer.
class IAds {
public:
    // Lets an implementation be destroyed through an IAds pointer.
    virtual ~IAds() = default;
    virtual AdsType GetAdsType() const = 0;
    virtual void Initialize(const std::string& appId, const std::vector<std::string>& args) = 0;
    virtual void RemoveEvents() = 0;
    virtual void RequestAds(AdsPlacementType placement, ShowAdsType kind, const AdsResultCallback& callback) = 0;
    virtual bool CanShowAds(AdsPlacementType placement, ShowAdsType kind) = 0;
    virtual void ShowAds(AdsPlacementType placement, ShowAdsType kind, const AdsResultCallback& callback) = 0;
    virtual void HideAds(AdsPlacementType placement, ShowAdsType kind, const AdsResultCallback& callback) = 0;
    virtual void ShowTestUI(ShowAdsType kind) = 0;
};
