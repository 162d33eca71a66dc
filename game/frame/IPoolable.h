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
    // Starts loading what a coming step reads, some instances ahead of it, in stages: the pool
    // asks for the object itself first, then calls stage 2, 1 and 0 on later passes, each
    // reading only what the stages before asked for. None changes anything. By default stage 1
    // asks for the scene object and its components.
    virtual void PrefetchStage(int stage) const;
};
