#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/render/SpriteRenderer.h"

class Unit;

// The fixed bar of a unit's template (not pooled): shown for a second after each hit, and only
// while the host is low enough that a bar says something.
class HealthBarUI : public engine::Component {
    HELLAS_COMPONENT(HealthBarUI)
public:
    static void Reflect(engine::TypeBuilder<HealthBarUI>& t);

    // The unit of the same template: reused together with this bar, so a plain handle is enough.
    engine::Handle<Unit> Host;
    engine::Vector2 sizeDelta{1.0f, 0.1f};
    engine::Handle<engine::SpriteRenderer> background;
    engine::Handle<engine::SpriteRenderer> foreground;
    engine::Handle<engine::GameObject> healthBarGo;
    float deltaTimeUpdate = 0.2f;

    float TimeShowCurrent() const { return timeShowCurrent; }
    float LastNormHPSeeked() const { return lastNormHPSeeked; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnHostHit(Unit* attacker, float damage);
    void Refresh();

    float timeShowCurrent = 0.0f;
    float currentTime = 0.0f;
    float lastNormHPSeeked = 0.0f;
    engine::Vector3 fgSizeDelta;
    engine::Handle<Unit> hookedHost_;  // the host whose hits we listen to, so disable unhooks the same one
};
