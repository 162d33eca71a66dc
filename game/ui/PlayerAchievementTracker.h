#pragma once
#include "engine/core/GameObject.h"

// A marker for the player's achievement screen; it has no behaviour of its own.
class PlayerAchievementTracker : public engine::Component {
    HELLAS_COMPONENT(PlayerAchievementTracker)
};
