#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/PooledHandle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "game/frame/UnloadableSingleton.h"
#include "game/units/IBattleCamera.h"

class Troop;
class JoystickArea;
class OverlayPanel;
namespace engine {
class GameObject;
}

// The battle camera. It slides along x only, driven by a horizontal scroll strip whose position
// 0..1 spans the playable width of the ground; it follows the troop the player steers, shows the
// steering controls while one is focused, lets the player look aside by dragging the battlefield
// and answers what UI object lies under the pointer.
class SlingCamera : public UnloadableSingleton<SlingCamera>, public IBattleCamera {
    HELLAS_COMPONENT(SlingCamera)
public:
    static void Reflect(engine::TypeBuilder<SlingCamera>& t);
    static constexpr float FollowFactor = 10.0f;
    static constexpr float LookAsideFactor = 7.5f;
    static constexpr float ZoneMoveFactor = 5.0f;
    static constexpr float ZoneReachedDistance = 0.01f;
    static constexpr float ZoneWidthWithoutCastles = 60.0f;
    static constexpr float StripContentFactor = 0.75f;
    // The child of a spell button that names its skill while the pointer is over it.
    static constexpr const char* SkillTooltipPath = "Tooltip";

    engine::Handle<engine::ScrollRect> scrollRect;
    engine::Handle<engine::Collider> groundCollider;
    engine::Handle<OverlayPanel> overlayPanel;
    // Shown exactly while a troop is focused.
    engine::Handle<engine::GameObject> miscLayer;
    engine::Handle<JoystickArea> joyStickArea;
    engine::Handle<engine::Button> buttonAttack;
    engine::Handle<engine::Button> buttonDropSelection;
    // Button i casts ability i; its first child shows the icon, its second the cooldown fill.
    std::vector<engine::Handle<engine::Button>> buttonCastSpell;
    float leftSideBlockOffset = 8.5f;
    float rightSidelBlockOffset = 6.5f;
    float clampWidthValue = 30.0f;
    // The strip's ends while there is no ground to measure.
    float leftLimit = -30.0f;
    float rightLimit = 30.0f;
    // The strip position while there is no scroll strip; it follows the strip when there is one.
    float NormalizedPosition = 0.0f;

    Troop* FocusingTroop() const;
    // Shows the joystick, the attack, release and spell buttons exactly while a troop is focused.
    void SetFocusingTroop(Troop* troop) override;

    float GetNormalizedPosition() const;
    void SetNormalizedPosition(float value);
    engine::Camera* Cam() const { return cam_.Get(); }
    // The ground's ends less half the view and the margins; the fields without a ground.
    float LeftLimit() const;
    float RightLimit() const;
    float ScrWOffset() const { return scrWOffset_; }
    float OverlayDeltaX() const { return overlayDeltaX_; }

    // The first object hit by a UI ray cast at the pointer (the first touch, else the mouse);
    // none over no UI object.
    engine::GameObject* OnTopUIPanel() const;
    // The object under the pointer is the battlefield overlay: a touch there is on the field.
    bool PointerOnOverlay() const override;

    // Both forms glide the strip to a target clamped to 0..1, so the move always ends and
    // `onArrived` always runs. One move at a time: a new one takes over the strip, and the move it
    // replaces calls back at once rather than never.
    void MoveCameraToZone(float normalized, std::function<void()> onArrived = {});
    void MoveCameraToZone(const engine::Vector3& position, std::function<void()> onArrived = {}) override;
    // The zone of a world position: 0 at the player's castle, 1 at the enemy's, clamped to 0..1.
    static float ZoneOf(const engine::Vector3& position);

    void RefreshControlButtons();
    void HandleAttack();
    void HandleCastSpell(int index);
    // Readiness of a spell button: 1 when the ability can be cast again.
    static float CooldownFill(float counter, float cooldown);

    // The ground's corners scaled toward the middle, where the battle scatters its deer.
    engine::Vector3 StarPoint() const;
    engine::Vector3 EndPoint() const;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    engine::PooledHandle<Troop> focusingTroop;

private:
    void SetUpView();
    engine::Routine IEMoveCameraToZone(float normalized);
    void HandleCastSpell0() { HandleCastSpell(0); }
    void HandleCastSpell1() { HandleCastSpell(1); }
    void HandleCastSpell2() { HandleCastSpell(2); }
    void HandleDropSelection();
    void Listen(bool on);
    bool listening_ = false;
    bool controlsShown_ = true;  // so the first refresh hides them
    int viewWidth_ = 0, viewHeight_ = 0;  // the view's pixels when its width was measured
    engine::Handle<engine::Camera> cam_;
    float scrWOffset_ = 0.0f;
    float overlayDeltaX_ = 0.0f;
    engine::RoutineHandle move_;
    std::function<void()> moveArrived_;
    std::uint64_t moveSerial_ = 0;
};
