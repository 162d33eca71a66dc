#pragma once

namespace engine {
class GameObject;
}

// What a pooled object offers its pool: its scene object and its own per-frame step.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual engine::GameObject* Instance() const = 0;
    virtual void SetInstance(engine::GameObject* instance) = 0;
    virtual void DoUpdate(float deltaTime) = 0;
};
