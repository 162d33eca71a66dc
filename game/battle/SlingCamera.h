#pragma once
#include <functional>
#include <vector>

#include "engine/core/PooledHandle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "game/frame/UnloadableSingleton.h"

class Troop;
class JoystickArea;
namespace engine {
class GameObject;
}

// The battle camera. It follows the troop the player steers and shows the steering controls
// while one is focused; it also answers what UI object lies under the pointer. The view slides
// along x only: its strip position 0..1 spans `leftLimit` to `rightLimit`.
class SlingCamera : public UnloadableSingleton<SlingCamera> {
    HELLAS_COMPONENT(SlingCamera)
public:
    static void Reflect(engine::TypeBuilder<SlingCamera>& t);
    static constexpr float FollowFactor = 10.0f;
    static constexpr float ZoneMoveFactor = 5.0f;
    static constexpr float ZoneReachedDistance = 0.01f;
    static constexpr float ZoneWidthWithoutCastles = 60.0f;

    // Shown exactly while a troop is focused.
    engine::Handle<engine::GameObject> miscLayer;
    engine::Handle<JoystickArea> joyStickArea;
    engine::Handle<engine::Button> buttonAttack;
    engine::Handle<engine::Button> buttonDropSelection;
    // Button i casts ability i; its first child shows the icon, its second the cooldown fill.
    std::vector<engine::Handle<engine::Button>> buttonCastSpell;
    float leftLimit = -30.0f;
    float rightLimit = 30.0f;
    float NormalizedPosition = 0.0f;

    Troop* FocusingTroop() const;
    // Shows the joystick, the attack, release and spell buttons exactly while a troop is focused.
    void SetFocusingTroop(Troop* troop);

    // The first object hit by a UI ray cast at the pointer (the first touch, else the mouse);
    // none over no UI object.
    engine::GameObject* OnTopUIPanel() const;

    // Starts the move to the zone of `position` (0 at the player's castle, 1 at the enemy's);
    // `onArrived` runs when the move ends.
    void MoveCameraToZone(const engine::Vector3& position, std::function<void()> onArrived = {});
    // The zone of a world position, 0..1.
    static float ZoneOf(const engine::Vector3& position);

    void RefreshControlButtons();
    void HandleAttack();
    void HandleCastSpell(int index);
    // Readiness of a spell button: 1 when the ability can be cast again.
    static float CooldownFill(float counter, float cooldown);

    // The two ends of the camera's strip along the battlefield (world points).
    engine::Vector3 StarPoint() const { return {leftLimit, 0.0f, 0.0f}; }
    engine::Vector3 EndPoint() const { return {rightLimit, 0.0f, 0.0f}; }

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    engine::PooledHandle<Troop> focusingTroop;

private:
    engine::Routine IEMoveCameraToZone(float normalized, std::function<void()> onArrived);
    void HandleCastSpell0() { HandleCastSpell(0); }
    void HandleCastSpell1() { HandleCastSpell(1); }
    void HandleCastSpell2() { HandleCastSpell(2); }
    void HandleDropSelection();
    void Listen(bool on);
    bool listening_ = false;
    bool controlsShown_ = true;  // so the first refresh hides them
};
