/*
 * Registers the ad component and lets the ad layer hold it without owning it. Borrow wraps the
 * instance that woke last in an object with a lifetime of its own, which forwards calls through a
 * handle. Once the component is gone, show and hide still answer with NotAvailable, so a waiting
 * caller gets its callback.
 */
#include "game/online/FacebookAds.h"

HELLAS_REGISTER_COMPONENT(FacebookAds, engine::Component)

namespace {

// The ad layer owns its wrappers, the scene owns the component: this stands between the two.
class BorrowedFacebookAds : public IAds {
public:
    explicit BorrowedFacebookAds(FacebookAds* ads) : ads_(ads) {}
    AdsType GetAdsType() const override { return AdsType::FacebookAds; }
    void Initialize(const std::string& appId, const std::vector<std::string>& args) override {
        if (ads_) ads_->Initialize(appId, args);
    }
    void RemoveEvents() override {
        if (ads_) ads_->RemoveEvents();
    }
    void RequestAds(AdsPlacementType p, ShowAdsType k, const AdsResultCallback& callback) override {
        if (ads_) ads_->RequestAds(p, k, callback);
    }
    bool CanShowAds(AdsPlacementType p, ShowAdsType k) override { return ads_ && ads_->CanShowAds(p, k); }
    void ShowAds(AdsPlacementType p, ShowAdsType k, const AdsResultCallback& callback) override {
        if (ads_) ads_->ShowAds(p, k, callback);
        else if (callback) callback(AdsCallbackType::NotAvailable);
    }
    void HideAds(AdsPlacementType p, ShowAdsType k, const AdsResultCallback& callback) override {
        if (ads_) ads_->HideAds(p, k, callback);
        else if (callback) callback(AdsCallbackType::NotAvailable);
    }
    void ShowTestUI(ShowAdsType k) override {
        if (ads_) ads_->ShowTestUI(k);
    }

private:
    // Tests false once the component is destroyed, so each forwarding call checks it first.
    engine::Handle<FacebookAds> ads_;
};

}  // namespace

// The wrapper stays bound to the instance found here, even if another wakes later.
std::unique_ptr<IAds> FacebookAds::Borrow() {
    FacebookAds* ads = Instance();
    if (!ads) return nullptr;
    return std::make_unique<BorrowedFacebookAds>(ads);
}
