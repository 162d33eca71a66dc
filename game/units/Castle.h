#pragma once
#include "engine/core/GameObject.h"
#include "game/frame/IPoolable.h"

// A side's castle; taken from the castle pool by template name.
class Castle : public engine::Component, public IPoolable {
    HELLAS_COMPONENT(Castle)
public:
    engine::GameObject* Instance() const override { return instance_.Get(); }
    void SetInstance(engine::GameObject* instance) override { instance_.Reset(instance); }
    void DoUpdate(float) override {}

private:
    engine::Handle<engine::GameObject> instance_;
};
