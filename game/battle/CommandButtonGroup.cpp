#include "game/battle/CommandButtonGroup.h"

HELLAS_REGISTER_COMPONENT(CommandButtonGroup, engine::Component)

void CommandButtonGroup::Reflect(engine::TypeBuilder<CommandButtonGroup>& t) { (void)t; }

void CommandButtonGroup::OnClickAttackBtn() {}
