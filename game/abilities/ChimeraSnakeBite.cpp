/*
 * Bites enemies near a moving head object for as long as the cast runs. OnUpdate searches a small
 * circle around the head every few frames, and each troop not yet in hitTroops is recorded,
 * damaged, given a lasting buff and, if possible, an effect. OnEnd empties the list, which is what
 * lets the next cast bite the same troops again.
 */
#include "game/abilities/ChimeraSnakeBite.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/abilities/VisualFXManager.h"
#include "game/units/Troop.h"
#include "game/units/UnitSearches.h"

HELLAS_REGISTER_COMPONENT(ChimeraSnakeBite, Ability)

namespace {
constexpr float kBiteRadius = 0.5f;
// Counted in frames, not seconds: at 60 frames a second the head is checked 12 times a second, at
// 30 only 6.
constexpr std::uint64_t kFramesPerCheck = 5;
}  // namespace

void ChimeraSnakeBite::Reflect(engine::TypeBuilder<ChimeraSnakeBite>& t) {
    t.Field("snakeHead", &ChimeraSnakeBite::snakeHead)
        .Field("psSnakeHead", &ChimeraSnakeBite::psSnakeHead)
        .Field("vfxPoisonBuff", &ChimeraSnakeBite::vfxPoisonBuff)
        .Field("poisonDuration", &ChimeraSnakeBite::poisonDuration)
        .Field("damagePerSec", &ChimeraSnakeBite::damagePerSec);
}

void ChimeraSnakeBite::OnStart() {
    Ability::OnStart();
    if (engine::ParticleSystem* ps = psSnakeHead.Get()) ps->Play();
}

void ChimeraSnakeBite::OnEnd() {
    Ability::OnEnd();
    if (engine::ParticleSystem* ps = psSnakeHead.Get()) ps->Stop();
    hitTroops.clear();
}

bool ChimeraSnakeBite::AlreadyBitten(const Troop* troop) const {
    return std::any_of(hitTroops.begin(), hitTroops.end(), [troop](const auto& h) { return h.Get() == troop; });
}

void ChimeraSnakeBite::OnUpdate(float deltaTime) {
    Ability::OnUpdate(deltaTime);
    // A paused battle steps with 0: nothing bites while it stands still.
    if (deltaTime <= 0.0f || !owner) return;
    if (engine::Time::frameCount() % kFramesPerCheck != 0) return;
    engine::GameObject* head = snakeHead.Get();
    if (!head) return;
    const engine::Vector3 at = head->transform().position();
    // Sits behind the frame check, so the particles catch up with the head only on the frames that
    // search.
    if (engine::ParticleSystem* ps = psSnakeHead.Get())
        ps->transform().SetPositionAndRotation(at, head->transform().rotation());
    UnitSearches::FindTroopsQuick(owner, at, kBiteRadius, FindTeamFilt::Enemy, 0, 0.0f, found);
    for (Troop* troop : found) {
        if (AlreadyBitten(troop)) continue;
        // Recorded before anything else is done to the troop, so the skip further down cannot
        // leave it open to a second bite in this cast.
        hitTroops.emplace_back(troop);
        troop->TakeDamage(owner, owner->RuntimeBattleStats().attackDamage, 0.0f);
        troop->TakeSpellBuff(TroopSpellBuff::LeakBloodPS, damagePerSec, false, poisonDuration);
        engine::GameObject* heart = troop->Heart();
        // The effect comes last because it is optional: a troop with no heart, or an ability with
        // no template name, still gets the damage and the buff.
        if (!heart || vfxPoisonBuff.empty()) continue;
        if (VisualFXManager* fx = VisualFXManager::Instance())
            fx->SpawnVisualFX(vfxPoisonBuff, heart, heart->transform().position(), engine::Quaternion::identity,
                              poisonDuration);
    }
}
