#include "game/battle/SlingCamera.h"

#include "game/units/Troop.h"

HELLAS_REGISTER_COMPONENT(SlingCamera, engine::Component)

void SlingCamera::Reflect(engine::TypeBuilder<SlingCamera>& t) {
    t.Field("starPoint", &SlingCamera::starPoint).Field("endPoint", &SlingCamera::endPoint);
}

void SlingCamera::SetFocusingTroop(Troop* troop) { focusingTroop.Reset(troop); }

engine::GameObject* SlingCamera::OnTopUIPanel() const { return nullptr; }

void SlingCamera::MoveCameraToZone(const engine::Vector3& position, std::function<void()> onArrived) {
    (void)position;
    if (onArrived) onArrived();
}
