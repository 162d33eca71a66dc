/*
 * Builds troop templates in layers: an inactive capsule under the pool's object, then a troop
 * component, and for the animated kinds a "Model" child with an animator and clips. The plain,
 * warrior and god builders differ only in the component they pass to the shared template function,
 * while the animated and hunter builders start from the bare capsule and add their parts by hand.
 * Separate from these, a stats helper and a digest serve tests that run fights and compare them.
 */
#include "harness/TroopTemplates.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"
#include "game/units/Troop.h"
#include "game/units/TroopGod.h"
#include "game/units/TroopHunter.h"
#include "game/units/TroopWarrior.h"

namespace hellas::test {

namespace {
// The troop clips of the game's resources in every slot of the set.
void LoadTroopClips(TroopAnimationSet& set) {
    // The order here must match SlotNames, because the loop below pairs the two by index:
    // slots[0], the idle clip, gets the file named by SlotNames[0]. A new slot needs a pointer at
    // the same place in this list, or later clips land in the wrong slots.
    TroopAnimationSet::Clip* slots[] = {&set.clipIdle, &set.clipIdleInjured, &set.clipWalk, &set.clipWalkInjured,
                                        &set.clipRun, &set.clipHit, &set.clipAttack1, &set.clipAttack2,
                                        &set.clipCritical, &set.clipKnockdown, &set.clipStandup, &set.clipDeath,
                                        &set.clipAbility1, &set.clipAbility2, &set.clipAbility3, &set.clipStunned};
    for (std::size_t i = 0; i < TroopAnimationSet::SlotCount; ++i)
        *slots[i] = engine::AnimationClip::Load("Animations/Clips/Troop/" + std::string(TroopAnimationSet::SlotNames[i]));
}
}  // namespace

engine::GameObject* TroopTemplates::MakeUnitTemplate(engine::GameObject* troopPool, const std::string& name) {
    return MakeKindTemplate<Troop>(troopPool, name);
}

engine::GameObject* TroopTemplates::MakeCapsuleTemplate(engine::GameObject* troopPool, const std::string& name) {
    auto* t = engine::GameObject::Create(name, troopPool);
    // Switched off before any component is added, so the builders that call this attach their
    // troop to an object that is already inactive.
    t->SetActive(false);
    auto* capsule = t->AddComponent<engine::CharacterController>();
    capsule->radius = 0.4f;
    capsule->height = 2.0f;
    // With a height of 2, a centre at y = 1 puts the capsule's foot at y = 0, level with the
    // object's own position, and its top at y = 2.
    capsule->center = {0, 1, 0};
    return t;
}

engine::GameObject* TroopTemplates::MakeAnimatedTemplate(engine::GameObject* troopPool, const std::string& name) {
    engine::GameObject* t = MakeCapsuleTemplate(troopPool, name);
    auto* model = engine::GameObject::Create("Model", t);
    model->AddComponent<engine::Animator>();
    LoadTroopClips(t->AddComponent<Troop>()->AnimationSet());
    return t;
}

engine::GameObject* TroopTemplates::MakeWarriorTemplate(engine::GameObject* troopPool, const std::string& name) {
    return MakeKindTemplate<TroopWarrior>(troopPool, name);
}

engine::GameObject* TroopTemplates::MakeGodTemplate(engine::GameObject* troopPool, const std::string& name) {
    return MakeKindTemplate<TroopGod>(troopPool, name);
}

engine::GameObject* TroopTemplates::MakeHunterTemplate(engine::GameObject* troopPool, const std::string& name) {
    engine::GameObject* t = MakeCapsuleTemplate(troopPool, name);
    auto* model = engine::GameObject::Create("Model", t);
    model->AddComponent<engine::Animator>();
    auto* left = engine::GameObject::Create("LeftHand", model);
    left->transform().SetLocalPosition({0, 1.2f, 0.3f});
    auto* right = engine::GameObject::Create("RightHand", model);
    right->transform().SetLocalPosition({0, 1.2f, -0.3f});
    engine::GameObject::Create("Meat", right);
    auto* hunter = t->AddComponent<TroopHunter>();
    LoadTroopClips(hunter->AnimationSet());
    // The carry clips are made in code, unlike the troop clips, which are loaded from the game's
    // resources.
    hunter->clipTransportMeat = engine::AnimationClip::Create("WalkWithMeat", 1.0f, true);
    hunter->clipIdleWithMeat = engine::AnimationClip::Create("IdleWithMeat", 1.0f, true);
    hunter->meatOffsetPos = {0, 0.1f, 0.2f};
    hunter->meatOffsetRot = {0, 0, 30};
    return t;
}

UnitBattleStats TroopTemplates::Stats(float hitPoint, float attackDamage, float damageBlock, float baseAttackTime) {
    UnitBattleStats s;
    s.hitPoint = hitPoint;
    s.attackDamage = attackDamage;
    s.damageBlock = damageBlock;
    s.baseAttackTime = baseAttackTime;
    // Reach, sight and speed are the same for every caller. A troop that sees an enemy at 8 has
    // 6.5 left to walk before its reach of 1.5, a little over two seconds at speed 3. Fields not
    // set here keep the struct's defaults.
    s.attackRange = 1.5f;
    s.sightRange = 8.0f;
    s.movementSpeed = 3.0f;
    return s;
}

std::uint64_t TroopTemplates::StateHash(std::span<Troop* const> troops) {
    std::uint64_t h = 1469598103934665603ull;
    // Folds bytes into the running value one at a time, wrapping at 64 bits. The result depends on
    // order, so two digests compare only when the troops are listed in the same order.
    auto mix = [&](const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    for (const Troop* t : troops) {
        const engine::Vector3 p = t->Position();
        // The raw bytes of the floats are hashed, so the comparison is exact: the smallest drift
        // in place or hit points changes the digest. No tolerance applies, and even 0.0 and -0.0
        // count as different.
        const float v[] = {p.x, p.y, p.z, t->RuntimeBattleStats().hitPoint};
        mix(v, sizeof v);
        const int state[] = {static_cast<int>(t->CurrentState), t->gameObject()->activeSelf() ? 1 : 0};
        mix(state, sizeof state);
        mix(t->choosenClipToAtk.data(), t->choosenClipToAtk.size());
    }
    return h;
}

HELLAS_REGISTER_COMPONENT(StubFormationGrid, engine::Component)

}  // namespace hellas::test
