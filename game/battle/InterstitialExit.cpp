/*
 * Runs `wayOut` directly when no interstitial is ready. Otherwise it opens the loading panel,
 * reports the impression, shows the ad and leaves the rest to the ad's callback.
 */
#include "game/battle/InterstitialExit.h"

#include <string>
#include <utility>

#include "game/online/AdsManager.h"
#include "game/online/AnalyticsConstants.h"
#include "game/online/GameAnalytics.h"
#include "game/panels/PanelController.h"

void ExitThroughInterstitial(const char* location, std::function<void()> wayOut) {
    AdsManager& ads = AdsManager::Instance();
    if (!ads.IsInterstitialAdReady()) {
        if (wayOut) wayOut();
        return;
    }
    if (PanelController* panels = PanelController::Instance()) panels->OpenLoading(0.15f, false);
    GameAnalytics::Instance().AdsImpression(AnalyticsConstants::interstitial, location);
    // The callback keeps its own copy, so it does not depend on the caller's pointer staying
    // valid.
    std::string where = location;
    ads.ShowInterstitial([where, wayOut = std::move(wayOut)](AdsCallbackType) {
        AdsManager::Instance().LoadInterstitialAds();
        GameAnalytics::Instance().AdsComplete(AnalyticsConstants::interstitial, where);
        // Last, because the way out may load another scene.
        if (wayOut) wayOut();
    });
}
