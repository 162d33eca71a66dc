/*
 * Answers the skill's event by spawning a pack of wolves around the caster, setting them to attack
 * and giving them the caster's defence point and direction. Each wolf is held by pooled handle in
 * one list, which its zero-hit-point callback prunes and OnDisable empties. A coroutine started
 * per wolf waits out the life time and then kills it if the handle still resolves.
 */
#include "game/abilities/SummonDemonWolf.h"

#include <algorithm>

#include "game/abilities/VisualFXManager.h"
#include "game/frame/Log.h"
#include "game/units/TroopWarrior.h"
#include "game/units/UnitManager.h"

HELLAS_REGISTER_COMPONENT(SummonDemonWolf, Ability)

void SummonDemonWolf::Reflect(engine::TypeBuilder<SummonDemonWolf>& t) {
    t.Field("vfxBeginSpawn", &SummonDemonWolf::vfxBeginSpawn)
        .Field("vfxUnitAppear", &SummonDemonWolf::vfxUnitAppear)
        .Field("maxUnit", &SummonDemonWolf::maxUnit)
        .Field("maxLifeTime", &SummonDemonWolf::maxLifeTime);
}

void SummonDemonWolf::OnEventEmit(const std::string&) {
    UnitManager* units = UnitManager::Instance();
    VisualFXManager* fx = VisualFXManager::Instance();
    if (!owner || !units) return;
    if (fx) fx->SpawnVisualFX(vfxBeginSpawn, nullptr, transform().position(), engine::Quaternion::identity);
    // The defence point, the direction and the random placement all come from TroopWarrior, so
    // another kind of owner shows the opening effect but gets no wolves.
    auto* caster = dynamic_cast<TroopWarrior*>(owner);
    if (!caster) {
        Log::Error("[Skill] SummonDemonWolf: " + owner->gameObject()->name() + " is not a warrior; no wolf comes");
        return;
    }
    // A zero vector gives LookRotation no direction to face, so identity stands in for it.
    const engine::Vector3 look = caster->DefenseDirection;
    const engine::Quaternion rotation =
        look.sqrMagnitude() > 0.0f ? engine::Quaternion::LookRotation(look) : engine::Quaternion::identity;
    for (int n = 0; n < maxUnit; ++n) {
        const engine::Vector3 position = caster->RandomPosAroundMe(1.0f, caster->transform().forward() * 0.5f);
        Troop* troop = units->SpawnTroop(WolfTemplate, caster->TeamIndex(), position, rotation, {},
                                         static_cast<std::int32_t>(TroopClothSets::None), {}, 0.0f, true, false);
        // A failed spawn ends the whole pack. Wolves from earlier turns of the loop stay, with
        // their callbacks and timers already in place.
        if (!troop) return;
        auto* wolf = dynamic_cast<TroopWarrior*>(troop);
        if (!wolf) {
            Log::Error(std::string("[Skill] SummonDemonWolf: template \"") + WolfTemplate +
                       "\" is not a warrior; it is sent back");
            // Returns rather than continues, since the remaining spawns would use the same
            // template.
            troop->SetActive(false);
            return;
        }
        if (fx) fx->SpawnVisualFX(vfxUnitAppear, nullptr, wolf->Position(), engine::Quaternion::identity);
        wolf->SetCurrentBehaviour(TroopBehaviours::Attack);
        const engine::PooledHandle<Troop> handle(wolf);
        summoned.push_back(handle);
        const engine::PooledHandle<SummonDemonWolf> self(this);
        // The callback can run after the caster has gone back to its pool, so it captures handles
        // instead of using this; an empty self makes it do nothing. The erase also drops handles
        // that have gone empty, so the list loses wolves that left without this callback.
        wolf->CbOnHitPointZero.Add(UnitCallback<Unit*>::Handler::Lambda(this, this, [self, handle](Unit*) {
            if (SummonDemonWolf* s = self.Get())
                std::erase_if(s->summoned, [&](const engine::PooledHandle<Troop>& h) {
                    return !h || h.Get() == handle.Get();
                });
        }));
        // Copied once at the summon; nothing here passes on a later move of the caster's point.
        wolf->DefensePosition = caster->DefensePosition;
        wolf->DefenseDirection = caster->DefenseDirection;
        // Runs on the caster's object: its timed end stops when the caster leaves the field.
        StartCoroutine(IELifeTime(handle, maxLifeTime));
    }
}

// Both parameters are taken by value so the coroutine keeps its own copies across the wait; a
// reference to the loop's handle would dangle by then.
engine::Routine SummonDemonWolf::IELifeTime(engine::PooledHandle<Troop> wolf, float lifeTime) {
    co_await engine::WaitForSeconds(lifeTime);
    // A wolf that fell and came back as another troop's spawn is left alone.
    if (Troop* w = wolf.Get()) w->Suicide();
}

void SummonDemonWolf::OnDisable() {
    Ability::OnDisable();
    // The wolves stay until killed; a next life of this caster does not count them.
    summoned.clear();
}
