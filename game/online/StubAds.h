#pragma once
#include "game/online/IAds.h"

// The network of a build without an ad network: nothing ever loads, so every request and show
// answers NotAvailable.
class StubAds : public IAds {
public:
    AdsType GetAdsType() const override { return AdsType::StubAds; }
    void Initialize(const std::string&, const std::vector<std::string>&) override {}
    void RemoveEvents() override {}
    void RequestAds(AdsPlacementType, ShowAdsType, const AdsResultCallback& callback) override {
        if (callback) callback(AdsCallbackType::NotAvailable);
    }
    bool CanShowAds(AdsPlacementType, ShowAdsType) override { return false; }
    void ShowAds(AdsPlacementType, ShowAdsType, const AdsResultCallback& callback) override {
        if (callback) callback(AdsCallbackType::NotAvailable);
    }
    void HideAds(AdsPlacementType, ShowAdsType, const AdsResultCallback& callback) override {
        if (callback) callback(AdsCallbackType::NotAvailable);
    }
    void ShowTestUI(ShowAdsType) override {}
};
