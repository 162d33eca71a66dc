#pragma once
#include "engine/core/GameObject.h"
#include "game/frame/IPoolable.h"

// A pooled world health bar.
class HUDHealthBarBehaviour : public engine::Component, public IPoolable {
    HELLAS_COMPONENT(HUDHealthBarBehaviour)
public:
    engine::GameObject* Instance() const override { return instance_.Get(); }
    void SetInstance(engine::GameObject* instance) override { instance_.Reset(instance); }
    void DoUpdate(float) override {}

private:
    engine::Handle<engine::GameObject> instance_;
};
