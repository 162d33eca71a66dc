#pragma once
#include "game/quests/IQuest.h"

// The order in which the quest lists show their quests: the ones to claim first, then those still
// counting, then the claimed ones, each group by id. A quest's state here is its saved item's, so
// a list sorted once keeps its order while the player claims in it.
inline bool QuestShowOrder(const IQuest& a, const IQuest& b) {
    // Claimable 0, counting 1, claimed 2; a received quest is claimed even if a save lost its
    // completion, so the three groups never overlap and the order is strict.
    const auto group = [](const IQuest& q) { return q.CanReceive() ? 0 : q.Received() ? 2 : 1; };
    const int ga = group(a), gb = group(b);
    if (ga != gb) return ga < gb;
    return a.Id() < b.Id();
}
