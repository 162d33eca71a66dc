#pragma once
#include <memory>

#include "engine/core/GameObject.h"
#include "game/online/IAds.h"

// A scene-placed network that never has an ad: every show and hide answers NotAvailable.
class FacebookAds : public engine::Component, public IAds {
    HELLAS_COMPONENT(FacebookAds)
public:
    // The one that woke last; none until one wakes.
    static FacebookAds* Instance() { return instance_.Get(); }
    // A wrapper the ad layer can own that speaks through the scene's instance; none when no
    // instance has woken. Once the instance is gone it answers as the instance would have.
    static std::unique_ptr<IAds> Borrow();

    AdsType GetAdsType() const override { return AdsType::FacebookAds; }
    void Initialize(const std::string&, const std::vector<std::string>&) override {}
    void RemoveEvents() override {}
    void RequestAds(AdsPlacementType, ShowAdsType, const AdsResultCallback&) override {}
    bool CanShowAds(AdsPlacementType, ShowAdsType) override { return false; }
    void ShowAds(AdsPlacementType, ShowAdsType, const AdsResultCallback& callback) override {
        if (callback) callback(AdsCallbackType::NotAvailable);
    }
    void HideAds(AdsPlacementType, ShowAdsType, const AdsResultCallback& callback) override {
        if (callback) callback(AdsCallbackType::NotAvailable);
    }
    void ShowTestUI(ShowAdsType) override {}

protected:
    void Awake() override { instance_.Reset(this); }

private:
    static inline engine::Handle<FacebookAds> instance_;
};
