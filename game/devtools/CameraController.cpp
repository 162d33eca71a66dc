/*
 * Places the camera from a position remembered between frames. Start finds the target and sets the
 * first offset, Update turns the offset and moves, and LateUpdate stores where the camera ended up
 * as the next frame's starting point.
 */
#include "game/devtools/CameraController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Tag.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"

HELLAS_REGISTER_COMPONENT(CameraController, engine::Component)

void CameraController::Start() {
    cameraTarget = engine::Tag::FindGameObjectWithTag(TargetTag);
    // Height 5 and distance 10 give (0, 5, -10): behind along world z, whichever way the target
    // faces.
    offset = {0.0f, offsetHeight, -offsetDistance};
    engine::GameObject* target = cameraTarget.Get();
    if (!target) {
        engine::Debug::LogWarning(std::string("[Camera] No object tagged ") + TargetTag + " to follow");
        lastPosition = transform().position();
        return;
    }
    lastPosition = target->transform().position() + offset;
}

void CameraController::Update() {
    using engine::Input;
    using engine::KeyCode;
    const bool keys = !Input::textInputActive();
    if (keys && Input::GetKeyDown(KeyCode::F)) following = !following;
    // Q wins when both keys are held.
    rotate = !keys ? 0.0f : Input::GetKey(KeyCode::Q) ? -1.0f : Input::GetKey(KeyCode::E) ? 1.0f : 0.0f;
    engine::GameObject* target = cameraTarget.Get();
    if (!target) return;
    const engine::Vector3 aim = target->transform().position();
    if (following) {
        // Degrees a frame, as the key is held: not scaled by time.
        offset = engine::Quaternion::AngleAxis(rotate * rotateSpeed, engine::Vector3::up) * offset;
        // Smoothing 5 at 0.02 s closes a tenth of the gap.
        transform().SetPosition(engine::Vector3::Lerp(lastPosition, aim + offset, smoothing * engine::Time::deltaTime()));
    } else {
        // Holds the remembered place; the camera still turns to the target below.
        transform().SetPosition(lastPosition);
    }
    transform().LookAt(aim);
}

void CameraController::LateUpdate() { lastPosition = transform().position(); }
