/*
 * Shows or hides a dot from badge events of its own type and makes a visible dot punch at random
 * intervals. OnEnable starts the timer, each Punch schedules the next and OnDisable cancels it,
 * while the event connection lasts from Awake to OnDestroy.
 */
#include "game/ui/BadgeUI.h"

#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"

HELLAS_REGISTER_COMPONENT(BadgeUI, engine::Component)

const engine::Vector3 BadgeUI::SCALE{0.2f, 0.2f, 0.2f};

void BadgeUI::Reflect(engine::TypeBuilder<BadgeUI>& t) {
    t.Field("Type", &BadgeUI::Type).Field("badgeGo", &BadgeUI::badgeGo);
}

void BadgeUI::SetActive(bool isActive) {
    if (engine::GameObject* dot = badgeGo.Get()) dot->SetActive(isActive);
}

bool BadgeUI::IsActive() const {
    const engine::GameObject* dot = badgeGo.Get();
    return dot && dot->activeInHierarchy();
}

void BadgeUI::HandleUpdateBadge(engine::Component*, const EventParam& param) {
    const BadgeData* data = std::any_cast<BadgeData>(&param);
    // Posts for other badge types arrive through the same event and are passed over; for a
    // matching one, a number of zero or less hides the dot.
    if (!data || data->Type != Type) return;
    SetActive(data->Number > 0);
}

void BadgeUI::Punch() {
    if (IsActive()) {
        engine::GameObject* dot = badgeGo.Get();
        // A punch still running would otherwise be the start value of this one, and the dot
        // would creep bigger.
        engine::Tweens::Kill(dot);
        dot->transform().SetLocalScale(engine::Vector3::one);
        // The dot may be destroyed before the tween ends, so the callback looks it up through a
        // handle instead of keeping a raw pointer.
        engine::Handle<engine::GameObject> target(dot);
        engine::Tweens::PunchScale(dot->transform(), SCALE, PunchDuration, PunchVibrato, PunchElasticity)
            .OnComplete([target] {
                if (engine::GameObject* d = target.Get()) d->transform().SetLocalScale(engine::Vector3::one);
            });
    }
    // Outside the test above, so a hidden dot keeps the timer running and punches again once
    // shown.
    ScheduleNextPunch();
}

void BadgeUI::ScheduleNextPunch() {
    Invoke(&BadgeUI::Punch, static_cast<float>(engine::Random::Range(0, PunchDelayLimit)));
}

void BadgeUI::Awake() {
    // Held from creation to destruction, so a hidden badge still learns of its posts.
    badge_ = EventConnection(EventDispatcher::Instance(), EventID::UpdateBadge,
                             EventCallback::Bind(this, &BadgeUI::HandleUpdateBadge));
}

void BadgeUI::OnEnable() { ScheduleNextPunch(); }

void BadgeUI::OnDisable() { CancelInvoke(&BadgeUI::Punch); }

void BadgeUI::OnDestroy() { badge_.Disconnect(); }
