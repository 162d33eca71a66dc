/*
 * Connects the start-up object to the online services, the quests and the menu behind one
 * installed interface. The class holds no state: each method forwards to singletons or to the
 * setup and record objects it is given. Much of the work finishes in callbacks, so those look up
 * the menu and quest objects again when they run instead of capturing them. Awake and OnDestroy
 * form a pair around the loading events.
 */
#include <exception>

#include "game/defs/GraphicSetingType.h"
#include "game/frame/GameSetup.h"
#include "game/frame/IPlayerRecord.h"
#include "game/frame/IStartupServices.h"
#include "game/frame/Log.h"
#include "game/online/AdsManager.h"
#include "game/online/AnalyticsConstants.h"
#include "game/online/EventService.h"
#include "game/online/GameAnalytics.h"
#include "game/online/GameClient.h"
#include "game/online/GameClientService.h"
#include "game/online/GameRemoteConfig.h"
#include "game/quests/EventQuestsManager.h"
#include "game/quests/QuestManager.h"
#include "game/ui/GraphicUtility.h"
#include "game/ui/MenuUIController.h"
#include "game/panels/PanelController.h"

namespace {

// The start-up object's work on the server client, the ads, analytics, the quests and the menu.
class StartupServices : public IStartupServices {
public:
    void Awake(GameSetup& setup) override {
        // The delegates point at setup, so OnDestroy must remove the same two bindings before that
        // object goes away; otherwise the client would call into a destroyed object.
        GameClient::Instance().OnHideLoading.Add(engine::Delegate<void()>::Bind(&setup, &GameSetup::HandleOnHideLoading));
        GameClient::Instance().OnShowLoading.Add(engine::Delegate<void()>::Bind(&setup, &GameSetup::HandleOnShowLoading));
        // The ads are initialised before the first rewarded and interstitial ones are requested.
        AdsManager::Instance().Init();
        AdsManager::Instance().LoadRewardAds();
        AdsManager::Instance().LoadInterstitialAds();
    }

    void OnDestroy(GameSetup& setup) override {
        GameClient::Instance().OnHideLoading.Remove(engine::Delegate<void()>::Bind(&setup, &GameSetup::HandleOnHideLoading));
        GameClient::Instance().OnShowLoading.Remove(engine::Delegate<void()>::Bind(&setup, &GameSetup::HandleOnShowLoading));
    }

    void ApplyGraphicSetting(std::int32_t graphicSetting) override {
        GraphicUtility::SetGraphicResolution(static_cast<GraphicSetingType>(graphicSetting));
    }

    void ConnectServer(const GameSetup& setup, const std::string& authToken) override {
        // The client gets its token, provider type and key before the time request is made. The
        // result of that request is only logged, so a failed sync does not stop start-up.
        GameClient::Instance().Setup(authToken, setup.GameProviderType(), setup.ClientKey());
        GameClientService::Instance().SyncTimeWithServer(false, [](bool result) {
            Log::Info(std::string("[Setup] Sync time server result: ") + (result ? "True" : "False"));
        });
    }

    void StartQuestsAndEvents() override {
        // The ordinary quests start at once, while the event quests wait for the event data to
        // arrive.
        if (QuestManager* quests = QuestManager::Instance()) quests->Init();
        EventService::Instance().SyncAllEvent(false, [](GameClientCode code, const EventService::EventList&) {
            // On a failed sync the event quests and the home panel are left as they were.
            if (code != GameClientCode::SUCCESS) return;
            MenuUIController* menu = MenuUIController::Instance();
            // The reply may arrive when no menu exists; then the event quests are not initialised
            // here either.
            if (!menu) return;
            if (EventQuestsManager* eventQuests = EventQuestsManager::Instance())
                eventQuests->Init(EventService::Instance().GetEventData(EventType::QuestEvent), false);
            if (menu->panelHome) menu->panelHome->ReloadEvent();
        });
    }

    void InitAnalytics(bool canLogEvent) override {
        GameAnalytics::Instance().SetCanLogEvent(canLogEvent);
        try {
            GameAnalytics::Instance().CheckDependencies([](bool available, const std::string& status) {
                // Collection is switched on whether or not the service is available; availability
                // only decides the flag given to the remote configuration, which is initialised
                // either way.
                GameAnalytics::Instance().SetAnalyticsCollectionEnabled(true);
                if (available) {
                    Log::Info("<color=green>" + GameAnalytics::Instance().AppName() + "</color>");
                    GameRemoteConfig::Instance().Init(true);
                } else {
                    Log::Error("[Analytics] Service not available: " + status);
                    GameRemoteConfig::Instance().Init(false);
                }
            });
        } catch (const std::exception& e) {
            // An exception from the dependency check is logged and goes no further, so it cannot
            // break off the caller's start-up.
            Log::Exception(e);
        }
    }

    void ReportPlayer(const IPlayerRecord& record, std::int32_t day) override {
        GameAnalytics& analytics = GameAnalytics::Instance();
        analytics.LogUserProperty(AnalyticsConstants::coin, record.Money());
        analytics.LogUserProperty(AnalyticsConstants::exp, record.Exp());
        analytics.LogUserProperty(AnalyticsConstants::treasure_chest, record.TreasureChest());
        analytics.LogUserProperty(AnalyticsConstants::stage_current, record.MapUnlockedCurrent());
        analytics.LogUserProperty(AnalyticsConstants::day_current, day);
        analytics.LogUserProperty(AnalyticsConstants::number_show_reward_ad, record.NumberShowRewardAd());
        analytics.LogUserProperty(AnalyticsConstants::number_show_inter_ad, record.NumberShowInterAd());
    }

    void CountAdShown(const EventParam& param, IPlayerRecord& record) override {
        // Event parameters are untyped, so a payload of another type gives null and is ignored.
        // Only finished ads count: a finished interstitial turns an inter count of 4 into 5 and
        // leaves the reward count alone.
        const auto* data = std::any_cast<AdsManager::AdsCallbackData>(&param);
        if (!data || data->AdsCallbackType != AdsCallbackType::Finished) return;
        if (data->ShowAdsType == ShowAdsType::Interstitial)
            record.SetNumberShowInterAd(record.NumberShowInterAd() + 1);
        else if (data->ShowAdsType == ShowAdsType::RewardVideo)
            record.SetNumberShowRewardAd(record.NumberShowRewardAd() + 1);
    }

    void ShowLoading() override {
        // Without a panel controller the request is dropped, not kept for later.
        if (PanelController* panels = PanelController::Instance()) panels->OpenLoading(0.0f, true);
    }

    void HideLoading() override {
        if (PanelController* panels = PanelController::Instance()) panels->HideLoading();
    }
};

const bool startupServicesInstalled = IStartupServices::InstallStatic<StartupServices>();

}  // namespace
