#include "game/battle/SpawnUIGroup.h"

#include "game/units/TeamManager.h"

HELLAS_REGISTER_COMPONENT(SpawnUIGroup, engine::Component)

void SpawnUIGroup::Reflect(engine::TypeBuilder<SpawnUIGroup>& t) { (void)t; }

void SpawnUIGroup::SetTargetTeam(TeamManager* team) { targetTeam.Reset(team); }

TeamManager* SpawnUIGroup::TargetTeam() const { return static_cast<TeamManager*>(targetTeam.Get()); }
