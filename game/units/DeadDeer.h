#pragma once
#include "engine/core/GameObject.h"
#include "game/frame/IPoolable.h"

// A dead deer that hunters harvest; taken from its pool by template name.
class DeadDeer : public engine::Component, public IPoolable {
    HELLAS_COMPONENT(DeadDeer)
public:
    engine::GameObject* Instance() const override { return instance_.Get(); }
    void SetInstance(engine::GameObject* instance) override { instance_.Reset(instance); }
    void DoUpdate(float) override {}

private:
    engine::Handle<engine::GameObject> instance_;
};
