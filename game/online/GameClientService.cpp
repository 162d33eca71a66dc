/*
 * Fetches the server's time and claims gift codes, reducing each answer to a simple result for the
 * caller. Both requests go through GameClient, and their completions check the HTTP status, then
 * the envelope's own result, and only then use the payload. Unreadable payloads throw inside the
 * completion, where they are caught, logged and answered as a failure.
 */
#include "game/online/GameClientService.h"

#include <exception>
#include <stdexcept>

#include "engine/reflect/Serializer.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"
#include "game/online/GameClient.h"
#include "game/online/HttpConstants.h"
#include "game/online/HttpDefaultParams.h"

// A missing member, one that is not text and an unreadable time all throw, so a half-read time
// never reaches the game clock.
void from_json(const nlohmann::json& j, GameClientService::GameConfigResponse& response) {
    if (!j.is_object()) throw std::runtime_error("the server config is not an object");
    if (!engine::DateTime::TryParseIso8601(j.at("time").get<std::string>(), response.Time))
        throw std::runtime_error("unreadable server time: " + j.at("time").dump());
}

// The member is a string that itself holds JSON, which ClaimGiftCode parses in a second step.
void from_json(const nlohmann::json& j, GameClientService::ParseGiftCodeItem& item) {
    item.Data = j.at("data").get<std::string>();
}

// Passes no owner, so the callback can run after the screen that asked has closed; it must not
// rely on that screen.
void GameClientService::SyncTimeWithServer(bool canShowLoading, std::function<void(bool)> callback) {
    GameSetup* setup = GameSetup::Instance();
    const std::string url = (setup ? setup->ServerUrl() : std::string()) + HttpConstants::GetGameConfig;
    auto done = [callback](bool ok) {
        if (callback) callback(ok);
    };
    GameClient::Instance().CreatePOST(
        url, nullptr, nullptr,
        [done](GameClientStatusCode status, const std::string& data) {
            if (status != GameClientStatusCode::SUCCESS) {
                done(false);
                return;
            }
            try {
                const auto envelope = HttpDefaultParams<GameConfigResponse>::Read(data);
                if (!envelope.IsSuccess()) {
                    done(false);
                    return;
                }
                // Looked up again because the setup found at sending time may be gone when the
                // answer comes.
                GameSetup* current = GameSetup::Instance();
                if (!current) {
                    done(false);
                    return;
                }
                // Hands TimeSecondsInDay back as it stands, so the sync does not alter it.
                current->TimeUTC().Setup(envelope.Data.Time, true, current->TimeSecondsInDay());
                done(true);
            } catch (const std::exception& e) {
                Log::Exception(e);
                done(false);
            }
        },
        canShowLoading);
}

void GameClientService::ClaimGiftCode(const std::string& code, std::int32_t gameId, bool canShowLoading,
                                      GiftCallback callback, engine::Handle<engine::Object> owner) {
    auto done = [callback](GameClientCode result, const std::vector<BaseItem>& items) {
        if (callback) callback(result, items);
    };
    // Checked before anything is sent, so a code of bad length is answered before this method
    // returns. The limit counts 16-bit units: an emoji uses up two.
    const std::size_t length = GameClient::Utf16Length(code);
    if (length == 0 || length > static_cast<std::size_t>(ConfigConstants::LimitLengthGiftCode)) {
        done(GameClientCode::ERROR_PARAM, {});
        return;
    }
    GameSetup* setup = GameSetup::Instance();
    const std::string url = (setup ? setup->ServerGiftCodeUrl() : std::string()) + HttpConstants::ClaimGiftCode;
    nlohmann::ordered_json fields;
    // LoggedParameter masks the member by this name; renaming it would put gift codes in the log.
    fields["code"] = code;
    fields["game_id"] = std::to_string(gameId);
    GameClient::Instance().CreatePOST(
        url, nullptr, fields,
        [done](GameClientStatusCode status, const std::string& data) {
            // A request that reached no server ends here too, as GameClient reports it as
            // INTERNAL_SERVER_ERROR.
            if (status != GameClientStatusCode::SUCCESS) {
                done(GameClientCode::NOT_EXIST, {});
                return;
            }
            try {
                const auto envelope = HttpDefaultParams<ParseGiftCodeItem>::Read(data);
                if (!envelope.IsSuccess()) {
                    done(GameClientCode::ERROR_PARAM, {});
                    return;
                }
                const engine::Json list = engine::Json::parse(envelope.Data.Data);
                if (!list.is_array()) throw std::runtime_error("the gift's items are not a list");
                std::vector<BaseItem> items;
                // Items are gathered first and handed over together: if the third entry throws,
                // the caller gets ERROR_PARAM and not the first two. An empty list is a success
                // with no items.
                for (const auto& entry : list) {
                    BaseItem item;
                    engine::JsonRecord::FromJson(entry, item, "claim-gift");
                    items.push_back(item);
                }
                done(GameClientCode::SUCCESS, items);
            } catch (const std::exception& e) {
                Log::Exception(e);
                done(GameClientCode::ERROR_PARAM, {});
            }
        },
        canShowLoading, std::move(owner));
}
