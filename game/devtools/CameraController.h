#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/MathCodec.h"
#include "engine/reflect/TypeBuilder.h"

// A keyboard follow camera for looking around a scene: it trails the object tagged "玩家" at
// `offset`, closing `smoothing` x the frame time of the gap each frame; F stops and resumes the
// following, Q and E turn the offset about the world's up axis `rotateSpeed` degrees a frame.
// Keys typed into a text field are not for it.
class CameraController : public engine::Component {
    HELLAS_COMPONENT(CameraController)
public:
    static void Reflect(engine::TypeBuilder<CameraController>& t) {
        t.Field("cameraTarget", &CameraController::cameraTarget)
            .Field("rotateSpeed", &CameraController::rotateSpeed)
            .Field("offsetDistance", &CameraController::offsetDistance)
            .Field("offsetHeight", &CameraController::offsetHeight)
            .Field("smoothing", &CameraController::smoothing);
    }

    static constexpr const char* TargetTag = "玩家";

    engine::Handle<engine::GameObject> cameraTarget;
    float rotateSpeed = 0.0f;
    float offsetDistance = 0.0f;
    float offsetHeight = 0.0f;
    float smoothing = 0.0f;
    float rotate = 0.0f;
    engine::Vector3 offset;
    bool following = true;
    engine::Vector3 lastPosition;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
};
