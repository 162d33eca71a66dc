// The endless battle: night after night of shuffled waves until the player's fortress falls.
#include "game/battle/BattlefieldController.h"

engine::Routine BattlefieldController::LoadHellStage(int index) {
    (void)index;
    co_return;
}
