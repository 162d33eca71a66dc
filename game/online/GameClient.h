#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/net/HttpTransport.h"
#include "game/defs/GameProviderType.h"
#include "game/frame/Singleton.h"
#include "game/online/GameClientStatusCode.h"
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

    // A form goes out as multipart once any value is longer than this, in 16-bit text units.
    static constexpr std::size_t kLongestUrlEncodedValue = 256;

    // Raised when the first request with the overlay starts and when the last one ends, so one
    // of two requests in flight ending leaves the overlay up.
    Notice OnShowLoading;
    Notice OnHideLoading;

    // Applies the two time-outs to every request from now on, then stores the header values.
    void Setup(const std::string& authTokenSync, GameProviderType authProviderTypeSync, const std::string& clientKeySync);
    void SetHeaderSync(const std::string& authTokenSync, GameProviderType authProviderTypeSync,
                       const std::string& clientKeySync);

    // `parameter` is a JSON object (form fields, in member order), a JSON string (raw body) or
    // null (no body). An object that may be gone by the time the answer comes (a screen) passes
    // itself as `owner`: once it is destroyed its callback is dropped, and only logged.
    void CreatePOST(const std::string& url, const nlohmann::ordered_json& header,
                    const nlohmann::ordered_json& parameter, Callback callback, bool canShowLoading,
                    engine::Handle<engine::Object> owner = {});

    double ServerTimeOut() const { return serverTimeOut; }
    double ConnectTimeOut() const { return connectTimeOut; }
    // Tests shorten the two time-outs; they hold from the next request on.
    void SetTimeOuts(double serverSeconds, double connectSeconds);
    // Where requests go; null goes back to libcurl.
    void SetTransport(engine::IHttpTransport* transport);
    // Requests with the overlay still in flight.
    int LoadingCount() const { return loadingCount; }

    // What a request that never reached a server answers: an envelope with SERVER_MAINTAIN.
    static std::string NoResponseData();
    // The plain text a form value is sent as: text unchanged, numbers in decimal, booleans
    // "True"/"False", null empty, objects and arrays as indented JSON.
    static std::string FormValue(const nlohmann::ordered_json& value);
    // Length in 16-bit text units, the measure of the form and gift-code limits.
    static std::size_t Utf16Length(const std::string& utf8);
    // What the request log shows of a parameter: staff tokens left out, gift codes masked.
    static std::string LoggedParameter(const nlohmann::ordered_json& parameter);

private:
    engine::IHttpTransport& Transport();
    void ApplyTimeOuts();
    void Complete(const std::string& url, const engine::HttpResponse& response, const Callback& callback,
                  bool canShowLoading, bool hasOwner, const engine::Handle<engine::Object>& owner);

    double serverTimeOut = 15.0;
    double connectTimeOut = 15.0;
    std::string authToken;
    GameProviderType authProvider = GameProviderType::ANDROID;
    std::string clientKey;
    engine::IHttpTransport* transport = nullptr;
    int loadingCount = 0;
};
