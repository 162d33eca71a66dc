#include "game/units/TeamManager.h"

#include "game/units/Castle.h"
#include "game/units/TroopWarrior.h"

HELLAS_REGISTER_COMPONENT(TeamManager, engine::Component)

void TeamManager::Reflect(engine::TypeBuilder<TeamManager>& t) { t.Field("TeamIndex", &TeamManager::TeamIndex); }

Castle* TeamManager::MainCastle() const { return mainCastle.Get(); }
void TeamManager::SetMainCastle(Castle* castle) { mainCastle.Reset(castle); }
