#include "game/units/TeamManager.h"

HELLAS_REGISTER_COMPONENT(TeamManager, engine::Component)

void TeamManager::Reflect(engine::TypeBuilder<TeamManager>& t) { t.Field("teamIndex", &TeamManager::teamIndex); }
