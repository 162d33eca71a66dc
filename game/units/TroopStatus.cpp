// The disabling statuses of a troop, its footsteps, its costume and its death.
#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "game/frame/GameAudioManager.h"
#include "game/frame/Log.h"
#include "game/units/IEffectPool.h"
#include "game/units/IHudPool.h"
#include "game/units/Troop.h"
#include "game/units/TroopClothSet.h"

// Built once: a footstep would otherwise build the name on the heap at every running step.
const std::string Troop::FootstepDustFX = "SurfaceImpactDirt";

bool Troop::TakeStatus(Troop* sender, TroopStatus status, float duration) {
    if (statusAffectRemain > 0.0f && static_cast<int>(status) > static_cast<int>(TakenStatus)) return false;
    const float knockdown = ClipLength(animationSet.clipKnockdown);
    const float standup = ClipLength(animationSet.clipStandup);
    // A fall with neither clip has nothing to show and no length.
    if (status == TroopStatus::Fall && !animationSet.clipKnockdown && !animationSet.clipStandup) return false;
    // A status that replaces a stone one gives the troop its own look back first.
    if (statusAffectRemain > 0.0f && TakenStatus == TroopStatus::Stoned && status != TroopStatus::Stoned)
        if (TroopClothSet* cs = clothSet.Get()) cs->RefreshOwnerLooking(TroopEnamelStyle::None, true);
    const float remaining = std::max(0.0f, statusAffectRemain);
    TakenStatus = status;
    switch (status) {
    case TroopStatus::Stoned:
        statusAffectRemain = std::max(remaining, duration);
        ClothSetInstance()->RefreshOwnerLooking(TroopEnamelStyle::Stonned, true);
        break;
    case TroopStatus::Stun:
        statusAffectRemain = std::max(remaining, duration);
        if (IHudPool* hud = IHudPool::Current()) hud->ShowStunned(*this);
        break;
    case TroopStatus::Fall: {
        engine::Vector3 at = Position();
        if (sender) {
            engine::Vector3 away = at - sender->Position();
            away.y = 0.0f;
            if (away.sqrMagnitude() > 0.0f) at = at + away.normalized();
        }
        at.y = 0.0f;
        at.z = std::clamp(at.z, -5.0f, 5.0f);
        fallLocation = at;
        statusAffectRemain = knockdown + standup;
        break;
    }
    case TroopStatus::None: break;
    }
    CurrentState = TroopState::Disable;
    return true;
}

void Troop::OnStepGrounded(int foot, engine::GameObject* left, engine::GameObject* right) {
    const bool running = DeltaPosition.magnitude() > 1.5f;
    const engine::Vector3 at = !left || !right ? Position()
                               : foot == 0     ? left->transform().position()
                                               : right->transform().position();
    GameAudioManager* audio = GameAudioManager::Current();
    if (running) {
        if (IEffectPool* fx = IEffectPool::Current())
            fx->SpawnVisualFX(FootstepDustFX, nullptr, at, engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
        if (!CheckIsInjured()) {
            if (audio) audio->PlayRandomSFX(sfxRunFootprint.empty() ? sfxFootStepRun : sfxRunFootprint, at);
            return;
        }
    }
    if (audio) audio->PlayRandomSFX(sfxFootStepWalk, at);
}

void Troop::BackToTheDust() {
    if (choosenSpellToCast >= 0 && static_cast<std::size_t>(choosenSpellToCast) < skills.size()) {
        skills[static_cast<std::size_t>(choosenSpellToCast)]->OnEnd();
    }
    choosenSpellToCast = -1;
    CurrentState = TroopState::Death;
    deathRoutine = StartCoroutine(preparedDeath ? std::move(preparedDeath) : DoBackToTheDust());
    if (GameAudioManager* audio = GameAudioManager::Current())
        audio->PlayRandomSFX(sfxDeath, Position() + engine::Vector3::up * ColliderHeight());
}

engine::Routine Troop::DoBackToTheDust() {
    // Hidden inside its castle's walls it has no body to fall or sink, and never plays its
    // death: it leaves the field at the next frame.
    if (IsThisEntrenced()) {
        co_await engine::NextFrame();
        SetActive(false);
        co_return;
    }
    if (Position().y > 1.0f) {
        Log::Info("Unit " + Name() + " will not buring");
        while (Position().y > 0.1f) {
            engine::CharacterController* c = controller.Get();
            if (c && c->enabled()) c->SimpleMove(engine::Vector3::zero);
            else transform().SetPosition(Position() + engine::Vector3::down * engine::Time::deltaTime());
            co_await engine::NextFrame();
        }
    }
    if (engine::CharacterController* c = controller.Get()) c->SetEnabled(false);
    // The Death state itself, not whatever still played in the frame of death.
    for (;;) {
        engine::Animator* a = GetAnimator();
        if (!a) break;
        const engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        if (info.IsName("Death") && info.normalizedTime >= 1.0f) break;
        co_await engine::NextFrame();
    }
    const engine::Vector3 rest(Position().x, -2.0f, Position().z);
    while (engine::Vector3::Distance(Position(), rest) > 0.1f) {
        transform().SetPosition(engine::Vector3::MoveTowards(Position(), rest, 0.15f * engine::Time::deltaTime()));
        co_await engine::NextFrame();
    }
    if (engine::CharacterController* c = controller.Get()) c->SetEnabled(true);
    SetActive(false);
}

TroopClothSet* Troop::ClothSetInstance() {
    if (!clothSet.Get()) {
        TroopClothSet* cs = GetComponent<TroopClothSet>();
        if (!cs) cs = gameObject()->AddComponent<TroopClothSet>();
        cs->SetOwner(this);
        clothSet.Reset(cs);
    }
    return clothSet.Get();
}

void Troop::SetEquipmentClothSet(TroopClothSets set, bool applyTexture) {
    TroopClothSet* cs = ClothSetInstance();
    cs->SetSetType(set);
    cs->SetOwner(this);
    cs->RefreshOwnerLooking(TroopEnamelStyle::None, applyTexture);
}
