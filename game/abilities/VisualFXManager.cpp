/*
 * Turns template names into pooled effects, projectiles and coins, setting up the first two
 * through a callback handed to the pool. The pool is a sibling component, found on first use and
 * then kept in a handle that all spawn paths share. Units reach the same spawns through the
 * IEffectPool adapter at the end, which forwards to the current manager. A missing manager or pool
 * yields no instance rather than an error.
 */
#include "game/abilities/VisualFXManager.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Random.h"
#include "game/abilities/CollectableCoinObject.h"
#include "game/abilities/ProjectileFXBehaviour.h"
#include "game/abilities/VisualFXPool.h"
#include "game/units/IEffectPool.h"

HELLAS_REGISTER_COMPONENT(VisualFXManager, engine::Component)

const std::string VisualFXManager::CollectableCoinTemplate = "CollectableCoinObject_v2";

void VisualFXManager::Reflect(engine::TypeBuilder<VisualFXManager>& t) { t.Field("mute", &VisualFXManager::mute); }

// An empty handle is looked up again on the next call, so a pool that is added late is still
// found. Callers must handle null.
VisualFXPool* VisualFXManager::VFXPool() {
    if (!_vfxPool) _vfxPool.Reset(GetComponent<VisualFXPool>());
    return _vfxPool.Get();
}

bool VisualFXManager::Pause() const {
    // VFXPool may fill the cached handle and so is not const; the cast lets this query stay const.
    // With no pool it reads as not paused.
    auto* pool = const_cast<VisualFXManager*>(this)->VFXPool();
    return pool && pool->IsPause();
}

void VisualFXManager::SetPause(bool value) {
    if (VisualFXPool* pool = VFXPool()) pool->SetIsPause(value);
}

VisualFXBehaviour* VisualFXManager::SpawnVisualFX(const std::string& name, engine::GameObject* host,
                                                  const engine::Vector3& position, const engine::Quaternion& rotation,
                                                  float duration) {
    if (mute) return nullptr;
    VisualFXPool* pool = VFXPool();
    if (!pool) return nullptr;
    // Host and duration are written for each spawn, a null host and a duration of 0 included, so a
    // reused instance does not keep those of its last use.
    return pool->Pool(name, position, rotation, {}, [host, duration](VisualFXBehaviour* fx) {
        fx->SetTargetObject(host);
        fx->SetManualDuration(duration);
    });
}

// Shares add up as fractions and only the total is rounded up. Three units asking for 0.4 each
// bring the total to 0.4, 0.8 and 1.2, so the pool is asked for 1, 1 and then 2 copies, not 3.
// Shares are not taken back here.
void VisualFXManager::WarmFor(const std::string& name, float copies) {
    if (mute) return;
    VisualFXPool* pool = VFXPool();
    if (!pool) return;
    auto it = std::find_if(warmShares.begin(), warmShares.end(), [&](const auto& w) { return w.first == name; });
    // Insertion can move the vector's storage, so the iterator is taken from insert's result.
    if (it == warmShares.end()) it = warmShares.insert(warmShares.end(), {name, 0.0f});
    it->second += copies;
    pool->Warm(name, static_cast<std::size_t>(std::ceil(it->second)));
}

VisualFXBehaviour* VisualFXManager::SpawnVisualFX(const VisualFXBehaviour* fxTemplate, engine::GameObject* host,
                                                  const engine::Vector3& position, const engine::Quaternion& rotation,
                                                  float duration) {
    if (!fxTemplate || !fxTemplate->gameObject()) return nullptr;
    return SpawnVisualFX(fxTemplate->gameObject()->name(), host, position, rotation, duration);
}

ProjectileFXBehaviour* VisualFXManager::SpawnProjectile(const std::string& name, const engine::Vector3& position,
                                                        const engine::Quaternion& rotation, engine::GameObject* target,
                                                        ReachCallback cbOnReach) {
    VisualFXPool* pool = VFXPool();
    if (!pool) return nullptr;
    // The setup moves the callback out through this pointer instead of copying it. The pointer
    // refers to a parameter, so the setup must run before this method returns. If the instance is
    // no projectile, the callback is dropped without being called.
    ReachCallback* reach = &cbOnReach;
    VisualFXBehaviour* fx = pool->Pool(name, position, rotation, {}, [target, reach](VisualFXBehaviour* b) {
        if (auto* p = dynamic_cast<ProjectileFXBehaviour*>(b)) {
            p->SetTargetObject(target);
            p->CbOnReachTarget = std::move(*reach);
        }
    });
    return dynamic_cast<ProjectileFXBehaviour*>(fx);
}

ProjectileFXBehaviour* VisualFXManager::SpawnProjectile(const VisualFXBehaviour* fxTemplate,
                                                        const engine::Vector3& position,
                                                        const engine::Quaternion& rotation, engine::GameObject* target,
                                                        ReachCallback cbOnReach) {
    if (!fxTemplate || !fxTemplate->gameObject()) return nullptr;
    return SpawnProjectile(fxTemplate->gameObject()->name(), position, rotation, target, std::move(cbOnReach));
}

CollectableCoinObject* VisualFXManager::SpawnCollectableCoin(const engine::Vector3& position) {
    VisualFXPool* pool = VFXPool();
    if (!pool) return nullptr;
    // The draws are made before the call because C++ leaves the order of evaluating arguments
    // open; this way the first draw always turns x, the second y and the third z. Each angle lies
    // within 90 degrees either way: a draw of 0.75 gives 45.
    const float r1 = engine::Random::value(), r2 = engine::Random::value(), r3 = engine::Random::value();
    const engine::Quaternion rotation =
        engine::Quaternion::Euler((r1 - 0.5f) * 180.0f, (r2 - 0.5f) * 180.0f, (r3 - 0.5f) * 180.0f);
    VisualFXBehaviour* fx = pool->Pool(CollectableCoinTemplate, position, rotation);
    // A template of another type is still spawned, but the caller gets null.
    return dynamic_cast<CollectableCoinObject*>(fx);
}

namespace {
// What units spawn goes through here: the battle's manager is looked up at each call, as the
// units did themselves.
class BattleEffectPool final : public IEffectPool {
public:
    VisualFXBehaviour* SpawnVisualFX(const std::string& name, engine::GameObject* host, const engine::Vector3& position,
                                     const engine::Quaternion& rotation, float duration) override {
        VisualFXManager* fx = VisualFXManager::Instance();
        return fx ? fx->SpawnVisualFX(name, host, position, rotation, duration) : nullptr;
    }
    bool SpawnHitShot(const std::string& name, const engine::Vector3& position, const engine::Quaternion& rotation,
                      engine::GameObject* target, Troop* shooter, Unit* victim, float critical) override {
        VisualFXManager* fx = VisualFXManager::Instance();
        // No reach callback is passed; the shooter, victim and critical value travel with the shot
        // through SetHit instead.
        ProjectileFXBehaviour* shot = fx ? fx->SpawnProjectile(name, position, rotation, target, {}) : nullptr;
        if (shot) shot->SetHit(shooter, victim, critical);
        // False covers a missing manager or pool, a name that gives no instance, and an instance
        // that is no projectile.
        return shot != nullptr;
    }
    void WarmFor(const std::string& name, float copies) override {
        if (VisualFXManager* fx = VisualFXManager::Instance()) fx->WarmFor(name, copies);
    }
};

// Only the initialiser matters: it installs the adapter while static objects are being set up, so
// units can depend on IEffectPool alone. The adapter holds no manager, so installing it before one
// exists does no harm.
const bool effectPoolInstalled = IEffectPool::InstallStatic<BattleEffectPool>();
}  // namespace
