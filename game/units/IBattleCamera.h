#pragma once
#include <functional>

#include "engine/math/Vector3.h"

class Troop;

// What units and skills ask of the battle camera: follow a troop, glide to a place on the field,
// and tell whether the pointer rests on the battlefield overlay (where a touch selects a troop).
class IBattleCamera {
public:
    // None stops following.
    virtual void SetFocusingTroop(Troop* troop) = 0;
    virtual void MoveCameraToZone(const engine::Vector3& position, std::function<void()> onArrived = {}) = 0;
    virtual bool PointerOnOverlay() const = 0;

protected:
    ~IBattleCamera() = default;
};
