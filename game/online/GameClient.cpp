/*
 * Sends the game's POST requests and brings each answer back to the caller's callback. CreatePOST
 * counts the request for the loading overlay, logs it, adds the identification headers, picks a
 * body format and hands it to the transport, whose completion runs Complete. Complete logs the
 * outcome, releases the overlay and then either drops the answer or passes it on. The time-outs
 * live in the transport, so they are applied again whenever they or the transport change.
 */
#include "game/online/GameClient.h"

#include <chrono>

#include "engine/core/World.h"
#include "engine/net/CurlHttpTransport.h"
#include "game/frame/Log.h"
#include "game/online/GameClientCode.h"
#include "game/online/HttpDefaultParams.h"

namespace {

// Adding 0.5 before the truncating cast rounds to the nearest millisecond for values of zero or
// more: 1.2346 s becomes 1235.
std::chrono::milliseconds Milliseconds(double seconds) {
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0 + 0.5));
}

}  // namespace

void GameClient::Setup(const std::string& authTokenSync, GameProviderType authProviderTypeSync,
                       const std::string& clientKeySync) {
    ApplyTimeOuts();
    SetHeaderSync(authTokenSync, authProviderTypeSync, clientKeySync);
}

void GameClient::SetHeaderSync(const std::string& authTokenSync, GameProviderType authProviderTypeSync,
                               const std::string& clientKeySync) {
    // CreatePOST copies these into each request, so one already sent keeps the old values.
    authToken = authTokenSync;
    authProvider = authProviderTypeSync;
    clientKey = clientKeySync;
}

void GameClient::SetTimeOuts(double serverSeconds, double connectSeconds) {
    serverTimeOut = serverSeconds;
    connectTimeOut = connectSeconds;
    ApplyTimeOuts();
}

// The client keeps the bare pointer and does not own it: the replacement must live until another
// is set. The time-outs are applied at once because the new transport has not been given them yet.
void GameClient::SetTransport(engine::IHttpTransport* replacement) {
    transport = replacement;
    ApplyTimeOuts();
}

engine::IHttpTransport& GameClient::Transport() {
    return transport ? *transport : engine::CurlHttpTransport::Shared();
}

void GameClient::ApplyTimeOuts() { Transport().SetTimeOuts(Milliseconds(serverTimeOut), Milliseconds(connectTimeOut)); }

// Gives callers that read the answer as an envelope something they can parse even when no server
// replied.
std::string GameClient::NoResponseData() {
    HttpDefaultParams<std::string> envelope;
    envelope.SetCode(GameClientCode::SERVER_MAINTAIN);
    envelope.SetData("");
    return envelope.ToText();
}

// Counts from the lead bytes alone, without decoding or checking the text. The letter "a", an
// accented "é" and one emoji take 1 + 2 + 4 bytes and count as 1 + 1 + 2 = 4 units.
std::size_t GameClient::Utf16Length(const std::string& utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80) continue;  // inside a code point
        units += byte >= 0xF0 ? 2 : 1;        // beyond the 16-bit plane: a surrogate pair
    }
    return units;
}

std::string GameClient::FormValue(const nlohmann::ordered_json& value) {
    // Text must not reach dump(), which would put quotes around it.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    if (value.is_null()) return {};
    if (value.is_structured()) return value.dump(2);
    return value.dump();
}

std::string GameClient::LoggedParameter(const nlohmann::ordered_json& parameter) {
    if (parameter.is_string()) return parameter.get<std::string>();
    if (!parameter.is_object()) return {};
    // Works on a copy, so the request still carries the members that are hidden here.
    nlohmann::ordered_json shown = parameter;
    shown.erase("operator_auth_token");  // staff credentials never reach the log
    // A gift code is a bearer secret: whoever reads it from a log can claim it.
    if (shown.contains("code")) shown["code"] = "***";
    return shown.dump(2);
}

void GameClient::CreatePOST(const std::string& url, const nlohmann::ordered_json& header,
                            const nlohmann::ordered_json& parameter, Callback callback, bool canShowLoading,
                            engine::Handle<engine::Object> owner) {
    // Complete undoes this count, so the same canShowLoading travels with the request. Counting
    // comes before sending, so even an immediate answer would find the count raised.
    if (canShowLoading && loadingCount++ == 0) OnShowLoading.Raise();

    engine::HttpRequest request;
    request.url = url;

    // Header values are credentials: the log names the caller's headers only.
    nlohmann::ordered_json headers = header.is_object() ? header : nlohmann::ordered_json::object();
    nlohmann::ordered_json shownHeader = nlohmann::ordered_json::object();
    for (const auto& [name, value] : headers.items()) shownHeader[name] = "***";
    Log::Info("[Post] Url=" + url + " \nHeader=" + (header.is_object() ? shownHeader.dump() : std::string()) +
              " \nparam=" + LoggedParameter(parameter));

    // These three are set after the log line, so they do not appear in it, and they replace a
    // caller's header of the same name.
    headers[AUTH_TOKEN] = authToken;
    headers[AUTH_PROVIDER] = std::to_string(static_cast<int>(authProvider));
    headers[CLIENT_KEY] = clientKey;
    for (const auto& [name, value] : headers.items()) request.headers.push_back({name, FormValue(value)});

    if (parameter.is_string()) {
        request.body = engine::HttpRequest::Body::Raw;
        request.raw = parameter.get<std::string>();
    } else if (parameter.is_object()) {
        bool hasLongValue = false;
        for (const auto& [name, value] : parameter.items()) {
            request.fields.push_back({name, FormValue(value)});
            // One long value switches the whole form: lengths of 3 and 256 stay url-encoded, 3 and
            // 257 go out as multipart. Names are not measured.
            hasLongValue = hasLongValue || Utf16Length(request.fields.back().value) > kLongestUrlEncodedValue;
        }
        request.body = hasLongValue ? engine::HttpRequest::Body::Multipart : engine::HttpRequest::Body::UrlEncoded;
    }

    // Later on, a handle that was never set and one whose object has died both test false. This
    // flag tells them apart, so a request without an owner still gets its answer.
    const bool hasOwner = owner.Raw() != nullptr;
    // The completion holds a bare this, so the client has to outlive every request in flight.
    Transport().Post(std::move(request), [this, url, callback = std::move(callback), canShowLoading, hasOwner,
                                          owner](const engine::HttpResponse& response) {
        Complete(url, response, callback, canShowLoading, hasOwner, owner);
    });
}

void GameClient::Complete(const std::string& url, const engine::HttpResponse& response, const Callback& callback,
                          bool canShowLoading, bool hasOwner, const engine::Handle<engine::Object>& owner) {
    switch (response.state) {
    case engine::HttpState::Finished: {
        const std::string line = "[Post][Response] Url=" + url + " \nCode=" + std::to_string(response.status) +
                                 " \nData=" + response.body;
        if (response.status == static_cast<int>(GameClientStatusCode::SUCCESS)) Log::Info(line);
        else Log::Error(line);
        break;
    }
    case engine::HttpState::Error:
        Log::Error("Request Finished with Error! " + (response.error.empty() ? std::string("No Exception")
                                                                             : response.error + "\nUrl=" + url));
        break;
    case engine::HttpState::Aborted: Log::Error("Request Aborted!"); break;
    case engine::HttpState::ConnectionTimedOut: Log::Error("Connection Timed Out!"); break;
    case engine::HttpState::TimedOut: Log::Error("Processing the request Timed Out!"); break;
    }

    // Runs before the early returns below, so a dropped answer still releases the overlay. When
    // the world has ended the count drops but no notice is raised.
    if (canShowLoading && loadingCount > 0 && --loadingCount == 0 && !response.worldEnded) OnHideLoading.Raise();

    if (response.worldEnded) {
        // Everything that waited for this answer went with its world.
        Log::Warning("[Post] Answer of " + url + " dropped: the game stopped before it came");
        return;
    }
    if (hasOwner && !owner) {
        Log::Warning("[Post] Answer of " + url + " dropped: the screen that asked is gone");
        return;
    }
    if (!callback) return;
    if (response.state == engine::HttpState::Finished)
        callback(static_cast<GameClientStatusCode>(response.status), response.body);
    else
        callback(GameClientStatusCode::INTERNAL_SERVER_ERROR, NoResponseData());
}
