#pragma once
#include "game/online/IAds.h"

// The network of a build without an ad network: nothing ever loads, so a show answers
// NotAvailable within the call and a load request is never answered.
class StubAds : public IAds {
public:
    AdsType GetAdsType() const override { return AdsType::StubAds; }
    void Initialize(const std::string&, const std::vector<std::string>&) override {}
    void RemoveEvents() override { callback = nullptr; }
    void RequestAds(AdsPlacementType, ShowAdsType, const AdsResultCallback& cb) override { callbackRequestAds = cb; }
    bool CanShowAds(AdsPlacementType, ShowAdsType) override { return false; }
    void ShowAds(AdsPlacementType, ShowAdsType, const AdsResultCallback& cb) override {
        callback = cb;
        AdsResultCallback answer = std::move(callback);
        callback = nullptr;
        if (answer) answer(AdsCallbackType::NotAvailable);
    }
    void HideAds(AdsPlacementType, ShowAdsType, const AdsResultCallback& cb) override {
        if (cb) cb(AdsCallbackType::NotAvailable);
    }
    void ShowTestUI(ShowAdsType) override {}

private:
    AdsResultCallback callback;
    AdsResultCallback callbackRequestAds;
};
