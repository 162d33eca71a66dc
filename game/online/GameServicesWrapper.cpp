#include "game/online/GameServicesWrapper.h"

#include "engine/core/World.h"

HELLAS_REGISTER_COMPONENT(GameServicesWrapper, engine::Component)

GameServicesWrapper* GameServicesWrapper::Instance() {
    if (!_instance) {
        engine::World* world = engine::World::CurrentOrNull();
        _instance.Reset(world ? world->FindObjectOfType<GameServicesWrapper>() : nullptr);
    }
    return _instance.Get();
}

void GameServicesWrapper::WriteSavedGame(const std::vector<std::uint8_t>&, std::function<void(bool)>) {
    // No platform game services are linked into this build: they are never initialised, so
    // there is no cloud saved game to write and, as on a device that is not signed in, nothing
    // is reported.
}
