#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"

// The bridge to the platform's game services (sign-in, leaderboards, achievements, the cloud
// saved game); kept across scene loads.
class GameServicesWrapper : public engine::Component {
    HELLAS_COMPONENT(GameServicesWrapper)
public:
    static GameServicesWrapper* Instance();
    // Nothing happens while the game services are not initialised.
    static void WriteSavedGame(const std::vector<std::uint8_t>& data, std::function<void(bool)> callback);
    static bool IsInitialized() { return false; }

private:
    static inline engine::Handle<GameServicesWrapper> _instance;
};
