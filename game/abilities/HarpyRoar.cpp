/*
 * Knocks down enemy troops ahead of the owner by chance, and shows one ray effect per cast.
 * OnStart rearms the effect flag; each emitted event searches again and rolls for every troop
 * found, while the effect is tried on the first event only.
 */
#include "game/abilities/HarpyRoar.h"

#include "engine/math/Random.h"
#include "game/abilities/VisualFXManager.h"
#include "game/units/Troop.h"
#include "game/units/UnitSearches.h"

HELLAS_REGISTER_COMPONENT(HarpyRoar, Ability)

namespace {
constexpr float kRaySeconds = 1.5f;
}

void HarpyRoar::Reflect(engine::TypeBuilder<HarpyRoar>& t) {
    t.Field("forwardOffset", &HarpyRoar::forwardOffset)
        .Field("radius", &HarpyRoar::radius)
        .Field("chanceToKnock", &HarpyRoar::chanceToKnock)
        .Field("vfxBigRay", &HarpyRoar::vfxBigRay)
        .Field("headTransform", &HarpyRoar::headTransform);
}

void HarpyRoar::OnStart() {
    Ability::OnStart();
    emitFX = false;
}

void HarpyRoar::OnEventEmit(const std::string& eventName) {
    Ability::OnEventEmit(eventName);
    if (!owner) return;
    const engine::Vector3 centre = transform().position() + transform().forward() * forwardOffset;
    UnitSearches::FindTroopsQuick(owner, centre, radius, FindTeamFilt::Enemy, 0, 90.0f, found);
    // The chance is a percentage, so 50 becomes 0.5 and about half of the troops found fall.
    for (Troop* troop : found)
        if (engine::Random::value() < chanceToKnock / 100.0f) troop->TakeStatus(owner, TroopStatus::Fall, 0.0f);
    if (emitFX) return;
    // The flag is set before the head and the effect name are checked, so a cast lacking either
    // does not try again.
    emitFX = true;
    engine::GameObject* head = headTransform.Get();
    if (!head || vfxBigRay.empty()) return;
    if (VisualFXManager* fx = VisualFXManager::Instance())
        fx->SpawnVisualFX(vfxBigRay, head, head->transform().position(),
                          head->transform().rotation() * engine::Quaternion::Euler(-90.0f, 90.0f, 0.0f), kRaySeconds);
}
