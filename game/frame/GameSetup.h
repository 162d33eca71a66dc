#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/frame/EventConnection.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/IPlayerRecord.h"
#include "game/frame/TimeManager.h"
#include "game/frame/UnloadableSingleton.h"
#include "game/defs/GameProviderType.h"

// The start-up object of a scene: build switches, per-platform server settings, the two game
// clocks, time scale and pause, and the scene's start-up work. Keys and production addresses are
// not kept in the scene: the local settings file supplies them (see ReadLocalSettings).
class GameSetup : public UnloadableSingleton<GameSetup> {
    HELLAS_COMPONENT(GameSetup)
public:
    static void Reflect(engine::TypeBuilder<GameSetup>& t);

    // Scene settings.
    bool isTest = false;
    bool isTestServerLocal = false;
    bool showLog = false;
    std::int32_t gameVersion = 0;
    std::int32_t testVersion = 0;
    ::GameProviderType gameProviderType = ::GameProviderType::ANDROID;
    std::int64_t timeSecondsInDay = 86400;
    std::vector<std::string> serverUrlProductions;
    std::vector<std::string> serverUrlSandboxs;
    std::vector<std::string> serverUrlLocals;
    std::vector<std::string> serverGiftCodeProduction;
    std::vector<std::string> serverGiftCodeSandboxs;
    std::vector<std::string> serverGiftCodeLocals;
    std::vector<std::string> clientKeys;
    std::vector<std::string> ironsourceAds;
    std::int32_t gameId = 0;
    std::string fanpageId;
    engine::Handle<engine::GameObject> logViewer;
    engine::Handle<engine::GameObject> fpsDisplay;
    bool runeInBackground = false;
    bool autoLogExceptionToServer = false;
    std::int32_t limitCampaignMap = 0;
    // Settings file only: the desktop game services' cloud folder (empty: "cloud" in the data
    // folder) and whether they sign in by themselves.
    std::string cloudDir;
    bool signInAutomatically = true;

    // True while a battle runs.
    static inline bool IsInBattle = false;

    TimeManager& TimeUTC();
    TimeManager& TimeLocal();
    std::int64_t TimeSecondsInDay() const { return timeSecondsInDay; }
    void SetTimeSecondsInDay(std::int64_t value) { timeSecondsInDay = value; }

    std::string ServerUrl() const;
    std::string ServerGiftCodeUrl() const;
    std::string ClientKey() const { return ForPlatform(clientKeys); }
    std::string IronSourceAppId() const { return ForPlatform(ironsourceAds); }
    ::GameProviderType GameProviderType() const { return gameProviderType; }
    void SetGameProviderType(::GameProviderType value) { gameProviderType = value; }
    std::int32_t GameVersion() const { return gameVersion; }
    void SetGameVersion(std::int32_t value) { gameVersion = value; }
    std::int32_t TestVersion() const { return testVersion; }
    void SetTestVersion(std::int32_t value) { testVersion = value; }
    std::int32_t GameId() const { return gameId; }
    bool IsTest() const { return isTest; }
    bool ShowLog() const { return showLog; }
    const std::string& FanpageId() const { return fanpageId; }
    bool RuneInBackground() const { return runeInBackground; }
    bool AutoLogExceptionToServer() const { return autoLogExceptionToServer; }
    void SetAutoLogExceptionToServer(bool value) { autoLogExceptionToServer = value; }
    std::int32_t LimitCampaignMap() const { return limitCampaignMap; }

    // Posts TimeScaleChange when the scene has an event bus.
    float TimeScale() const;
    void SetTimeScale(float value);
    bool IsPause() const;
    void SetIsPause(bool value);

    void SetShowLog(bool value);
    void SetIsTest(bool value) { isTest = value; }
    void SetIsTestServerLocal(bool value) { isTestServerLocal = value; }

    static constexpr bool IsEditor() { return false; }
    static constexpr bool IsAndroid() { return true; }
    static constexpr bool IsIOS() { return false; }
    // Without a start-up object in the scene, the logger's switch decides.
    static bool IsTestAnalytics();
    // Whether the device reports a reachable network; a desktop reports no loss, so this is
    // true. Whether a server answers is what each request's own result tells.
    static bool IsNetworkAvailable(bool showNotify);

    void InitFirebase();
    void HandleShowAdsComplete(engine::Component* sender, const EventParam& param);
    void HandleOnShowLoading();
    void HandleOnHideLoading();

    // Settings read over the scene's values: "$XDG_CONFIG_HOME/hellas/settings.json", or the file
    // given with --config. Members are named as the scene settings. A missing default file is
    // fine; a bad file or member is reported and skipped.
    void ReadLocalSettings();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::string ForPlatform(const std::vector<std::string>& list) const;
    engine::Routine IEStartup();

    std::unique_ptr<TimeManager> timeUTC;
    std::unique_ptr<TimeManager> timeLocal;
    float timeScaleCache = 1.0f;
    bool hooked_ = false;
    EventConnection adsShowComplete_;
};
