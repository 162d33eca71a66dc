#pragma once

#include <cstdint>

#include "game/frame/Installed.h"

class Unit;

// The battle's health bars and floating texts as units ask for them. The HUD manager above
// installs the one implementation; each call looks for the battle's manager then and does
// nothing without one.
class IHudPool : public Installed<IHudPool> {
public:
    virtual ~IHudPool() = default;
    // Shows (or renews) the unit's one bar.
    virtual void PoolHealthBar(Unit* host) = 0;
    // The unit's bar and, over its head, the damage dealt (critical or not) or "blocked" for none.
    virtual void ShowHit(Unit& host, float dealt, bool critical) = 0;
    virtual void ShowHealthRestore(Unit& host, std::int32_t amount) = 0;
    virtual void ShowStunned(Unit& host) = 0;
    // One more unit on the field: its bar and its share of the floating texts are made now, so a
    // fight takes them from the free lists.
    virtual void WarmForUnit() {}
};
