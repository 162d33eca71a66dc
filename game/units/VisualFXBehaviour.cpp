/*
 * Runs the life of one effect object: Awake measures its particle systems, OnEnable sets the
 * countdown for each showing, and DoUpdate counts down, follows the host and switches the object
 * off at the end. The stopped flag means that the countdown is running, not that the effect is
 * hidden. A host or manual duration set before the object is enabled is taken up by OnEnable.
 */
#include "game/units/VisualFXBehaviour.h"

#include <algorithm>

#include "game/frame/GameAudioManager.h"
#include "game/units/Troop.h"

HELLAS_REGISTER_COMPONENT(VisualFXBehaviour, engine::Component)

void VisualFXBehaviour::Reflect(engine::TypeBuilder<VisualFXBehaviour>& t) {
    t.Field("syncRotationHost", &VisualFXBehaviour::syncRotationHost)
        .Field("offsetEulerRot", &VisualFXBehaviour::offsetEulerRot)
        .Field("soundFx", &VisualFXBehaviour::soundFx);
}

void VisualFXBehaviour::Awake() {
    particleSystems.clear();
    maxPsDuration = 0.0f;
    // Inactive children are included. The longest start lifetime becomes the default life: systems
    // of 0.5 and 2 seconds give 2.
    for (engine::ParticleSystem* ps : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        particleSystems.emplace_back(ps);
        maxPsDuration = std::max(maxPsDuration, ps->main.startLifetime.constantMax);
    }
    isLoop = LoopFromParticles();
}

bool VisualFXBehaviour::LoopFromParticles() const {
    if (particleSystems.empty()) return true;
    const engine::ParticleSystem* first = particleSystems.front().Get();
    return first && first->main.loop;
}

void VisualFXBehaviour::OnEnable() {
    if (_manualDuration > 0.0f) {
        isLoop = true;
        isStopped = true;
        lifeRemain = _manualDuration;
    } else {
        // A use with a manual duration set the loop flag; this use takes it from the particles again.
        isLoop = LoopFromParticles();
        // The floor of 0.1 keeps an effect without a measured lifetime from ending at once. A
        // looping effect holds this time in reserve until it is stopped.
        lifeRemain = std::max(0.1f, maxPsDuration);
        isStopped = !isLoop;
    }
    // Decided once per showing: a host given later is followed, but its loss is not watched.
    isTrackingTargetObj = _target.Get() != nullptr;
    if (!soundFx.empty())
        if (GameAudioManager* audio = GameAudioManager::Current()) audio->PlayRandomSFX(soundFx, transform().position());
}

void VisualFXBehaviour::OnDisable() {
    // Clearing the target leaves the troop link as it was, so the link and its flag are reset
    // separately. The manual duration is kept for the next showing.
    SetTargetObject(nullptr);
    followingTroop.Reset();
    hadFollowingTroop = false;
}

void VisualFXBehaviour::SetTargetObject(engine::GameObject* target) {
    _target.Reset(target);
    if (target) {
        Troop* troop = target->GetComponentInParent<Troop>();
        followingTroop.Reset(troop);
        // Remembers that a troop was found, so that an empty link later means a lost host and not
        // a host without a troop.
        hadFollowingTroop = troop != nullptr;
    }
}

void VisualFXBehaviour::SetManualDuration(float duration) {
    _manualDuration = duration;
    // A positive duration also restarts the countdown of an effect already showing; 0 or less is
    // only stored until the next enable.
    if (duration > 0.0f) {
        isLoop = true;
        isStopped = true;
        lifeRemain = duration;
    }
}

void VisualFXBehaviour::Stop() { isStopped = true; }

void VisualFXBehaviour::DoUpdate(float deltaTime) {
    if (isTrackingTargetObj) {
        engine::GameObject* target = _target.Get();
        Troop* troop = followingTroop.Get();
        // A host troop recycled by its pool is lost even though its object lives on.
        const bool troopLost = hadFollowingTroop && (!troop || !troop->IsThisValidForAttack());
        if (!target || !target->activeInHierarchy() || troopLost) Stop();
    }
    if (isStopped) lifeRemain -= deltaTime;
    if (lifeRemain <= 0.0f)
        if (engine::GameObject* go = instance_.Get()) go->SetActive(false);

    // A step of no time counts as a pause. The particle systems are told only when the state
    // changes.
    const bool paused = deltaTime <= 0.0f;
    if (paused != triggerPaused) {
        triggerPaused = paused;
        for (const auto& h : particleSystems)
            if (engine::ParticleSystem* ps = h.Get()) {
                if (paused) ps->Pause(false);
                else ps->Play(false);
            }
    }
    if (_target.Get()) FollowTargetObject();
}

void VisualFXBehaviour::FollowTargetObject() {
    engine::GameObject* target = _target.Get();
    if (!target) return;
    // A dead host starts the countdown, but the effect keeps following it while time remains.
    if (Troop* troop = followingTroop.Get(); troop && !troop->IsAlive()) isStopped = true;
    transform().SetPosition(target->transform().position());
    if (syncRotationHost)
        transform().SetRotation(target->transform().rotation() * engine::Quaternion::Euler(offsetEulerRot));
}
Troop* VisualFXBehaviour::FollowingTroop() const { return followingTroop.Get(); }
