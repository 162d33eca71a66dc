#include "game/units/UnitManager.h"

HELLAS_REGISTER_COMPONENT(UnitManager, engine::Component)

void UnitManager::Reflect(engine::TypeBuilder<UnitManager>&) {}
