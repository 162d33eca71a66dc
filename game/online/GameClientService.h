#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/time/DateTime.h"
#include "game/data/BaseItem.h"
#include "game/frame/Singleton.h"
#include "game/online/GameClientCode.h"

// The player-facing requests of the servers: the server time sync and the gift-code claim.
// Neither changes the player's record.
class GameClientService : public Singleton<GameClientService> {
public:
    // "config" holds nothing the game reads.
    struct GameConfig {};
    // The data of the get-game-config answer.
    struct GameConfigResponse {
        GameConfig config;
        engine::DateTime Time;
    };
    // The data of the claim-gift answer: the JSON text of a BaseItem list.
    struct ParseGiftCodeItem {
        std::string Data;
    };

    using GiftCallback = std::function<void(GameClientCode, const std::vector<BaseItem>&)>;

    // True once the server answered SUCCESS and its time was handed to the server clock.
    void SyncTimeWithServer(bool canShowLoading, std::function<void(bool)> callback);
    // SUCCESS with the code's rewards, ERROR_PARAM or NOT_EXIST with none. A code that is empty
    // or longer than the limit is answered at once, with nothing sent and no overlay. A screen
    // passes itself as `owner` so an answer after it is gone is dropped.
    void ClaimGiftCode(const std::string& code, std::int32_t gameId, bool canShowLoading, GiftCallback callback,
                       engine::Handle<engine::Object> owner = {});
};

void from_json(const nlohmann::json& j, GameClientService::GameConfigResponse& response);
void from_json(const nlohmann::json& j, GameClientService::ParseGiftCodeItem& item);
