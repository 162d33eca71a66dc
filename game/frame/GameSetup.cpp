/*
 * Brings a scene up: Awake reads the local settings over the scene's values, applies the log
 * switch, sets the local clock and calls the start-up services, then Start runs the remaining
 * steps as a coroutine spread over several frames. The platform number picks an entry from the
 * per-platform lists, and the test flags choose which server list is used. Pause is a time scale
 * of zero, with the former scale kept for the release. The start-up services and the player record
 * are looked up at each use and may be null, so a step that needs an absent one is skipped.
 */
#include "game/frame/GameSetup.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/FileSystem.h"
#include "engine/time/DateTime.h"
#include "game/frame/IStartupServices.h"
#include "game/frame/Log.h"

HELLAS_REGISTER_COMPONENT(GameSetup, engine::Component)

void GameSetup::Reflect(engine::TypeBuilder<GameSetup>& t) {
    // cloudDir and signInAutomatically are left out because only the settings file supplies them.
    t.Field("isTest", &GameSetup::isTest)
        .Field("isTestServerLocal", &GameSetup::isTestServerLocal)
        .Field("showLog", &GameSetup::showLog)
        .Field("gameVersion", &GameSetup::gameVersion)
        .Field("testVersion", &GameSetup::testVersion)
        .Field("gameProviderType", &GameSetup::gameProviderType)
        .Field("timeSecondsInDay", &GameSetup::timeSecondsInDay)
        .Field("serverUrlProductions", &GameSetup::serverUrlProductions)
        .Field("serverUrlSandboxs", &GameSetup::serverUrlSandboxs)
        .Field("serverUrlLocals", &GameSetup::serverUrlLocals)
        .Field("serverGiftCodeProduction", &GameSetup::serverGiftCodeProduction)
        .Field("serverGiftCodeSandboxs", &GameSetup::serverGiftCodeSandboxs)
        .Field("serverGiftCodeLocals", &GameSetup::serverGiftCodeLocals)
        .Field("clientKeys", &GameSetup::clientKeys)
        .Field("ironsourceAds", &GameSetup::ironsourceAds)
        .Field("gameId", &GameSetup::gameId)
        .Field("fanpageId", &GameSetup::fanpageId)
        .Field("logViewer", &GameSetup::logViewer)
        .Field("fpsDisplay", &GameSetup::fpsDisplay)
        .Field("runeInBackground", &GameSetup::runeInBackground)
        .Field("autoLogExceptionToServer", &GameSetup::autoLogExceptionToServer)
        .Field("limitCampaignMap", &GameSetup::limitCampaignMap);
}

// Made on first use and owned by this object, so the reference must not be kept past its life.
TimeManager& GameSetup::TimeUTC() {
    if (!timeUTC) timeUTC = std::make_unique<TimeManager>();
    return *timeUTC;
}

TimeManager& GameSetup::TimeLocal() {
    if (!timeLocal) timeLocal = std::make_unique<TimeManager>();
    return *timeLocal;
}

std::string GameSetup::ForPlatform(const std::vector<std::string>& list) const {
    // The enum's number is the list position, so every per-platform list must follow the enum's
    // order. A negative number turns into a huge unsigned index and fails the range check as well.
    // With two entries, platform 1 gets the second, while platform 2 logs an error and gets an
    // empty string, which callers must expect.
    const auto index = static_cast<std::size_t>(gameProviderType);
    if (index >= list.size()) {
        Log::Error("[Setup] No setting for platform " + std::to_string(static_cast<int>(gameProviderType)));
        return {};
    }
    return list[index];
}

std::string GameSetup::ServerUrl() const {
    // isTestServerLocal counts only while isTest is set; on its own it leaves the production list
    // in use.
    if (!isTest) return ForPlatform(serverUrlProductions);
    return ForPlatform(isTestServerLocal ? serverUrlLocals : serverUrlSandboxs);
}

std::string GameSetup::ServerGiftCodeUrl() const {
    if (!isTest) return ForPlatform(serverGiftCodeProduction);
    return ForPlatform(isTestServerLocal ? serverGiftCodeLocals : serverGiftCodeSandboxs);
}

float GameSetup::TimeScale() const { return engine::Time::timeScale(); }

void GameSetup::SetTimeScale(float value) {
    engine::Time::SetTimeScale(value);
    // Listeners get the scale read back from the engine, not the argument, so they see what is
    // really in force.
    if (EventDispatcher* bus = EventDispatcher::Instance())
        bus->PostEvent(bus, EventID::TimeScaleChange, engine::Time::timeScale());
}

bool GameSetup::IsPause() const { return TimeScale() <= 0.0f; }

void GameSetup::SetIsPause(bool value) {
    if (value) {
        // Pausing twice keeps the scale from before the first pause, so the release restores it.
        if (!IsPause()) timeScaleCache = TimeScale();
        SetTimeScale(0.0f);
    } else {
        // Pausing at 1.5 caches 1.5 and sets 0, and this puts 1.5 back. The cache starts at 1, so
        // a release before any pause sets the normal speed.
        SetTimeScale(timeScaleCache);
    }
}

void GameSetup::SetShowLog(bool value) {
    showLog = value;
    // The logger keeps its own copy of the switch, so writing showLog directly changes neither its
    // output nor the two overlay objects.
    Log::SetMode(value);
    if (logViewer) logViewer->SetActive(value);
    if (fpsDisplay) fpsDisplay->SetActive(value);
}

bool GameSetup::IsTestAnalytics() {
    GameSetup* setup = Instance();
    if (!setup) return Log::isShowLog;
    return setup->isTest || setup->showLog;
}

bool GameSetup::IsNetworkAvailable(bool /*showNotify*/) { return true; }

namespace {

std::string DefaultSettingsFile() {
    return engine::FileSystem::Combine(engine::FileSystem::ConfigFolder(), "settings.json");
}

template <class T>
bool ReadMember(const nlohmann::json& value, T& out) {
    // The conversion throws before the assignment happens, so a member of the wrong type leaves
    // the old value untouched.
    try {
        out = value.get<T>();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

}  // namespace

void GameSetup::ReadLocalSettings() {
    const std::string& given = engine::Application::Options().configFile;
    const std::string path = given.empty() ? DefaultSettingsFile() : given;
    if (!engine::FileSystem::Exists(path)) {
        if (!given.empty()) Log::Error("[Setup] Settings file not found: " + path);
        return;
    }
    std::string text;
    std::string error;
    if (!engine::FileSystem::ReadAllText(path, text, &error)) {
        Log::Error("[Setup] Cannot read settings file " + path + ": " + error);
        return;
    }
    // With exceptions turned off, broken JSON yields a discarded value. That is not an object
    // either, so the check below covers syntax errors and wrong root types alike.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object()) {
        Log::Error("[Setup] Settings file " + path + " is not a JSON object");
        return;
    }
    // Each name points straight at the field it fills. A list in the file replaces the scene's
    // list as a whole; entries are not merged.
    const std::map<std::string, std::vector<std::string>*> lists = {
        {"serverUrlProductions", &serverUrlProductions},
        {"serverUrlSandboxs", &serverUrlSandboxs},
        {"serverUrlLocals", &serverUrlLocals},
        {"serverGiftCodeProduction", &serverGiftCodeProduction},
        {"serverGiftCodeSandboxs", &serverGiftCodeSandboxs},
        {"serverGiftCodeLocals", &serverGiftCodeLocals},
        {"clientKeys", &clientKeys},
        {"ironsourceAds", &ironsourceAds},
    };
    const std::map<std::string, bool*> flags = {
        {"isTest", &isTest}, {"isTestServerLocal", &isTestServerLocal}, {"showLog", &showLog},
        {"signInAutomatically", &signInAutomatically}};
    // Members are handled one by one, so a bad or unknown one does not stop the others from being
    // applied.
    for (const auto& [key, value] : root.items()) {
        bool ok = false;
        bool known = true;
        if (auto l = lists.find(key); l != lists.end()) {
            ok = ReadMember(value, *l->second);
        } else if (auto f = flags.find(key); f != flags.end()) {
            ok = ReadMember(value, *f->second);
        } else if (key == "gameId") {
            ok = ReadMember(value, gameId);
        } else if (key == "fanpageId") {
            ok = ReadMember(value, fanpageId);
        } else if (key == "cloudDir") {
            ok = ReadMember(value, cloudDir);
        } else {
            known = false;
        }
        if (!known)
            Log::Warning("[Setup] Unknown member \"" + key + "\" in " + path);
        else if (!ok)
            Log::Error("[Setup] Member \"" + key + "\" of " + path + " has the wrong type; kept the scene's value");
    }
}

void GameSetup::Awake() {
    UnloadableSingleton<GameSetup>::Awake();
    // A duplicate has removed itself: the first object keeps its clocks and its ads.
    if (IsRemovedDuplicate()) return;

    // Must come before the log switch, the clock and the services, which all use values the file
    // may change. The --log option is checked afterwards, so it wins over a showLog of false in
    // the file.
    ReadLocalSettings();
    // --log on the command line asks for the game's own messages too.
    if (engine::Application::Options().log) showLog = true;
    SetShowLog(showLog);
    if (GameSetup* setup = Instance())
        setup->TimeLocal().Setup(TimeManager::DeviceLocalNow(), false, timeSecondsInDay);

    if (IStartupServices* services = IStartupServices::Current()) {
        services->Awake(*this);
        // Remembered so that OnDestroy calls the services only if this object's Awake reached
        // them; a removed duplicate never does.
        hooked_ = true;
    }
}

void GameSetup::Start() { StartCoroutine(IEStartup()); }

void GameSetup::InitFirebase() {
    // The argument means "may log events", hence the negation: a test build or a shown log turns
    // analytics events off. As --log sets showLog in Awake, it has the same effect.
    if (IStartupServices* services = IStartupServices::Current()) services->InitAnalytics(!IsTestAnalytics());
}

// Control returns to the engine at every co_await, and the record or the services may be replaced
// or removed meanwhile. Both are therefore fetched again after a wait instead of being kept across
// it.
engine::Routine GameSetup::IEStartup() {
    // Step 0: the saved graphics setting.
    IPlayerRecord* record = IPlayerRecord::Current();
    IStartupServices* services = IStartupServices::Current();
    if (record && services) services->ApplyGraphicSetting(record->GraphicSetting());
    co_await engine::NextFrame();

    // Step 1: the server client and the server time.
    record = IPlayerRecord::Current();
    // The server is contacted even without a record; the token is then empty.
    if ((services = IStartupServices::Current())) services->ConnectServer(*this, record ? record->AuthToken() : std::string());
    co_await engine::NextFrame();

    // Step 2: achievement quests and the server events.
    if ((services = IStartupServices::Current())) services->StartQuestsAndEvents();
    co_await engine::WaitForSeconds(1.0);

    // Step 3: analytics and remote configuration.
    InitFirebase();
    co_await engine::WaitForSeconds(1.0);

    // Step 4: the player's analytics user properties.
    record = IPlayerRecord::Current();
    if (record && (services = IStartupServices::Current())) {
        // Days since the first start, counting the first day as 1.
        const double since =
            std::max(0.0, static_cast<double>(TimeLocal().NowInSeconds() - record->TimeStartGameSeconds()));
        // Rounds to the nearest whole day, so the number changes at half days: 0.4 days after the
        // first start gives 0 + 1 = 1, and 0.6 days gives 1 + 1 = 2. A clock set back before the
        // first start was clamped to 0 above and gives day 1.
        const auto day = static_cast<std::int32_t>(std::nearbyint(since / TimeManager::TIME_OF_DAY_SECONDS)) + 1;
        services->ReportPlayer(*record, day);
    }
    // From here on, finished ad shows reach HandleShowAdsComplete. The callback is bound to this
    // object, which is why OnDestroy disconnects it.
    adsShowComplete_ = EventConnection(EventDispatcher::Instance(), EventID::AdsShowComplete,
                                       EventCallback::Bind(this, &GameSetup::HandleShowAdsComplete));
}

void GameSetup::Update() {
    // Reacts to the key going down, not to its being held, so one press posts one event.
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    if (EventDispatcher* bus = EventDispatcher::Instance()) bus->PostEvent(bus, EventID::InputKeyCodeEscape);
}

void GameSetup::HandleShowAdsComplete(engine::Component* /*sender*/, const EventParam& param) {
    IPlayerRecord* record = IPlayerRecord::Current();
    IStartupServices* services = IStartupServices::Current();
    // Counting writes to the record, so without one the ad show goes uncounted.
    if (record && services) services->CountAdShown(param, *record);
}

void GameSetup::HandleOnShowLoading() {
    if (IStartupServices* services = IStartupServices::Current()) services->ShowLoading();
}

void GameSetup::HandleOnHideLoading() {
    if (IStartupServices* services = IStartupServices::Current()) services->HideLoading();
}

void GameSetup::OnDestroy() {
    if (hooked_) {
        if (IStartupServices* services = IStartupServices::Current()) services->OnDestroy(*this);
    }
    adsShowComplete_.Disconnect();
}
