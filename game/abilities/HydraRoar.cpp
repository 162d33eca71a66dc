/*
 * Runs a flame breath in which a burning point moves ahead of the hydra and sets enemy troops
 * alight. OnStart clears the begun flag, the first event of the cast spawns the flames and places
 * the point, and OnUpdate then moves it and searches around it until OnEnd. hitTroop carries the
 * troops already burned from one search to the next, so each takes the buff once per cast.
 */
#include "game/abilities/HydraRoar.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/abilities/VisualFXManager.h"
#include "game/units/Troop.h"
#include "game/units/UnitSearches.h"

HELLAS_REGISTER_COMPONENT(HydraRoar, Ability)

namespace {
constexpr std::uint64_t kFramesPerCheck = 5;
constexpr float kFlameSeconds = 4.0f;
}  // namespace

void HydraRoar::Reflect(engine::TypeBuilder<HydraRoar>& t) {
    t.Field("forwardOffset", &HydraRoar::forwardOffset)
        .Field("radius", &HydraRoar::radius)
        .Field("vfxFlameThrow", &HydraRoar::vfxFlameThrow)
        .Field("vfxBurningBody", &HydraRoar::vfxBurningBody)
        .Field("damagePerSec", &HydraRoar::damagePerSec)
        .Field("burnDuration", &HydraRoar::burnDuration)
        .Field("headTransform", &HydraRoar::headTransform);
}

// Null when the list is empty or its first entry is gone; callers then use the hydra's own
// transform.
engine::GameObject* HydraRoar::FirstHead() const { return headTransform.empty() ? nullptr : headTransform[0].Get(); }

bool HydraRoar::AlreadyBurning(const Troop* troop) const {
    // Pooled handles are compared, so a troop reused for a new life does not count as already
    // burned.
    return std::any_of(hitTroop.begin(), hitTroop.end(), [troop](const auto& h) { return h.Get() == troop; });
}

void HydraRoar::OnStart() {
    Ability::OnStart();
    isBegined = false;
}

void HydraRoar::OnEnd() {
    Ability::OnEnd();
    isBegined = false;
    hitTroop.clear();
}

bool HydraRoar::CanCastSkill(float timeCurrent) const {
    return Ability::CanCastSkill(timeCurrent) && owner && owner->NearestEnemyInSightRange();
}

void HydraRoar::OnEventEmit(const std::string& eventName) {
    Ability::OnEventEmit(eventName);
    if (isBegined) return;
    isBegined = true;
    // An empty name leaves fx null, so the loop below spawns nothing but the point is still
    // placed.
    VisualFXManager* fx = vfxFlameThrow.empty() ? nullptr : VisualFXManager::Instance();
    for (const auto& h : headTransform) {
        engine::GameObject* head = h.Get();
        if (head && fx)
            fx->SpawnVisualFX(vfxFlameThrow, head, head->transform().position(), head->transform().rotation(),
                              kFlameSeconds);
    }
    const engine::GameObject* first = FirstHead();
    const engine::Vector3 from = first ? first->transform().position() : transform().position();
    impactPos = {from.x, transform().position().y, from.z};
}

void HydraRoar::OnUpdate(float deltaTime) {
    Ability::OnUpdate(deltaTime);
    // A paused battle steps with 0: the flames neither creep nor burn while it stands still.
    if (!isBegined || deltaTime <= 0.0f || !owner) return;
    // Movement and search share this gate, so both happen on one frame in five.
    if (engine::Time::frameCount() % kFramesPerCheck != 0) return;
    const engine::GameObject* first = FirstHead();
    const engine::Vector3 from = first ? first->transform().position() : transform().position();
    const engine::Vector3 ahead = first ? first->transform().forward() : transform().forward();
    engine::Vector3 target = from + ahead * forwardOffset;
    target.y = transform().position().y;
    // The point covers a share of the remaining way: a frame of 0.02 s gives 0.2, and from 0.1 s
    // on the cap of 1 puts it on the target without overshooting.
    impactPos = engine::Vector3::Lerp(impactPos, target, std::min(1.0f, deltaTime * 10.0f));
    UnitSearches::FindTroopsQuick(owner, impactPos, radius, FindTeamFilt::Enemy, 0, 0.0f, found);
    for (Troop* troop : found) {
        if (AlreadyBurning(troop)) continue;
        hitTroop.emplace_back(troop);
        troop->TakeSpellBuff(TroopSpellBuff::LeakBloodPS, damagePerSec, false, burnDuration);
        engine::GameObject* heart = troop->Heart();
        if (!heart || vfxBurningBody.empty()) continue;
        if (VisualFXManager* fx = VisualFXManager::Instance())
            fx->SpawnVisualFX(vfxBurningBody, heart, heart->transform().position(), engine::Quaternion::identity,
                              burnDuration);
    }
}
