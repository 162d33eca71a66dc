/*
 * Numbers the kinds of timed event; QuestEvent is 0.
 */
#pragma once
#include <cstdint>

enum class EventType : std::int32_t { QuestEvent = 0 };
