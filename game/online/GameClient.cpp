#include "game/online/GameClient.h"

#include "engine/core/World.h"
#include "game/frame/Log.h"
#include "game/online/GameClientCode.h"

void GameClient::Setup(const std::string& authTokenSync, GameProviderType authProviderTypeSync,
                       const std::string& clientKeySync) {
    SetHeaderSync(authTokenSync, authProviderTypeSync, clientKeySync);
}

void GameClient::SetHeaderSync(const std::string& authTokenSync, GameProviderType authProviderTypeSync,
                               const std::string& clientKeySync) {
    authToken = authTokenSync;
    authProvider = authProviderTypeSync;
    clientKey = clientKeySync;
}

std::string GameClient::NoResponseData() {
    nlohmann::ordered_json envelope;
    envelope["code"] = static_cast<int>(GameClientCode::SERVER_MAINTAIN);
    envelope["data"] = "";
    return envelope.dump();
}

void GameClient::CreatePOST(const std::string& url, const nlohmann::json& header, const nlohmann::json& parameter,
                            Callback callback, bool canShowLoading) {
    if (canShowLoading) OnShowLoading.Raise();

    std::string param;
    if (parameter.is_string()) {
        param = parameter.get<std::string>();
    } else if (parameter.is_object()) {
        nlohmann::json shown = parameter;
        shown.erase("operator_auth_token");  // staff credentials never reach the log
        param = shown.dump(2);
    }
    std::string shownHeader;
    if (header.is_object()) {
        nlohmann::json shown = header;
        // The auth token and the client key are credentials: never in the log.
        for (const char* secret : {AUTH_TOKEN, CLIENT_KEY})
            if (shown.contains(secret)) shown[secret] = "***";
        shownHeader = shown.dump();
    } else if (!header.is_null()) {
        shownHeader = header.dump();
    }
    Log::Info("[Post] Url=" + url + " \nHeader=" + shownHeader +
              " \nparam=" + param);

    // No HTTP transport is wired in yet, so every request ends as one that never reached a server.
    auto complete = [this, url, callback = std::move(callback), canShowLoading] {
        Log::Error("Request Finished with Error! no HTTP transport for " + url + "\nNo Exception");
        if (canShowLoading) OnHideLoading.Raise();
        if (callback) callback(GameClientStatusCode::INTERNAL_SERVER_ERROR, NoResponseData());
    };
    if (engine::World* world = engine::World::CurrentOrNull()) world->PostToMainThread(std::move(complete));
    else complete();
}
