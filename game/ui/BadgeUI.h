#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tween.h"
#include "game/frame/BadgeData.h"
#include "game/frame/EventConnection.h"
#include "game/frame/EventDispatcher.h"

// The red dot on a menu button: it follows the badge posts of its own kind from creation to
// destruction, hidden or not, and while enabled it gives a short punch now and then when shown
// so the eye catches it.
class BadgeUI : public engine::Component {
    HELLAS_COMPONENT(BadgeUI)
public:
    static void Reflect(engine::TypeBuilder<BadgeUI>& t);
    static const engine::Vector3 SCALE;
    static constexpr float PunchDuration = 0.5f;
    static constexpr int PunchVibrato = 3;
    static constexpr float PunchElasticity = 1.0f;
    // Whole seconds between punches are drawn from 0 up to this, exclusive.
    static constexpr int PunchDelayLimit = 10;

    BadgeType Type = BadgeType::None;
    engine::Handle<engine::GameObject> badgeGo;

    void SetActive(bool isActive);
    bool IsActive() const;

    void HandleUpdateBadge(engine::Component* sender, const EventParam& param);
    // Punches (when shown) and schedules the next one.
    void Punch();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ScheduleNextPunch();

    EventConnection badge_;
};
