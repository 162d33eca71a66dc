/*
 * Picks the first wrapper in list order that can show an ad, hands it the show, and on its first
 * answer posts the bus event, calls the caller back and asks the same network for the next ad.
 * Init must run, or a wrapper be added, before anything can be ready: with an empty list a show
 * answers Failed and a request goes nowhere. The list owns the wrappers, so a pointer handed out
 * by a lookup dies with RemoveAds, Clear or Init.
 */
#include "game/online/AdsManager.h"

#include <algorithm>

#include "game/frame/EventDispatcher.h"
#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"
#include "game/online/AdmobAds.h"
#include "game/online/FacebookAds.h"
#include "game/online/IronSourceAds.h"
#include "game/online/StubAds.h"

void AdsManager::Init() {
    // Without this a second Init would leave two wrappers of the live network in the list.
    Clear();
    std::unique_ptr<IAds> live = GetAds(kLiveNetwork);
    if (!live) return;
    GameSetup* setup = GameSetup::Instance();
    live->Initialize(setup ? setup->IronSourceAppId() : std::string(), {});
    adsList.push_back(std::move(live));
}

std::unique_ptr<IAds> AdsManager::GetAds(AdsType type) {
    switch (type) {
    case AdsType::StubAds: return std::make_unique<StubAds>();
    case AdsType::AdmobAds: return std::make_unique<AdmobAds>();
    case AdsType::IronSourceAds: return std::make_unique<IronSourceAds>();
    case AdsType::FacebookAds: return FacebookAds::Borrow();
    }
    Log::Error("[Ads] Not implement: " + ToString(type));
    return nullptr;
}

bool AdsManager::CanShowAds(AdsPlacementType placement, ShowAdsType kind) { return GetAdsReady(placement, kind) != nullptr; }

IAds* AdsManager::GetAdsReady(AdsPlacementType placement, ShowAdsType kind) {
    // List order is priority: the wrapper from Init is asked first, and one appended by AddAds
    // gets its turn only when those before it cannot show.
    for (auto& ads : adsList)
        if (ads->CanShowAds(placement, kind)) return ads.get();
    return nullptr;
}

IAds* AdsManager::GetAdsFromType(AdsType type) {
    for (auto& ads : adsList)
        if (ads->GetAdsType() == type) return ads.get();
    return nullptr;
}

void AdsManager::ShowAds(AdsPlacementType placement, ShowAdsType kind, const AdsResultCallback& callback) {
    Log::Info("[Ads] Show ads: " + ListText());
    IAds* ads = GetAdsReady(placement, kind);
    if (!ads) {
        if (callback) callback(AdsCallbackType::Failed);
        return;
    }
    const AdsType type = ads->GetAdsType();
    // A wrapper may answer twice by mistake; the caller and the bus hear only the first answer.
    auto answered = std::make_shared<bool>(false);
    // The flag is shared because std::function may copy this lambda, and all copies must see the
    // same first answer.
    ads->ShowAds(placement, kind, [this, placement, kind, type, callback, answered](AdsCallbackType result) {
        if (*answered) return;
        *answered = true;
        if (EventDispatcher* bus = EventDispatcher::Instance())
            bus->PostEvent(bus, EventID::AdsShowComplete, AdsCallbackData(placement, type, kind, result));
        if (callback) callback(result);
        // The refill asks for the same kind from the network that has just shown, which need not
        // be kLiveNetwork, and passes no callback, so its outcome is not reported here.
        RequestAds(placement, kind, type, {});
    });
}

void AdsManager::RequestAds(AdsPlacementType placement, ShowAdsType kind, AdsType type,
                            const AdsResultCallback& callback) {
    Log::Info("[Ads] Request ads type" + ToString(type));
    if (IAds* ads = GetAdsFromType(type)) ads->RequestAds(placement, kind, callback);
}

void AdsManager::RequestAllAds(AdsPlacementType placement, ShowAdsType kind, const AdsResultCallback& callback) {
    Log::Info("[Ads] Request all ads");
    // The same callback goes to each wrapper, so with two in the list it may be called twice, and
    // with none it is not called at all.
    for (auto& ads : adsList) ads->RequestAds(placement, kind, callback);
}

void AdsManager::HideAds(AdsPlacementType placement, ShowAdsType kind, const AdsResultCallback& callback) {
    Log::Info("[Ads] Show ads: " + ListText());
    // Wrappers get an empty callback, so the caller hears one Finished however many there are,
    // even when the list is empty.
    for (auto& ads : adsList) ads->HideAds(placement, kind, {});
    if (callback) callback(AdsCallbackType::Finished);
}

void AdsManager::AddAds(std::unique_ptr<IAds> ads) {
    if (ads) adsList.push_back(std::move(ads));
}

void AdsManager::RemoveAds(IAds* ads) {
    std::erase_if(adsList, [ads](const std::unique_ptr<IAds>& a) { return a.get() == ads; });
}

void AdsManager::Clear() {
    for (auto& ads : adsList) ads->RemoveEvents();
    adsList.clear();
}

std::string AdsManager::ListText() const {
    std::string text = "[";
    for (std::size_t i = 0; i < adsList.size(); ++i) {
        if (i) text += ", ";
        text += ToString(adsList[i]->GetAdsType());
    }
    return text + "]";
}
