#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/frame/UnloadableSingleton.h"

class VisualFXBehaviour;
class VisualFXPool;
class ProjectileFXBehaviour;
class CollectableCoinObject;

// The battle's effects, projectiles and coins, taken from the effect pool on its own object by
// template name. Muting silences effects only: projectiles and coins are gameplay.
class VisualFXManager : public UnloadableSingleton<VisualFXManager> {
    HELLAS_COMPONENT(VisualFXManager)
public:
    static void Reflect(engine::TypeBuilder<VisualFXManager>& t);
    using ReachCallback = std::function<void(const engine::Vector3&)>;
    static const std::string CollectableCoinTemplate;

    bool IsMute() const { return mute; }
    void SetIsMute(bool value) { mute = value; }
    bool Pause() const;
    void SetPause(bool value);

    // None while muted or for a name the pool does not hold.
    VisualFXBehaviour* SpawnVisualFX(const std::string& name, engine::GameObject* host, const engine::Vector3& position,
                                     const engine::Quaternion& rotation, float duration = 0.0f);
    // A template reference: its object's name is the pool key.
    VisualFXBehaviour* SpawnVisualFX(const VisualFXBehaviour* fxTemplate, engine::GameObject* host,
                                     const engine::Vector3& position, const engine::Quaternion& rotation,
                                     float duration = 0.0f);
    // An instance that is no projectile is still shown, but the result is none.
    ProjectileFXBehaviour* SpawnProjectile(const std::string& name, const engine::Vector3& position,
                                           const engine::Quaternion& rotation, engine::GameObject* target,
                                           ReachCallback cbOnReach);
    ProjectileFXBehaviour* SpawnProjectile(const VisualFXBehaviour* fxTemplate, const engine::Vector3& position,
                                           const engine::Quaternion& rotation, engine::GameObject* target,
                                           ReachCallback cbOnReach);
    CollectableCoinObject* SpawnCollectableCoin(const engine::Vector3& position);

    VisualFXPool* VFXPool();
    // Adds a unit's share of copies of an effect that may show at once and makes the pool hold
    // that many (nothing while muted: no copy would be shown).
    void WarmFor(const std::string& name, float copies);

private:
    bool mute = false;
    engine::Handle<VisualFXPool> _vfxPool;
    std::vector<std::pair<std::string, float>> warmShares;  // per template, in first-asked order
};
