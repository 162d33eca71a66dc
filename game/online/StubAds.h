#pragma once
#include "game/online/IAds.h"

// A network that never has an ad: a show answers NotAvailable within the call and a load
// request is kept but never answered.
class StubAds : public IAds {
public:
    AdsType GetAdsType() const override { return AdsType::StubAds; }
    void Initialize(const std::string&, const std::vector<std::string>&) override {}
    void RemoveEvents() override { callback = nullptr; }
    void RequestAds(AdsPlacementType, ShowAdsType, const AdsResultCallback& cb) override { callbackRequestAds = cb; }
    bool CanShowAds(AdsPlacementType, ShowAdsType) override { return false; }
    void ShowAds(AdsPlacementType, ShowAdsType, const AdsResultCallback& cb) override {
        callback = cb;
        Answer(callback, AdsCallbackType::NotAvailable);
    }
    void HideAds(AdsPlacementType, ShowAdsType, const AdsResultCallback& cb) override {
        if (cb) cb(AdsCallbackType::NotAvailable);
    }
    void ShowTestUI(ShowAdsType) override {}

protected:
    // Empties the field before the call, so the callback may store the next one.
    static void Answer(AdsResultCallback& field, AdsCallbackType result) {
        AdsResultCallback call = std::move(field);
        field = nullptr;
        if (call) call(result);
    }

    AdsResultCallback callback;
    AdsResultCallback callbackRequestAds;
};
