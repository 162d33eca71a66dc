/*
 * Tries the facility's placements in a fixed order, remembers the one found ready, and holds the
 * caller's callback until the facility reports how the show ended. Rewarded and interstitial ads
 * each have their own Pending, so a show of one kind does not replace one of the other. Call the
 * ready check before a show, because it stores the placement the show will use; without it the
 * default placement is shown. Results are heard only while subscribed, from OnEnable to OnDestroy.
 */
#include "game/online/AdsManagerBackup.h"

#include <utility>

#include "game/frame/Log.h"

HELLAS_REGISTER_COMPONENT(AdsManagerBackup, engine::Component)

namespace {

constexpr const char* kConsentNetwork = "AdMob";

}  // namespace

void AdsManagerBackup::Init() {
    IAdvertisingFacility* facility = IAdvertisingFacility::Current();
    if (!facility) return;
    facility->GrantDataPrivacyConsent(kConsentNetwork);
    facility->RevokeDataPrivacyConsent(kConsentNetwork);
    Log::Info(std::string("[AdsBackup] Consent ") + kConsentNetwork + ": " +
              (facility->DataPrivacyConsent(kConsentNetwork) ? "True" : "False"));
}

void AdsManagerBackup::OnEnable() {
    // A repeated enable must not add the listener twice. The facility is remembered so that
    // OnDestroy removes the listener from the one it was added to, even if Current has changed by
    // then.
    if (subscribed_) return;
    subscribed_ = IAdvertisingFacility::Current();
    if (subscribed_) subscribed_->AddListener(this);
}

void AdsManagerBackup::OnDestroy() {
    if (subscribed_) subscribed_->RemoveListener(this);
    subscribed_ = nullptr;
}

bool AdsManagerBackup::FindReady(Pending& pending, const char* high, const char* medium, Ready ready) {
    // Cleared first, so that a placement from an earlier check is not shown when nothing is ready
    // now.
    pending.placement.clear();
    IAdvertisingFacility* facility = IAdvertisingFacility::Current();
    if (!facility) return false;
    // The first ready name wins: with high not ready and medium ready, medium is stored and the
    // default is not asked.
    for (const std::string& placement : {std::string(high), std::string(medium), facility->DefaultPlacement()})
        if ((facility->*ready)(placement)) {
            pending.placement = placement;
            return true;
        }
    return false;
}

void AdsManagerBackup::ShowAt(Pending& pending, const ShowCallback& callback, Show show) {
    // A show still waiting would never hear its end once its callback is replaced.
    if (ShowCallback waiting = std::exchange(pending.callback, nullptr)) waiting(false);
    IAdvertisingFacility* facility = IAdvertisingFacility::Current();
    if (!facility) {
        if (callback) callback(false);
        return;
    }
    // Stored before the show call, so an answer given inside that call still finds it.
    pending.callback = callback;
    (facility->*show)(pending.placement.empty() ? facility->DefaultPlacement() : pending.placement);
}

void AdsManagerBackup::Finish(Pending& pending, bool completed) {
    pending.placement.clear();
    // The callback is taken out before it is called, so it may start a new show without that
    // show's callback being wiped, and a repeated notice finds nothing to call.
    if (ShowCallback call = std::exchange(pending.callback, nullptr)) call(completed);
}

bool AdsManagerBackup::IsRewardedAdReady() {
    return FindReady(rewarded_, "reward_high", "reward_medium", &IAdvertisingFacility::IsRewardedAdReady);
}

bool AdsManagerBackup::IsInterstitialAdReady() {
    return FindReady(interstitial_, "interstitial_high", "interstitial_medium",
                     &IAdvertisingFacility::IsInterstitialAdReady);
}

void AdsManagerBackup::ShowRewardedAd(const ShowCallback& callback) {
    ShowAt(rewarded_, callback, &IAdvertisingFacility::ShowRewardedAd);
}

void AdsManagerBackup::ShowInterstitial(const ShowCallback& callback) {
    ShowAt(interstitial_, callback, &IAdvertisingFacility::ShowInterstitialAd);
}

void AdsManagerBackup::OnRewardedAdCompleted(const std::string&) { Finish(rewarded_, true); }

void AdsManagerBackup::OnRewardedAdSkipped(const std::string&) { Finish(rewarded_, false); }

// Interstitials have no skip notice here, so false reaches their caller only when there is no
// facility or a newer show replaces the waiting one.
void AdsManagerBackup::OnInterstitialAdCompleted(const std::string&) { Finish(interstitial_, true); }
