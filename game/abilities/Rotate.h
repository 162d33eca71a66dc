#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

// Spins a decoration about the vertical axis at 100 degrees per second of game time.
class Rotate : public engine::Component {
    HELLAS_COMPONENT(Rotate)
protected:
    void Start() override;
    void Update() override;

private:
    engine::Vector3 angle;
};
