#pragma once
#include <functional>
#include <string>

#include "engine/core/PooledHandle.h"
#include "engine/math/Vector3.h"

class Troop;
class Unit;

// Shots that skills fire from their troop's launch point; what a shot does on arrival is the
// skill's own callback.
namespace SkillVolley {

using ArrivalCallback = std::function<void(const engine::Vector3&)>;

// One shot of `projectileFx` from the owner's launch origin at the target's heart point. False
// when nothing could fly: no owner, target, launch origin, effect manager or such projectile.
bool Launch(Troop* owner, const std::string& projectileFx, Unit* target, ArrivalCallback onArrival);

// A hit at the owner's attack damage of that moment; nothing when either side has gone back to
// its pool or the victim can no longer be hit.
void Hit(const engine::PooledHandle<Troop>& owner, const engine::PooledHandle<Unit>& victim, float critical);

}  // namespace SkillVolley
