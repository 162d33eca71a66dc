/*
 * Shows a unit's own health bar for a short time after a hit, while its hit points are low. Awake
 * sizes the bar and stores the foreground size, OnEnable subscribes to the host's damage callback,
 * each hit restarts a one-second timer, and Update counts it down and calls Refresh at intervals.
 * Refresh alone decides visibility, position and fill, so a hit shows at the next refresh.
 */
#include "game/abilities/HealthBarUI.h"

#include "engine/core/Time.h"
#include "game/abilities/HUDHealthBarBehaviour.h"
#include "game/frame/ConfigConstants.h"
#include "game/units/Unit.h"

HELLAS_REGISTER_COMPONENT(HealthBarUI, engine::Component)

void HealthBarUI::Reflect(engine::TypeBuilder<HealthBarUI>& t) {
    t.Field("Host", &HealthBarUI::Host)
        .Field("sizeDelta", &HealthBarUI::sizeDelta)
        .Field("background", &HealthBarUI::background)
        .Field("foreground", &HealthBarUI::foreground)
        .Field("healthBarGo", &HealthBarUI::healthBarGo)
        .Field("deltaTimeUpdate", &HealthBarUI::deltaTimeUpdate);
}

void HealthBarUI::Awake() {
    fgSizeDelta = HUDHealthBarBehaviour::SizeBar(background.Get(), foreground.Get(), sizeDelta);
}

void HealthBarUI::OnEnable() {
    Refresh();
    if (engine::GameObject* bar = healthBarGo.Get()) bar->transform().SetRotation(engine::Quaternion::identity);
    if (Unit* host = Host.Get()) {
        host->CbOnTakeDamage.Add(UnitCallback<Unit*, float>::Handler::Bind(this, &HealthBarUI::OnHostHit));
        hookedHost_.Reset(host);
    }
}

void HealthBarUI::OnDisable() {
    if (Unit* host = hookedHost_.Get())
        host->CbOnTakeDamage.Remove(UnitCallback<Unit*, float>::Handler::Bind(this, &HealthBarUI::OnHostHit));
    hookedHost_.Reset(nullptr);
}

void HealthBarUI::OnHostHit(Unit*, float) { timeShowCurrent = 1.0f; }

void HealthBarUI::Update() {
    const float dt = engine::Time::deltaTime();
    if (timeShowCurrent > 0.0f) timeShowCurrent -= dt;
    // currentTime is checked before it is reduced: with 0.2 s between refreshes and 0.1 s frames
    // it goes 0.2, 0.1, 0, and the third frame after a refresh does the next.
    if (currentTime <= 0.0f) {
        currentTime = deltaTimeUpdate;
        Refresh();
    } else {
        currentTime -= dt;
    }
}

void HealthBarUI::Refresh() {
    Unit* host = Host.Get();
    // The limit is a fixed number of hit points, the same for every host, not a share of the
    // host's own maximum.
    const bool show = host && host->RuntimeBattleStats().hitPoint < 0.25f * ConfigConstants::HitPointDeadDeerDefault &&
                      timeShowCurrent > 0.0f;
    if (engine::GameObject* bar = healthBarGo.Get(); bar && bar->activeSelf() != show) bar->SetActive(show);
    if (!host) return;
    lastNormHPSeeked = HUDHealthBarBehaviour::NormHP(*host);
    transform().SetPosition(host->HeadHUDPosition());
    HUDHealthBarBehaviour::FillBar(foreground.Get(), lastNormHPSeeked, fgSizeDelta);
}
