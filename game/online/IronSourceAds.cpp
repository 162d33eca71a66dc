/*
 * Turns ad calls into network calls, and network notices back into answers for the callers.
 * Initialize subscribes to the network and to pause events; after that a request or a show parks
 * its callback in a slot picked by ad kind. The matching notice later takes the callback out of
 * the slot and answers it. Requests and shows use separate slots, so a load notice cannot answer a
 * waiting show. RemoveEvents ends the subscriptions and lets Initialize run again.
 */
#include "game/online/IronSourceAds.h"

#include <utility>

#include "game/frame/EventDispatcher.h"
#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"
#include "game/online/IGameServices.h"

namespace {

// The id of the game services' local user, empty when there is none.
std::string PlatformUserId() {
    const IGameServices* services = IGameServices::Current();
    return services ? services->UserId() : std::string();
}

}  // namespace

// It loops because a callback answered Failed may start another show and refill the slot, and that
// one must be answered too before it is overwritten. Request slots are built with answerReplaced_
// false, so a newer request simply replaces the waiting callback.
void IronSourceAds::Slot::Store(const AdsResultCallback& callback) {
    // The show waiting here will never end now: tell it so, rather than leave its caller
    // waiting (a battle exit that loads the next scene in its callback would hang).
    while (answerReplaced_ && callback_) Invoke(AdsCallbackType::Failed);
    callback_ = callback;
}

void IronSourceAds::Slot::Invoke(AdsCallbackType result) {
    AdsResultCallback call = std::exchange(callback_, nullptr);
    if (call) call(result);
}

IronSourceAds::IronSourceAds(IAdNetwork& network) : network_(network) {}

// Needed even without RemoveEvents, since the network outlives the wrapper and would keep a
// dangling listener; removing twice does no harm.
IronSourceAds::~IronSourceAds() { network_.RemoveListener(this); }

void IronSourceAds::Initialize(const std::string& appId, const std::vector<std::string>&) {
    if (inited_) return;
    const std::string userId = PlatformUserId();
    pause_ = EventConnection(EventDispatcher::Instance(), EventID::OnApplicationPause,
                             EventCallback::Bind(this, &IronSourceAds::HandleOnApplicationPause));
    Log::Info("[IronSource]Init iron source key: " + appId);
    const GameSetup* setup = GameSetup::Instance();
    if (setup && setup->ShowLog()) {
        network_.SetAdaptersDebug(true);
        Log::Info("[IronSource]Plugin version: " + network_.PluginVersion());
        // The device's advertiser id is personal data: it is neither read nor logged.
        network_.ValidateIntegration();
    }
    // The user id and the listener are in place before Init, so a notice sent during Init is
    // already heard. The id is empty without game services or before sign-in.
    network_.SetUserId(userId);
    network_.AddListener(this);
    network_.Init(appId);
    inited_ = true;
}

void IronSourceAds::RemoveEvents() {
    inited_ = false;
    callbackRewardVideo.Clear();
    callbackInterstitial.Clear();
    pause_.Disconnect();
    network_.RemoveListener(this);
}

// Null means the kind has no pending slot, as with Banner and Video; the static Invoke accepts
// null.
IronSourceAds::Slot* IronSourceAds::ShowSlot(ShowAdsType kind) {
    if (kind == ShowAdsType::RewardVideo) return &callbackRewardVideo;
    if (kind == ShowAdsType::Interstitial) return &callbackInterstitial;
    return nullptr;
}

IronSourceAds::Slot* IronSourceAds::RequestSlot(ShowAdsType kind) {
    if (kind == ShowAdsType::RewardVideo) return &callbackRequestRewardVideo;
    if (kind == ShowAdsType::Interstitial) return &callbackRequestInterstitial;
    return nullptr;
}

void IronSourceAds::RequestAds(AdsPlacementType placement, ShowAdsType kind, const AdsResultCallback& callback) {
    Slot* slot = RequestSlot(kind);
    if (slot) slot->Store(callback);
    if (CanShowAds(placement, kind)) {
        Invoke(slot, AdsCallbackType::NotAvailable);
        return;
    }
    Log::Info("[IronSource] Request ads type: " + ToString(kind));
    // A rewarded video needs no call here: the network fetches those by itself, and its next
    // availability notice answers the request.
    if (kind == ShowAdsType::Interstitial) network_.LoadInterstitial();
    else if (kind == ShowAdsType::Banner) network_.LoadBanner(AdBannerSize::Standard, AdBannerPosition::Bottom);
}

bool IronSourceAds::CanShowAds(AdsPlacementType, ShowAdsType kind) {
    switch (kind) {
    case ShowAdsType::RewardVideo: return network_.IsRewardedVideoAvailable();
    case ShowAdsType::Interstitial: return network_.IsInterstitialReady();
    // The network interface has no readiness query for banners.
    case ShowAdsType::Banner: return true;
    case ShowAdsType::Video: return false;
    }
    return false;
}

void IronSourceAds::ShowAds(AdsPlacementType placement, ShowAdsType kind, const AdsResultCallback& callback) {
    Slot* slot = ShowSlot(kind);
    // Stored before the network is called, so a notice arriving during the show call finds its
    // callback. This also answers a waiting show Failed, even if the new one then proves
    // unavailable.
    if (slot) slot->Store(callback);
    if (!CanShowAds(placement, kind)) {
        Invoke(slot, AdsCallbackType::NotAvailable);
        return;
    }
    if (kind == ShowAdsType::RewardVideo) network_.ShowRewardedVideo();
    else if (kind == ShowAdsType::Interstitial) network_.ShowInterstitial();
    else if (kind == ShowAdsType::Banner) network_.DisplayBanner();
}

void IronSourceAds::HideAds(AdsPlacementType, ShowAdsType, const AdsResultCallback& callback) {
    // The banner is the one format the network can hide, so the kind is ignored and the answer
    // comes at once, without a slot.
    network_.HideBanner();
    if (callback) callback(AdsCallbackType::Finished);
}

void IronSourceAds::ShowTestUI(ShowAdsType) { network_.ValidateIntegration(); }

void IronSourceAds::HandleOnApplicationPause(engine::Component*, const EventParam& param) {
    // The pointer form of any_cast gives null for another type instead of throwing, so an event
    // without a bool is ignored.
    const bool* paused = std::any_cast<bool>(&param);
    if (!paused) return;
    network_.OnApplicationPause(*paused);
    Log::Info(std::string("[IronSource]OnApplicationPause") + (*paused ? "True" : "False"));
}

// The first of "rewarded" and "closed" decides a rewarded show: the slot is empty for the second.
void IronSourceAds::OnRewardedVideoRewarded(const AdNetworkPlacement& placement) {
    Log::Info("[IronSource]I got RewardedVideoAdRewardedEvent, amount = " + std::to_string(placement.rewardAmount) +
              " name = " + placement.rewardName);
    callbackRewardVideo.Invoke(AdsCallbackType::Finished);
}

void IronSourceAds::OnRewardedVideoClosed() {
    Log::Info("[IronSource]I got RewardedVideoAdClosedEvent");
    callbackRewardVideo.Invoke(AdsCallbackType::Skipped);
}

void IronSourceAds::OnRewardedVideoAvailabilityChanged(bool available) {
    // The first change after a request settles it either way; later changes find the slot empty
    // until a new request is stored.
    callbackRequestRewardVideo.Invoke(available ? AdsCallbackType::Finished : AdsCallbackType::NotAvailable);
}

void IronSourceAds::OnInterstitialReady() { callbackRequestInterstitial.Invoke(AdsCallbackType::Finished); }

void IronSourceAds::OnInterstitialLoadFailed(const AdNetworkError& error) {
    Log::Error("[IronSource]" + error.description);
    callbackRequestInterstitial.Invoke(AdsCallbackType::Failed);
}

void IronSourceAds::OnInterstitialShowFailed(const AdNetworkError& error) {
    Log::Error("[IronSource]" + error.description);
    callbackInterstitial.Invoke(AdsCallbackType::Failed);
}

void IronSourceAds::OnInterstitialClosed() { callbackInterstitial.Invoke(AdsCallbackType::Finished); }

// Banners have no slot, so a failed load is only logged.
void IronSourceAds::OnBannerLoadFailed(const AdNetworkError& error) { Log::Error("[IronSource]" + error.description); }
