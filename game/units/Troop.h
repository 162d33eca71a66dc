#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/PooledHandle.h"
#include "engine/core/Routine.h"
#include "game/defs/TroopClothSets.h"
#include "game/units/AnimationEventListener.h"
#include "game/units/DynamicUnit.h"
#include "game/units/ITroopSkill.h"
#include "game/units/TroopClothSet.h"
#include "game/units/VisualFXBehaviour.h"

class Ability;
class Castle;

// A battle troop; taken from the troop pool by template name. Each frame it picks the one
// animation state it shows, counts down and auto-casts its abilities and runs its behaviour.
class Troop : public DynamicUnit {
    HELLAS_COMPONENT(Troop)
public:
    static void Reflect(engine::TypeBuilder<Troop>& t);
    static constexpr const char* ControllerPath = "Animations/Controllers/TroopAnimatorController";
    static constexpr float CrossFadeTime = 0.14f;
    // Effect template names: the dust of a running step and the blood of a hit by default.
    static const std::string FootstepDustFX;
    static const std::string DefaultTakeDamageFX;

    Troop();

    void DoUpdate(float deltaTime) override;
    bool IsThisValidForAttack() const override;
    void Init() override;
    void SetBattleBaseStats(const UnitBattleStats& stats) override;
    bool CheckIsInjured() override;

    virtual void OnStepGrounded(int foot, engine::GameObject* leftFoot, engine::GameObject* rightFoot);
    virtual void OnApplyBehaviour(TroopBehaviours previous, TroopBehaviours next);
    virtual void DoAttackBehaviour(float deltaTime);
    virtual void DoPassiveBehaviour(float deltaTime);
    virtual void DoPatrolBehaviour(float) {}
    virtual void DoDefenceBehaviour(float) {}
    virtual void OnEnteredSafeCastle() {}
    // The attack or cast moment of the animation.
    virtual void OnActionEventTrigging();
    // One hit given by this troop; critical is a percent.
    virtual void DealDamage(Unit* victim, float critical);
    void TakeDamage(Unit* attacker, float damage, float critical) override;
    void BackToTheDust() override;

    // Approaches and attacks the nearest enemy in sight; false when there is none.
    bool DoAttackNearestEnemy(float deltaTime);
    void Attack();
    // False when refused: a stronger status still runs, or a fall has no clips to show.
    bool TakeStatus(Troop* sender, TroopStatus status, float duration);
    bool IsRanged() const { return !projectileFX.empty(); }
    // Added on first use.
    TroopClothSet* ClothSetInstance();
    void SetEquipmentClothSet(TroopClothSets set, bool applyTexture);
    // The costume worn, without adding one.
    TroopClothSet* ClothSet() const { return clothSet.Get(); }
    // Gods and heroes keep their looks whatever they wear.
    virtual bool CostumeChangesLook() const { return true; }
    bool IsDying() const { return deathRoutine.IsRunning(); }
    // A new copy joins the army: what its fights and its death will ask for is made now.
    void WarmForFight();

    bool CastSpell(int index);
    void JumpToPosition(const engine::Vector3& position) { transform().SetPosition(position); }
    void SetCooldownAbilitiesReady();
    bool SwitchStateInto(TroopState state);
    void ProcCurrentBehaviour(float deltaTime);
    void OnRootMotionUpdate(const engine::Vector3& deltaPosition, const engine::Quaternion& deltaRotation);

    // The template name: the object's name without the copy suffix.
    std::string Name() const;
    TroopBehaviours CurrentBehaviour() const { return behaviour; }
    // Always calls OnApplyBehaviour, also when the value stays.
    void SetCurrentBehaviour(TroopBehaviours value);
    bool IsThisEntrenced() const;
    void SetIsThisEntrenced(bool value);
    // The home castle: the one kept, else the first active castle of the troop's side.
    Castle* MainCastle();
    // Taken only when the castle fights for the troop's side.
    void SetMainCastle(Castle* castle);

    TroopState CurrentState = TroopState::Idle;
    TroopStatus TakenStatus = TroopStatus::None;
    float SpellCastChance = 0.0f;
    float BonusCleaveDamage = 0.0f;
    const std::vector<Ability*>& Abilities() const { return abilities; }
    engine::Animator* GetAnimator() const { return animator.Get(); }
    AnimationEventListener* EventListener() const { return listener.Get(); }
    const std::shared_ptr<engine::AnimatorOverrideController>& AnimatorOverride() const { return animatorOverride; }
    engine::GameObject* ProjectileLaunchOrigin() const { return launchOrigin.Get(); }
    VisualFXBehaviour* SelectionFx() const { return selectionFxInstance.Get(); }
    bool CanMoveToCastle() const { return canMoveToCastle; }

    // Combat, status and cast state the frame reads; set by attacks, statuses and casts.
    std::string choosenClipToAtk;
    // The swing's bonus follows this flag, set with the clip: the clip only picks the animation.
    bool criticalAttack = false;
    int choosenSpellToCast = -1;
    float statusAffectRemain = 0.0f;
    float hurtDurationTrigger = 0.0f;
    bool stateApplyRootMotion = false;
    float actionLastTimeTrigger = 0.0f;
    engine::Vector3 approachPosition;
    // Seconds the walk to the approach point has made no headway (see DoAttackNearestEnemy).
    float approachStalledFor = 0.0f;
    static constexpr float ApproachStallLimit = 0.5f;
    engine::Vector3 fallLocation;

    std::int32_t foodCost = 50;
    float channelingTime = 1.0f;
    std::int32_t population = 1;
    std::int32_t cleaveDamage = 0;
    float runSpeedRatio = 0.35f;
    float walkSpeedRatio = 0.75f;
    float injuredSpeedRatio = 1.0f;
    std::string troopTextureNameAlly;
    std::string troopTextureNameEnemy;
    std::vector<std::string> sfxMeleeWhoosh;
    std::vector<std::string> sfxHitOrganic, sfxHitStone, sfxHitWood, sfxHitMetal;
    std::vector<std::string> sfxRunFootprint;
    std::vector<std::string> sfxFootStepRun;
    std::vector<std::string> sfxFootStepWalk;
    std::string projectileFX;  // effect template names; no projectile means melee
    std::string vfxCleaveAOE;

    // The state, speed and start offset the frame rules chose last (for tools and tests).
    struct AnimationChoice {
        std::string_view state;
        float speed = 1.0f;
        float offset = 0.0f;
    };
    const AnimationChoice& LastChoice() const { return choice; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void GatherAbilities();
    void ChooseAnimation(float dt);
    void ApplyAnimation(float dt);
    void StepAbilities(float dt);
    float ClipLength(const std::shared_ptr<engine::AnimationClip>& clip) const;
    float SlotLength(std::string_view slot) const;
    // Random start point within the slot's clip, drawn only when a fade needs it.
    float RandomOffset(std::string_view slot) const;
    static bool UnitsPaused();
    engine::Routine DoBackToTheDust();
    void PlayHitSound(Unit* victim);

    TroopBehaviours behaviour = TroopBehaviours::Passive;
    bool canMoveToCastle = true;
    engine::Handle<engine::Animator> animator;
    std::shared_ptr<engine::AnimatorOverrideController> animatorOverride;
    engine::Handle<AnimationEventListener> listener;
    engine::Handle<engine::GameObject> launchOrigin;
    engine::Handle<engine::GameObject> model;
    engine::PooledHandle<VisualFXBehaviour> selectionFxInstance;
    std::vector<ITroopSkill*> skills;
    std::vector<Ability*> abilities;  // the same skills, for the callers above that know the class
    // The skills' running cooldowns, in skill order, in one block: the frame counts each of them
    // down without reaching into the skill objects, which lie apart from each other.
    std::shared_ptr<SkillCooldown[]> cooldowns;
    bool abilitiesGathered = false;
    AnimationChoice choice;
    std::string_view offsetSlot;  // the slot whose clip a fade may start into
    bool fallbackLogged = false;
    engine::Handle<TroopClothSet> clothSet;
    engine::PooledHandle<Castle> mainCastle;
    engine::RoutineHandle deathRoutine;
    // Made at each enabling, from the block the last death gave back, so a death allocates nothing.
    engine::Routine preparedDeath;
    // Search results, kept so that a hit allocates nothing once warm.
    std::vector<Unit*> cleaveTargets;
    std::vector<Troop*> targetSearch;
};
