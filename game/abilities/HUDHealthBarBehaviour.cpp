/*
 * Keeps a bar over its host's head, fades it along a curve and switches its pooled object off when
 * its time is up. SetHost ties bar and unit to each other and restarts the time; DoUpdate then
 * reads the hit points, places the bar within the view and sizes the fill. Once the host is gone,
 * the bar stays where it is and drains. Awake has to size the bar first, since the fill is a share
 * of the width it stores.
 */
#include "game/abilities/HUDHealthBarBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "game/units/Unit.h"

HELLAS_REGISTER_COMPONENT(HUDHealthBarBehaviour, engine::Component)

void HUDHealthBarBehaviour::Reflect(engine::TypeBuilder<HUDHealthBarBehaviour>& t) {
    t.Field("background", &HUDHealthBarBehaviour::background)
        .Field("foreground", &HUDHealthBarBehaviour::foreground)
        .Field("sizeDelta", &HUDHealthBarBehaviour::sizeDelta)
        .Field("bgOriginA", &HUDHealthBarBehaviour::bgOriginA)
        .Field("fgOriginA", &HUDHealthBarBehaviour::fgOriginA)
        .Field("curveAlpha", &HUDHealthBarBehaviour::curveAlpha);
}

// With no other curve set, the bar does not fade: both sprites keep their origin alpha until it is
// switched off.
HUDHealthBarBehaviour::HUDHealthBarBehaviour() : curveAlpha(ValueCurve::Constant(1.0f)) {}

float HUDHealthBarBehaviour::NormHP(const Unit& unit) {
    const float base = unit.BaseBattleStats().hitPoint;
    if (!(base > 0.0f)) return 0.0f;
    // Hit points above the base still fill just the whole bar: 120 of 100 gives 1.
    return std::clamp(unit.RuntimeBattleStats().hitPoint / base, 0.0f, 1.0f);
}

engine::Vector3 HUDHealthBarBehaviour::SizeBar(engine::SpriteRenderer* bg, engine::SpriteRenderer* fg,
                                               const engine::Vector2& sizeDelta) {
    if (bg) {
        bg->drawMode = engine::SpriteDrawMode::Sliced;
        bg->size = sizeDelta;
    }
    if (fg) fg->drawMode = engine::SpriteDrawMode::Sliced;
    // A bar of 1.0 by 0.1 gets a foreground of 0.98 by 0.08, which leaves 0.01 on each side.
    return {sizeDelta.x - 0.02f, sizeDelta.y - 0.02f, 0.0f};
}

void HUDHealthBarBehaviour::FillBar(engine::SpriteRenderer* fg, float normHP, const engine::Vector3& fgSizeDelta) {
    if (!fg) return;
    const float width = normHP * fgSizeDelta.x;
    fg->size = {width, fgSizeDelta.y};
    // The sprite is sized about its centre, so it moves left by half the missing width. At half of
    // 0.98 it is 0.49 wide and sits at -0.245, which leaves its left end at -0.49, as when full.
    fg->transform().SetLocalPosition(engine::Vector3::right * (width / 2.0f - fgSizeDelta.x / 2.0f));
}

engine::Vector3 HUDHealthBarBehaviour::KeepInView(const engine::Camera& camera, const engine::Vector3& position,
                                                  const engine::Vector2& size, float marginPx) {
    const engine::Vector3 centre = camera.WorldToScreenPoint(position);
    if (!(centre.z > 0.0f)) return position;  // behind the camera: nothing to keep in view
    // Projecting a point half a bar away gives the bar's half size in pixels at this depth.
    const engine::Vector3 right = camera.WorldToScreenPoint(position + engine::Vector3::right * (size.x * 0.5f));
    const engine::Vector3 up = camera.WorldToScreenPoint(position + engine::Vector3::up * (size.y * 0.5f));
    const float halfW = std::fabs(right.x - centre.x) + marginPx;
    const float halfH = std::fabs(up.y - centre.y) + marginPx;
    const float w = static_cast<float>(camera.pixelWidth());
    const float h = static_cast<float>(camera.pixelHeight());
    // A view narrower than the bar keeps its left end, where the fill starts.
    const float x = halfW * 2.0f >= w ? halfW : std::clamp(centre.x, halfW, w - halfW);
    // The size test comes first because std::clamp is undefined when its lower bound exceeds the
    // upper. In a view 600 high with a half height of 20, y stays between 20 and 580.
    const float y = halfH * 2.0f >= h ? halfH : std::clamp(centre.y, halfH, h - halfH);
    // A bar already in view keeps its exact position, without the rounding of a trip to the screen
    // and back.
    if (x == centre.x && y == centre.y) return position;
    return camera.ScreenToWorldPoint({x, y, centre.z});
}

void HUDHealthBarBehaviour::Awake() { fgSizeDelta = SizeBar(background.Get(), foreground.Get(), sizeDelta); }

// Unties the unit when the bar is switched off, so neither holds on to the other while the bar
// waits in its pool.
void HUDHealthBarBehaviour::OnDisable() { SetHost(nullptr); }

Unit* HUDHealthBarBehaviour::Host() const { return _host.Get(); }

void HUDHealthBarBehaviour::SetHost(Unit* host) {
    Unit* old = _host.Get();
    // The unit may have been given another bar since; only a link that still points here is
    // cleared.
    if (old && !host && old->StickedHealthBar() == this) old->SetStickedHealthBar(nullptr);
    _host.Reset(host);
    if (host) {
        remainTime = 1.0f;
        // Read at once, so the drain has a true starting value even if the host goes before the
        // next update.
        lastNormHPSeeked = NormHP(*host);
        host->SetStickedHealthBar(this);
    }
}

void HUDHealthBarBehaviour::SetColor(const engine::Color& color) {
    _color = color;
    // The alpha of the given colour is not used for the sprite; DoUpdate later scales the same
    // fgOriginA by the curve.
    if (auto* fg = foreground.Get()) fg->color = color.WithAlpha(fgOriginA);
}

void HUDHealthBarBehaviour::DoUpdate(float deltaTime) {
    // The switch-off waits for the update after the time ran out, so the end of the curve is still
    // drawn.
    if (remainTime > 0.0f) remainTime -= deltaTime;
    else if (engine::GameObject* go = instance_.Get()) go->SetActive(false);

    // A host recycled by its pool counts as gone, like a destroyed one.
    if (Unit* host = _host.Get()) {
        lastNormHPSeeked = NormHP(*host);
        engine::Vector3 at = host->HeadHUDPosition();
        if (const engine::Camera* camera = engine::Camera::main()) at = KeepInView(*camera, at, sizeDelta, ViewMarginPx);
        transform().SetPosition(at);
    } else {
        // Takes a share of what is left, so the drain slows down: with a frame of 0.1, a fill of
        // 0.5 becomes 0.45.
        lastNormHPSeeked = engine::Mathf::Lerp(lastNormHPSeeked, 0.0f, deltaTime);
    }

    FillBar(foreground.Get(), lastNormHPSeeked, fgSizeDelta);

    // The curve runs from 0 to 1 as the second passes: 0.25 left reads it at 0.75. The last step
    // may overshoot 1 slightly, as the time can end below 0.
    const float c = curveAlpha.Evaluate(1.0f - std::min(remainTime, 1.0f));
    if (auto* bg = background.Get()) {
        const float a = c * bgOriginA;
        if (bg->color.a != a) bg->color.a = a;
    }
    if (auto* fg = foreground.Get()) {
        const float a = c * fgOriginA;
        if (fg->color.a != a) fg->color.a = a;
    }
}
