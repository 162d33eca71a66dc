#include "game/online/GameClientService.h"

#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/time/DateTime.h"
#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"
#include "game/online/GameClient.h"
#include "game/online/GameClientCode.h"
#include "game/online/HttpConstants.h"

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
                const nlohmann::json envelope = nlohmann::json::parse(data);
                if (envelope.at("code").get<int>() != static_cast<int>(GameClientCode::SUCCESS)) {
                    done(false);
                    return;
                }
                engine::DateTime time;
                if (!engine::DateTime::TryParseIso8601(envelope.at("data").at("time").get<std::string>(), time))
                    throw std::runtime_error("unreadable server time");
                GameSetup* current = GameSetup::Instance();
                if (!current) {
                    done(false);
                    return;
                }
                current->TimeUTC().Setup(time, true, current->TimeSecondsInDay());
                done(true);
            } catch (const std::exception& e) {
                Log::Exception(e);
                done(false);
            }
        },
        canShowLoading);
}
