#include "game/battle/SlingCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/abilities/Ability.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/Log.h"
#include "game/ui/JoystickArea.h"
#include "game/units/Castle.h"
#include "game/units/Troop.h"
#include "game/units/TroopInputController.h"
#include "game/units/UnitSearches.h"

HELLAS_REGISTER_COMPONENT(SlingCamera, engine::Component)

void SlingCamera::Reflect(engine::TypeBuilder<SlingCamera>& t) {
    t.Field("miscLayer", &SlingCamera::miscLayer)
        .Field("joyStickArea", &SlingCamera::joyStickArea)
        .Field("buttonAttack", &SlingCamera::buttonAttack)
        .Field("buttonDropSelection", &SlingCamera::buttonDropSelection)
        .Field("buttonCastSpell", &SlingCamera::buttonCastSpell)
        .Field("leftLimit", &SlingCamera::leftLimit)
        .Field("rightLimit", &SlingCamera::rightLimit)
        .Field("NormalizedPosition", &SlingCamera::NormalizedPosition);
}

void SlingCamera::Start() {
    Listen(true);
    RefreshControlButtons();
}

void SlingCamera::OnDestroy() { Listen(false); }

void SlingCamera::Listen(bool on) {
    if (on == listening_) return;
    using Click = engine::Delegate<void()>;
    auto bind = [&](const engine::Handle<engine::Button>& button, const Click& handler) {
        engine::Button* b = button.Get();
        if (!b) return;
        if (on) b->onClick.AddListener(handler);
        else b->onClick.RemoveListener(handler);
    };
    bind(buttonAttack, Click::Bind(this, &SlingCamera::HandleAttack));
    bind(buttonDropSelection, Click::Bind(this, &SlingCamera::HandleDropSelection));
    const Click spells[] = {Click::Bind(this, &SlingCamera::HandleCastSpell0),
                            Click::Bind(this, &SlingCamera::HandleCastSpell1),
                            Click::Bind(this, &SlingCamera::HandleCastSpell2)};
    for (std::size_t i = 0; i < buttonCastSpell.size() && i < 3; ++i) bind(buttonCastSpell[i], spells[i]);
    listening_ = on;
}

Troop* SlingCamera::FocusingTroop() const { return focusingTroop.Get(); }

void SlingCamera::SetFocusingTroop(Troop* troop) {
    if (focusingTroop.Get() == troop) return;
    focusingTroop.Reset(troop);
    RefreshControlButtons();
}

float SlingCamera::CooldownFill(float counter, float cooldown) {
    // An ability without a cooldown is always ready.
    if (!(cooldown > 0.0f)) return 1.0f;
    return std::clamp(1.0f - counter / cooldown, 0.0f, 1.0f);
}

void SlingCamera::RefreshControlButtons() {
    Troop* troop = focusingTroop.Get();
    const bool show = troop != nullptr;
    auto showObject = [](engine::GameObject* g, bool value) {
        if (g && g->activeSelf() != value) g->SetActive(value);
    };
    if (show != controlsShown_) {
        showObject(miscLayer.Get(), show);
        if (JoystickArea* j = joyStickArea.Get()) showObject(j->gameObject(), show);
        if (engine::Button* b = buttonAttack.Get()) showObject(b->gameObject(), show);
        if (engine::Button* b = buttonDropSelection.Get()) showObject(b->gameObject(), show);
        controlsShown_ = show;
    }
    for (std::size_t i = 0; i < buttonCastSpell.size(); ++i) {
        engine::Button* b = buttonCastSpell[i].Get();
        if (!b) continue;
        Ability* ability = troop && troop->Abilities().size() > i ? troop->Abilities()[i] : nullptr;
        const bool shown = ability && !ability->IsPassive();
        showObject(b->gameObject(), shown);
        if (!shown) continue;
        engine::GameObject* g = b->gameObject();
        if (engine::GameObject* iconGo = g->childCount() > 0 ? g->GetChild(0) : nullptr)
            if (auto* icon = iconGo->GetComponent<engine::Image>(); icon && icon->sprite != ability->IconHUD())
                icon->sprite = ability->IconHUD();
        if (engine::GameObject* fillGo = g->childCount() > 1 ? g->GetChild(1) : nullptr)
            if (auto* fill = fillGo->GetComponent<engine::Image>())
                fill->fillAmount = CooldownFill(ability->CooldownCounterdown(), ability->Cooldown());
    }
}

void SlingCamera::Update() {
    Troop* troop = focusingTroop.Get();
    if (troop) {
        const engine::Vector2 v = joyStickArea ? joyStickArea->Value() : engine::Vector2::zero;
        troop->MoveDirection = engine::Vector3(v.x, 0.0f, v.y) * troop->MovementSpeed();
    }
    RefreshControlButtons();
}

void SlingCamera::LateUpdate() {
    const float range = rightLimit - leftLimit;
    if (Troop* troop = focusingTroop.Get(); troop && range > 0.0f) {
        const float target = (troop->Position().x - leftLimit) / range;
        const float t = std::min(1.0f, engine::Time::deltaTime() * FollowFactor);
        NormalizedPosition = std::clamp(NormalizedPosition + (target - NormalizedPosition) * t, 0.0f, 1.0f);
    }
    engine::Vector3 p = transform().position();
    p.x = leftLimit + range * NormalizedPosition;
    transform().SetPosition(p);
}

engine::GameObject* SlingCamera::OnTopUIPanel() const {
    const engine::Vector2 pointer =
        engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position : engine::Input::mousePosition();
    const auto hits = engine::EventSystem::Current().RaycastAll(pointer);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

float SlingCamera::ZoneOf(const engine::Vector3& position) {
    Castle* mine = UnitSearches::FindAnyCastle(ConfigConstants::TeamIndexAlly, FindTeamFilt::Ally);
    Castle* theirs = UnitSearches::FindAnyCastle(ConfigConstants::TeamIndexEnemy, FindTeamFilt::Ally);
    float zone = 0.0f;
    const float between = mine && theirs ? engine::Vector3::Distance(mine->Position(), theirs->Position()) : 0.0f;
    if (between > 0.0f) {
        zone = engine::Vector3::Distance(mine->Position(), position) / between;
    } else {
        zone = (position.x + ConfigConstants::DefaultDistanceCastle) / ZoneWidthWithoutCastles;
    }
    return std::clamp(zone, 0.0f, 1.0f);
}

void SlingCamera::MoveCameraToZone(const engine::Vector3& position, std::function<void()> onArrived) {
    const float zone = ZoneOf(position);
    if (!isActiveAndEnabled()) {
        // No frames run here to glide in: jump, so the caller's continuation is not lost.
        NormalizedPosition = zone;
        if (onArrived) onArrived();
        return;
    }
    StartCoroutine(IEMoveCameraToZone(zone, std::move(onArrived)));
}

engine::Routine SlingCamera::IEMoveCameraToZone(float normalized, std::function<void()> onArrived) {
    while (std::fabs(NormalizedPosition - normalized) > ZoneReachedDistance) {
        const float t = std::min(1.0f, engine::Time::deltaTime() * ZoneMoveFactor);
        NormalizedPosition += (normalized - NormalizedPosition) * t;
        co_await engine::NextFrame();
    }
    if (onArrived) onArrived();
}

void SlingCamera::HandleAttack() {
    Troop* troop = focusingTroop.Get();
    if (!troop) return;
    troop->IsSelectedByController = true;
    troop->Attack();
}

void SlingCamera::HandleCastSpell(int index) {
    Troop* troop = focusingTroop.Get();
    if (!troop) return;
    troop->IsSelectedByController = true;
    troop->CastSpell(index);
}

void SlingCamera::HandleDropSelection() {
    if (TroopInputController* input = TroopInputController::Instance()) input->ClearCurrentSelection();
}
