#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"

// One side of the battle.
class TeamManager : public engine::Component {
    HELLAS_COMPONENT(TeamManager)
public:
    static void Reflect(engine::TypeBuilder<TeamManager>& t);
    std::uint8_t teamIndex = 0;
};
