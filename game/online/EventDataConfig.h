#pragma once
#include <string>

#include "game/online/EventType.h"

// One timed event as the game server describes it.
struct EventDataConfig {
    std::string id;
    EventType eventType = EventType::QuestEvent;
};
