#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

class TeamManager;

// The row of troop buttons through which the player orders troops from the fortress.
class SpawnUIGroup : public engine::Component {
    HELLAS_COMPONENT(SpawnUIGroup)
public:
    static void Reflect(engine::TypeBuilder<SpawnUIGroup>& t);

    // The player's team; the bar waits until the battle sets it.
    void SetTargetTeam(TeamManager* team);
    TeamManager* TargetTeam() const;

protected:
    engine::Handle<engine::Component> targetTeam;
};
