#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/frame/Installed.h"

class Troop;
class Unit;
class VisualFXBehaviour;

// The battle's effects as units ask for them. The effect manager above installs the one
// implementation; each call looks for the battle's manager then and does nothing without one.
class IEffectPool : public Installed<IEffectPool> {
public:
    virtual ~IEffectPool() = default;
    // None while muted, without a manager, or for a name the pool does not hold.
    virtual VisualFXBehaviour* SpawnVisualFX(const std::string& name, engine::GameObject* host,
                                             const engine::Vector3& position, const engine::Quaternion& rotation,
                                             float duration = 0.0f) = 0;
    // A troop's plain shot at `target` (the victim's object or its heart): on arrival the shooter
    // deals its hit to the victim. False when no shot flies.
    virtual bool SpawnHitShot(const std::string& name, const engine::Vector3& position,
                              const engine::Quaternion& rotation, engine::GameObject* target, Troop* shooter,
                              Unit* victim, float critical) = 0;
    // One more unit on the field may show `copies` of this effect at once (a share, added up
    // over the army): the copies are made now, so a fight takes them from the free list.
    virtual void WarmFor(const std::string& name, float copies) {
        (void)name;
        (void)copies;
    }
};
