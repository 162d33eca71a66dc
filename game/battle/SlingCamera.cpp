/*
 * Places the battle camera along x from one strip position between 0 and 1, held by the scroll
 * strip or, without one, by a plain field. Following the focused troop and gliding to a zone both
 * work by writing that position. LateUpdate then maps it onto the span from LeftLimit to
 * RightLimit and adds the look-aside offset. SetUpView supplies the view width those limits need
 * on a measured ground, so it runs first in Start and again when the view changes size. The
 * focused troop also decides which controls are shown and receives their orders.
 */
#include "game/battle/SlingCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/abilities/Ability.h"
#include "game/battle/OverlayPanel.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/Log.h"
#include "game/panels/JoystickArea.h"
#include "game/units/Castle.h"
#include "game/units/Troop.h"
#include "game/units/TroopInputController.h"
#include "game/units/UnitSearches.h"

HELLAS_REGISTER_COMPONENT(SlingCamera, engine::Component)

void SlingCamera::Reflect(engine::TypeBuilder<SlingCamera>& t) {
    t.Field("scrollRect", &SlingCamera::scrollRect)
        .Field("groundCollider", &SlingCamera::groundCollider)
        .Field("overlayPanel", &SlingCamera::overlayPanel)
        .Field("miscLayer", &SlingCamera::miscLayer)
        .Field("joyStickArea", &SlingCamera::joyStickArea)
        .Field("buttonAttack", &SlingCamera::buttonAttack)
        .Field("buttonDropSelection", &SlingCamera::buttonDropSelection)
        .Field("buttonCastSpell", &SlingCamera::buttonCastSpell)
        .Field("leftSideBlockOffset", &SlingCamera::leftSideBlockOffset)
        .Field("rightSidelBlockOffset", &SlingCamera::rightSidelBlockOffset)
        .Field("clampWidthValue", &SlingCamera::clampWidthValue)
        .Field("leftLimit", &SlingCamera::leftLimit)
        .Field("rightLimit", &SlingCamera::rightLimit)
        .Field("NormalizedPosition", &SlingCamera::NormalizedPosition);
}

// The strip's content is sized before its position is set. Without a strip, the reflected
// NormalizedPosition stays as the starting point.
void SlingCamera::Start() {
    SetUpView();
    if (scrollRect) SetNormalizedPosition(0.0f);
    Listen(true);
    RefreshControlButtons();
}

void SlingCamera::SetUpView() {
    cam_.Reset(GetComponent<engine::Camera>());
    engine::Camera* cam = cam_.Get();
    if (!cam) return;
    // Recorded before the early returns for a missing ground or strip; otherwise LateUpdate would
    // see a changed size and repeat the setup every frame.
    viewWidth_ = cam->pixelWidth();
    viewHeight_ = cam->pixelHeight();
    engine::Transform& tr = transform();
    float pitch = tr.rotation().eulerAngles().x;
    // Angles above 180 are upward tilts: 350 becomes -10, and the turn by 30 below brings it to
    // 20. A camera already looking down is left alone, so repeated setups do not tilt it further.
    if (pitch > 180.0f) pitch -= 360.0f;
    if (pitch <= 0.0f) tr.Rotate({30.0f, 0.0f, 0.0f});
    engine::Collider* ground = groundCollider.Get();
    if (!ground) return;
    // The depth of the battle line (z = 0) from the camera, not the length of its position: the
    // camera stands over the player's end, and measured from the origin the view came out far
    // wider than it is, pushing the fortress off the left edge.
    engine::Vector3 fromLine = tr.position();
    fromLine.x = 0.0f;
    const float depth = fromLine.magnitude();
    const engine::Vector3 bottomLeft = cam->ScreenToWorldPoint({0.0f, 0.0f, depth});
    const engine::Vector3 topRight = cam->ScreenToWorldPoint(
        {static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight()), depth});
    // Half the visible width at the battle line: edges at x -12 and 12 give 12. The limits use it
    // to keep the view's edge, not just its centre, within bounds.
    scrWOffset_ = (topRight.x - bottomLeft.x) * 0.5f;

    engine::ScrollRect* strip = scrollRect.Get();
    engine::RectTransform* content = strip ? strip->content.Get() : nullptr;
    if (!content) return;
    const engine::Bounds b = ground->bounds();
    const float screenWidth = cam->WorldToScreenPoint(b.max).x - cam->WorldToScreenPoint(b.min).x;
    float uiScale = 1.0f;
    if (OverlayPanel* overlay = overlayPanel.Get())
        if (auto* canvas = overlay->gameObject()->GetComponentInParent<engine::Canvas>())
            if (engine::Canvas* root = canvas->rootCanvas()) uiScale = root->transform().lossyScale().x;
    // Guards the division below; written this way round, the test also catches NaN.
    if (!(uiScale > 0.0f)) uiScale = 1.0f;
    engine::Vector2 size = content->sizeDelta;
    // Pixels are divided by the root canvas scale because sizeDelta is in canvas units: a ground
    // 4000 pixels wide at scale 2 gives 4000 * 0.75 / 2 = 1500.
    size.x = std::fabs(screenWidth) * StripContentFactor / uiScale;
    content->sizeDelta = size;
}

// With the ground starting at x -50, half a view of 12 and a margin of 8.5, the camera's leftmost
// x is -29.5.
float SlingCamera::LeftLimit() const {
    engine::Collider* ground = groundCollider.Get();
    return ground ? ground->bounds().min.x + scrWOffset_ + leftSideBlockOffset : leftLimit;
}

float SlingCamera::RightLimit() const {
    engine::Collider* ground = groundCollider.Get();
    return ground ? ground->bounds().max.x - scrWOffset_ - rightSidelBlockOffset : rightLimit;
}

float SlingCamera::GetNormalizedPosition() const {
    if (engine::ScrollRect* strip = scrollRect.Get()) return strip->horizontalNormalizedPosition();
    return NormalizedPosition;
}

// The field records only what is written here; a strip moved by other means leaves it behind, so
// read through GetNormalizedPosition.
void SlingCamera::SetNormalizedPosition(float value) {
    NormalizedPosition = value;
    if (engine::ScrollRect* strip = scrollRect.Get()) strip->SetHorizontalNormalizedPosition(value);
}

// The ratio scales x, y and z about the world origin, not about the ground's own centre.
engine::Vector3 SlingCamera::StarPoint() const {
    if (engine::Collider* ground = groundCollider.Get()) return ground->bounds().min * ConfigConstants::RatioGroundPoint;
    return {leftLimit, 0.0f, 0.0f};
}

engine::Vector3 SlingCamera::EndPoint() const {
    if (engine::Collider* ground = groundCollider.Get()) return ground->bounds().max * ConfigConstants::RatioGroundPoint;
    return {rightLimit, 0.0f, 0.0f};
}

// Without this the buttons would keep delegates to a destroyed camera.
void SlingCamera::OnDestroy() { Listen(false); }

// Adds or removes all button handlers together; the flag keeps a repeated call from registering
// them twice. Removal builds the delegates anew, so it depends on their matching by object and
// method.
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
    // A click carries no index, so each spell button needs its own handler. Buttons beyond the
    // third are not wired.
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
    // The counter is the time left: 3 seconds remaining of 12 fill 0.75 of the button.
    return std::clamp(1.0f - counter / cooldown, 0.0f, 1.0f);
}

// Runs on a change of focus and again each frame from Update, which keeps cooldown fills and
// tooltips current. Objects are switched only when their state differs.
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
    // One UI raycast a frame, only while the buttons are up: which of them the pointer is over.
    engine::GameObject* hovered = show ? OnTopUIPanel() : nullptr;
    for (std::size_t i = 0; i < buttonCastSpell.size(); ++i) {
        engine::Button* b = buttonCastSpell[i].Get();
        if (!b) continue;
        // No troop, or a troop with fewer abilities than buttons, leaves this null, which hides
        // the button. Passive abilities are hidden too, since there is nothing to cast.
        Ability* ability = troop && troop->Abilities().size() > i ? troop->Abilities()[i] : nullptr;
        const bool shown = ability && !ability->IsPassive();
        showObject(b->gameObject(), shown);
        if (!shown) continue;
        engine::GameObject* g = b->gameObject();
        // A skill without an icon keeps the button's own rather than a blank square.
        if (engine::GameObject* iconGo = g->childCount() > 0 ? g->GetChild(0) : nullptr)
            if (auto* icon = iconGo->GetComponent<engine::Image>(); icon && ability->IconHUD() && icon->sprite != ability->IconHUD())
                icon->sprite = ability->IconHUD();
        if (engine::GameObject* fillGo = g->childCount() > 1 ? g->GetChild(1) : nullptr)
            if (auto* fill = fillGo->GetComponent<engine::Image>())
                fill->fillAmount = CooldownFill(ability->CooldownCounterdown(), ability->Cooldown());
        if (engine::GameObject* tip = g->Find(SkillTooltipPath)) {
            bool over = false;
            // The ray usually hits the icon or fill drawn over the button, so the search climbs
            // the parents until it meets the button itself.
            for (engine::GameObject* h = hovered; h && !over; h = h->parent()) over = h == g;
            showObject(tip, over);
            if (over)
                if (engine::GameObject* textGo = tip->childCount() > 0 ? tip->GetChild(0) : nullptr)
                    if (auto* text = textGo->GetComponent<engine::Text>()) {
                        const std::string name = ability->DisplayName();
                        if (text->text != name) text->SetText(name);
                    }
        }
    }
}

void SlingCamera::Update() {
    Troop* troop = focusingTroop.Get();
    if (troop) {
        const engine::Vector2 v = joyStickArea ? joyStickArea->Value() : engine::Vector2::zero;
        // The stick's vertical axis becomes world z: a stick at (0, 1) and a speed of 4 give (0,
        // 0, 4). It is written even at rest, so releasing the stick sets the direction to zero.
        troop->MoveDirection = engine::Vector3(v.x, 0.0f, v.y) * troop->MovementSpeed();
    }
    RefreshControlButtons();
}

void SlingCamera::LateUpdate() {
    // A window resized or switched to full screen shows another width of the field.
    if (const engine::Camera* cam = cam_.Get(); cam && (cam->pixelWidth() != viewWidth_ || cam->pixelHeight() != viewHeight_)) {
        // Saved first because SetUpView resizes the strip's content, which can shift its
        // normalized position.
        const float position = GetNormalizedPosition();
        SetUpView();
        SetNormalizedPosition(position);
    }
    Troop* troop = focusingTroop.Get();
    OverlayPanel* overlay = overlayPanel.Get();
    if (overlay && overlay->enabled() != (troop != nullptr)) overlay->SetEnabled(troop != nullptr);
    const float left = LeftLimit();
    const float range = RightLimit() - left;
    const float dt = engine::Time::deltaTime();
    float position = GetNormalizedPosition();
    // A ground too narrow for the view and margins gives a range of zero or less; following is
    // skipped then, which also avoids dividing by zero.
    if (troop && range > 0.0f) {
        const float target = (troop->Position().x - left) / range;
        // A frame of 0.02 s closes 0.2 of the gap. The cap at 1 keeps a long frame from
        // overshooting the troop.
        const float t = std::min(1.0f, dt * FollowFactor);
        position = std::clamp(position + (target - position) * t, 0.0f, 1.0f);
        SetNormalizedPosition(position);
    }
    const float drag = overlay ? std::clamp(overlay->DeltaValue.x, -clampWidthValue, clampWidthValue) : 0.0f;
    // The offset eases toward the negated drag, so dragging right looks left: a drag of 50 is
    // clamped to 30, and one 0.02 s frame moves the offset from 0 to -4.5. With no drag it eases
    // back to 0.
    overlayDeltaX_ += (-drag - overlayDeltaX_) * std::min(1.0f, dt * LookAsideFactor);
    engine::Vector3 p = transform().position();
    // The offset is added after the position was clamped, so looking aside can pass the limits.
    p.x = overlayDeltaX_ + left + range * position;
    transform().SetPosition(p);
}

// Only the topmost hit counts, so a button lying over the overlay makes this false.
bool SlingCamera::PointerOnOverlay() const {
    engine::GameObject* top = OnTopUIPanel();
    return top && top->GetComponent<OverlayPanel>();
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
    // Castles standing on one spot measure nothing: fall back as if one were missing.
    const float between = mine && theirs ? engine::Vector3::Distance(mine->Position(), theirs->Position()) : 0.0f;
    if (between > 0.0f) {
        // With castles 60 apart, a point 15 from the player's castle is at 0.25. Plain distance is
        // used, so sideways offset counts as well.
        zone = engine::Vector3::Distance(mine->Position(), position) / between;
    } else {
        // Measured along x alone: 30 units right of the point at minus DefaultDistanceCastle gives
        // 30 / 60 = 0.5.
        zone = (position.x + ConfigConstants::DefaultDistanceCastle) / ZoneWidthWithoutCastles;
    }
    // Clamping would let NaN through, so a non-finite result becomes the middle of the field.
    return std::isfinite(zone) ? std::clamp(zone, 0.0f, 1.0f) : 0.5f;
}

void SlingCamera::MoveCameraToZone(const engine::Vector3& position, std::function<void()> onArrived) {
    MoveCameraToZone(ZoneOf(position), std::move(onArrived));
}

void SlingCamera::MoveCameraToZone(float normalized, std::function<void()> onArrived) {
    // The strip stops at its ends, so a target past them would never be reached.
    const float zone = std::isfinite(normalized) ? std::clamp(normalized, 0.0f, 1.0f) : 0.5f;
    if (!isActiveAndEnabled()) {
        // No frames run here to glide in: jump, so the caller's continuation is not lost.
        SetNormalizedPosition(zone);
        if (onArrived) onArrived();
        return;
    }
    // The old callback is taken out before its slot is overwritten and is called last, once the
    // new move is fully set up, because it may itself start another move.
    std::function<void()> replaced = std::move(moveArrived_);
    moveArrived_ = std::move(onArrived);
    StopCoroutine(move_);
    // The glide's first step may arrive and call back at once, and that callback may start the
    // next move: only the newest move's routine is kept.
    const std::uint64_t serial = ++moveSerial_;
    engine::RoutineHandle handle = StartCoroutine(IEMoveCameraToZone(zone));
    // If move 5 arrives at once and its callback starts move 6, the serial is 6 on return here,
    // and move 6's handle stays in place.
    if (serial == moveSerial_) move_ = handle;
    if (replaced) replaced();
}

engine::Routine SlingCamera::IEMoveCameraToZone(float normalized) {
    for (;;) {
        const float position = GetNormalizedPosition();
        // Each step covers a fraction of the remaining gap, so the target is approached but not
        // hit exactly; within 0.01 counts as arrived. At 0.02 s a frame, a gap of 0.5 shrinks to
        // 0.45, then 0.405.
        if (std::fabs(position - normalized) <= ZoneReachedDistance) break;
        const float t = std::min(1.0f, engine::Time::deltaTime() * ZoneMoveFactor);
        SetNormalizedPosition(position + (normalized - position) * t);
        co_await engine::NextFrame();
    }
    // Emptied before the call, since the callback may start a new move that stores its own
    // callback in the same member.
    std::function<void()> onArrived = std::move(moveArrived_);
    moveArrived_ = nullptr;
    if (onArrived) onArrived();
}

void SlingCamera::HandleAttack() {
    Troop* troop = focusingTroop.Get();
    if (!troop) return;
    // Set before the order, so Attack already runs with the flag on.
    troop->IsSelectedByController = true;
    troop->Attack();
}

// The index is the button's place, the same one RefreshControlButtons uses to pick the ability
// shown on it.
void SlingCamera::HandleCastSpell(int index) {
    Troop* troop = focusingTroop.Get();
    if (!troop) return;
    troop->IsSelectedByController = true;
    troop->CastSpell(index);
}

void SlingCamera::HandleDropSelection() {
    // The focus is not cleared here; the release is left to the input controller, which holds the
    // selection.
    if (TroopInputController* input = TroopInputController::Instance()) input->ClearCurrentSelection();
}
