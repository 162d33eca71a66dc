#pragma once
#include <functional>

#include "game/frame/Singleton.h"

// The player-facing requests of the game server: the server time sync.
class GameClientService : public Singleton<GameClientService> {
public:
    // True once the server answered SUCCESS and its time was handed to the server clock.
    void SyncTimeWithServer(bool canShowLoading, std::function<void(bool)> callback);
};
