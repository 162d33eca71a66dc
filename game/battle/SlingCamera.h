#pragma once
#include <functional>

#include "engine/core/PooledHandle.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/frame/UnloadableSingleton.h"

class Troop;
namespace engine {
class GameObject;
}

// The battle camera. It follows the troop the player steers and shows the steering controls
// while one is focused; it also answers what UI object lies under the pointer.
class SlingCamera : public UnloadableSingleton<SlingCamera> {
    HELLAS_COMPONENT(SlingCamera)
public:
    static void Reflect(engine::TypeBuilder<SlingCamera>& t);

    Troop* FocusingTroop() const { return focusingTroop.Get(); }
    // Shows the joystick, the attack, release and spell buttons exactly while a troop is focused.
    void SetFocusingTroop(Troop* troop);

    // The first object hit by a UI ray cast at the pointer (the first touch, else the mouse);
    // none over no UI object.
    engine::GameObject* OnTopUIPanel() const;

    // Starts the move to the zone of `position` (0 at the player's castle, 1 at the enemy's);
    // `onArrived` runs when the move ends.
    void MoveCameraToZone(const engine::Vector3& position, std::function<void()> onArrived = {});

    // The two ends of the camera's strip along the battlefield (world points).
    engine::Vector3 starPoint{-30.0f, 0.0f, 0.0f};
    engine::Vector3 endPoint{30.0f, 0.0f, 0.0f};
    const engine::Vector3& StarPoint() const { return starPoint; }
    const engine::Vector3& EndPoint() const { return endPoint; }

protected:
    engine::PooledHandle<Troop> focusingTroop;
};
