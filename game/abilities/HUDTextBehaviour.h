/*
 * Gives a pool what it needs to run a floating text: the instance to switch off, a step driven by
 * DoUpdate, and curves read at elapsed time over duration.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "game/abilities/ValueCurve.h"
#include "game/frame/IPoolable.h"

// A pooled floating battle text: it rises, scales and fades by its curves over its duration.
class HUDTextBehaviour : public engine::Component, public IPoolable {
    HELLAS_COMPONENT(HUDTextBehaviour)
public:
    static void Reflect(engine::TypeBuilder<HUDTextBehaviour>& t);
    HUDTextBehaviour();

    engine::GameObject* Instance() const override { return instance_.Get(); }
    void SetInstance(engine::GameObject* instance) override { instance_.Reset(instance); }
    void DoUpdate(float deltaTime) override;

    engine::TextMesh* TextMesh();
    float ElapsedTime() const { return elapsedTime; }
    float Duration() const { return duration; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // Set through SetInstance; while it is empty, a finished text is not switched off.
    engine::Handle<engine::GameObject> instance_;
    float duration = 1.0f;
    ValueCurve curvePosition;
    ValueCurve curveScale;
    ValueCurve curveAlpha;
    engine::Handle<engine::TextMesh> _tmp;
    float elapsedTime = 0.0f;
    // Position at the last enable, the base to which curvePosition's height is added.
    engine::Vector3 originPos;
};
