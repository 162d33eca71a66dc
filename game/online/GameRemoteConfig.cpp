/*
 * Fetches the remote values, activates them and turns them into the promo limit and the offer
 * list. FetchDataAsync passes the service's answer to FetchComplete, which sets canRemote_ once
 * the service reports success. The getters check that flag first, and only Reset clears it.
 * service_ is both the source of the values and the mark that tells a current answer from an
 * outdated one.
 */
#include "game/online/GameRemoteConfig.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/text/StringFormat.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/Log.h"
#include "game/online/DesktopRemoteConfig.h"
#include "game/online/PopupPromoListItem.h"
#include "game/online/PopupPromoService.h"

void remote_config_detail::LogFault(const std::string& key, const std::exception& e) {
    Log::Exception(engine::DataError("[RemoteConfig] Value of \"" + key + "\" unreadable: " + e.what()));
}

void GameRemoteConfig::Init(bool serviceUsable) {
    serviceUsable_ = serviceUsable;
    Log::Info("[RemoteConfig] Init, service available: " + engine::ToString(serviceUsable));
    if (serviceUsable) FetchDataAsync();
}

void GameRemoteConfig::ReloadDataAsync() {
    if (serviceUsable_) FetchDataAsync();
}

void GameRemoteConfig::SetService(std::shared_ptr<IRemoteConfigService> service) { service_ = std::move(service); }

IRemoteConfigService& GameRemoteConfig::Service() {
    if (!service_) service_ = std::make_shared<DesktopRemoteConfig>();
    return *service_;
}

// Dropping the service also disowns a fetch still under way: its answer compares the captured
// pointer with service_ and no longer matches.
void GameRemoteConfig::Reset() {
    serviceUsable_ = false;
    canRemote_ = false;
    service_.reset();
}

void GameRemoteConfig::FetchDataAsync() {
    Log::Info("Fetching data...");
    // Called for its side effect: it creates the desktop service when none is set, so the copy
    // taken next is not null.
    Service();
    std::shared_ptr<IRemoteConfigService> service = service_;
    // The answer may come on the service's own thread; values are activated on the main thread,
    // which alone reads them.
    service->FetchAsync(std::chrono::seconds(0), [this, service](RemoteFetchTask task) {
        auto complete = [this, service, task] {
            if (service != service_) return;  // replaced meanwhile: its answer is not ours any more
            FetchComplete(task);
        };
        // Without a world there is no main thread queue to post to, so the answer is handled where
        // it arrives.
        if (engine::World* world = engine::World::CurrentOrNull())
            world->PostToMainThread(std::move(complete));
        else
            complete();
    });
}

void GameRemoteConfig::FetchComplete(RemoteFetchTask task) {
    // The task outcome is only logged; what happens to the values depends on the status read from
    // Info() below.
    switch (task) {
    case RemoteFetchTask::Canceled: Log::Info("Fetch canceled."); break;
    case RemoteFetchTask::Faulted: Log::Info("Fetch encountered an error."); break;
    case RemoteFetchTask::Completed: Log::Info("Fetch completed successfully!"); break;
    }
    const RemoteFetchInfo info = service_->Info();
    switch (info.status) {
    case RemoteLastFetchStatus::Pending: Log::Info("Latest Fetch call still pending."); return;
    case RemoteLastFetchStatus::Failure:
        if (info.reason == RemoteFetchFailureReason::Throttled)
            Log::Warning("Fetch throttled until " + info.throttledEndTime.ToString());
        else
            Log::Warning("Fetch failed for unknown reason");
        return;
    case RemoteLastFetchStatus::Success:
        service_->Activate();
        Log::Info(engine::Format("Remote data loaded and ready (last fetch time {0}).", info.fetchTime.ToString()));
        canRemote_ = true;
        return;
    }
}

std::int32_t GameRemoteConfig::GetLimitNumberShowPopupPrommo() const {
    if (!canRemote_) return ConfigConstants::LimitNumberShowPopupPromoPerPlay;
    // After a successful fetch an empty or unreadable value gives 0, not the built-in limit.
    return GetValue<std::int32_t>(kPopupPromoShowPerPlay);
}

std::optional<std::vector<std::shared_ptr<PopupPromoItem>>> GameRemoteConfig::GetListPopupPromo() const {
    if (!canRemote_) return std::nullopt;
    std::optional<std::vector<PopupPromoListItem>> list = GetValue<std::optional<std::vector<PopupPromoListItem>>>(kPopupPromoList);
    if (!list || list->empty()) return std::nullopt;
    // Entries of equal order keep their listed sequence.
    std::stable_sort(list->begin(), list->end(),
                     [](const PopupPromoListItem& a, const PopupPromoListItem& b) { return a.order < b.order; });
    std::vector<std::shared_ptr<PopupPromoItem>> promos;
    for (const PopupPromoListItem& entry : *list) {
        // The key names a preference too: one of the game's own must never be written by an offer.
        if (PopupPromoService::IsGameKey(entry.popupKey)) {
            Log::Warning("[RemoteConfig] Promo key \"" + entry.popupKey + "\" skipped: the game keeps its own settings under it");
            continue;
        }
        // A list entry only names a key; the offer is a separate value under it, and an empty or
        // unreadable one is left out.
        std::optional<PopupPromoItem> offer = GetValue<std::optional<PopupPromoItem>>(entry.popupKey);
        if (!offer) continue;
        offer->PopupKey = entry.popupKey;
        promos.push_back(std::make_shared<PopupPromoItem>(std::move(*offer)));
    }
    // Empty when each entry was skipped, unlike the nullopt given for no list.
    return promos;
}
