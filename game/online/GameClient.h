#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/frame/Singleton.h"
#include "game/online/GameClientStatusCode.h"
#include "game/defs/GameProviderType.h"
#include "game/online/Notice.h"

// The one client of the game server and the gift-code server: sends POST requests with the
// identification headers, logs them, raises the loading notices and hands status and answer
// text to one callback on the main thread. It never throws to its callers.
class GameClient : public Singleton<GameClient> {
public:
    using Callback = std::function<void(GameClientStatusCode status, const std::string& data)>;

    static constexpr const char* AUTH_PROVIDER = "auth-provider";
    static constexpr const char* AUTH_TOKEN = "auth-token";
    static constexpr const char* CLIENT_KEY = "client-key";

    Notice OnShowLoading;
    Notice OnHideLoading;

    void Setup(const std::string& authTokenSync, GameProviderType authProviderTypeSync, const std::string& clientKeySync);
    void SetHeaderSync(const std::string& authTokenSync, GameProviderType authProviderTypeSync,
                       const std::string& clientKeySync);

    // `parameter` is a JSON object (form fields), a JSON string (raw body) or null (no body).
    void CreatePOST(const std::string& url, const nlohmann::json& header, const nlohmann::json& parameter,
                    Callback callback, bool canShowLoading);

    double ServerTimeOut() const { return serverTimeOut; }
    double ConnectTimeOut() const { return connectTimeOut; }

    // What a request that never reached a server answers: an envelope with SERVER_MAINTAIN.
    static std::string NoResponseData();

private:
    double serverTimeOut = 15.0;
    double connectTimeOut = 15.0;
    std::string authToken;
    GameProviderType authProvider = GameProviderType::ANDROID;
    std::string clientKey;
};
