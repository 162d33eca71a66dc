#pragma once
#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/PooledHandle.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/SpriteRenderer.h"
#include "game/abilities/ValueCurve.h"
#include "game/frame/IPoolable.h"

class Unit;

// A pooled world health bar over a unit's head: shown for a second after each hit, its fill
// kept left-aligned as the unit's hit points fall.
class HUDHealthBarBehaviour : public engine::Component, public IPoolable {
    HELLAS_COMPONENT(HUDHealthBarBehaviour)
public:
    static void Reflect(engine::TypeBuilder<HUDHealthBarBehaviour>& t);
    HUDHealthBarBehaviour();

    engine::GameObject* Instance() const override { return instance_.Get(); }
    void SetInstance(engine::GameObject* instance) override { instance_.Reset(instance); }
    void DoUpdate(float deltaTime) override;

    Unit* Host() const;
    // Setting a host (again) restarts the second and makes this the host's bar.
    void SetHost(Unit* host);
    const engine::Color& Color() const { return _color; }
    void SetColor(const engine::Color& color);

    float LastNormHPSeeked() const { return lastNormHPSeeked; }
    float RemainTime() const { return remainTime; }

    // Current over base hit points; 0 for a unit with no base hit points.
    static float NormHP(const Unit& unit);
    // Shared with the fixed bar: sizes the background and sets both to sliced drawing; the
    // foreground's full size (a hair inside the background) is returned.
    static engine::Vector3 SizeBar(engine::SpriteRenderer* background, engine::SpriteRenderer* foreground,
                                   const engine::Vector2& sizeDelta);
    // The foreground at `normHP` of its full width, kept left-aligned.
    static void FillBar(engine::SpriteRenderer* foreground, float normHP, const engine::Vector3& fgSizeDelta);
    // `position` moved, at its depth, so that a bar of `size` (world units) around it lies whole
    // inside the camera's view, `marginPx` pixels from the edges: the bar of a unit at the edge
    // of the view stays readable.
    static engine::Vector3 KeepInView(const engine::Camera& camera, const engine::Vector3& position,
                                      const engine::Vector2& size, float marginPx);
    static constexpr float ViewMarginPx = 6.0f;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    engine::Handle<engine::GameObject> instance_;
    engine::Handle<engine::SpriteRenderer> background;
    engine::Handle<engine::SpriteRenderer> foreground;
    engine::Vector2 sizeDelta{1.0f, 0.1f};
    float bgOriginA = 0.2f;
    float fgOriginA = 0.8f;
    ValueCurve curveAlpha;
    engine::PooledHandle<Unit> _host;
    engine::Color _color = engine::Color::white;
    float lastNormHPSeeked = 0.0f;
    float remainTime = 0.0f;
    engine::Vector3 fgSizeDelta;
};
