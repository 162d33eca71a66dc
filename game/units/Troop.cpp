/*
 * Drives a troop frame by frame and readies it for reuse between lives. DoUpdate picks one
 * animation state from the troop's condition, plays it, steps the skills, then lets the current
 * behaviour act; what those last two steps choose shows in the next frame's pick. The end of a
 * clip is what clears an attack, a skill or a hurt, so the animator also paces the fight.
 * Components are gathered once per instance, by Init or Awake, whichever comes first; Init sets up
 * the aura and skill levels for a life, and OnDisable wipes what that life left behind.
 */
#include "game/units/Troop.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/HumanBones.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "game/data/DataUtility.h"
#include "game/data/PlayerRoammingData.h"
#include "game/data/UnitRoammingData.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/EffectNameConstants.h"
#include "game/frame/Log.h"
#include "game/units/AnimationEventListener.h"
#include "game/units/Castle.h"
#include "game/units/IEffectPool.h"
#include "game/units/IHudPool.h"
#include "game/units/TroopClothSet.h"
#include "game/units/TroopPool.h"
#include "game/units/UnitSearches.h"
#include "game/units/VisualFXBehaviour.h"

HELLAS_REGISTER_COMPONENT(Troop, DynamicUnit)

void Troop::Reflect(engine::TypeBuilder<Troop>& t) {
    t.Field("foodCost", &Troop::foodCost)
        .Field("channelingTime", &Troop::channelingTime)
        .Field("population", &Troop::population)
        .Field("cleaveDamage", &Troop::cleaveDamage)
        .Field("runSpeedRatio", &Troop::runSpeedRatio)
        .Field("walkSpeedRatio", &Troop::walkSpeedRatio)
        .Field("injuredSpeedRatio", &Troop::injuredSpeedRatio)
        .Field("troopTextureNameAlly", &Troop::troopTextureNameAlly)
        .Field("troopTextureNameEnemy", &Troop::troopTextureNameEnemy)
        .Field("sfxMeleeWhoosh", &Troop::sfxMeleeWhoosh)
        .Field("sfxHitOrganic", &Troop::sfxHitOrganic)
        .Field("sfxHitStone", &Troop::sfxHitStone)
        .Field("sfxHitWood", &Troop::sfxHitWood)
        .Field("sfxHitMetal", &Troop::sfxHitMetal)
        .Field("sfxRunFootprint", &Troop::sfxRunFootprint)
        .Field("sfxFootStepRun", &Troop::sfxFootStepRun)
        .Field("sfxFootStepWalk", &Troop::sfxFootStepWalk)
        .Field("projectileFX", &Troop::projectileFX)
        .Field("vfxCleaveAOE", &Troop::vfxCleaveAOE)
        .Field("SpellCastChance", &Troop::SpellCastChance)
        .Field("ProjectileLaunchOrigin", &Troop::launchOrigin);
}

Troop::Troop()
    : sfxMeleeWhoosh{"Whoosh 1_1", "Whoosh 1_2", "Whoosh 1_3", "Whoosh 1_4", "Whoosh 1_5",
                     "Whoosh 2_1", "Whoosh 2_2", "Whoosh 2_3", "Whoosh 2_4", "Whoosh 2_5"},
      sfxFootStepRun{"FOOTSTEP_Run_Trainers_Compact_Gravel_RR1_mono", "FOOTSTEP_Run_Trainers_Compact_Gravel_RR2_mono",
                     "FOOTSTEP_Run_Trainers_Compact_Gravel_RR3_mono", "FOOTSTEP_Run_Trainers_Compact_Gravel_RR4_mono",
                     "FOOTSTEP_Run_Trainers_Compact_Gravel_RR4_mono", "FOOTSTEP_Run_Trainers_Compact_Gravel_RR5_mono",
                     "FOOTSTEP_Run_Trainers_Compact_Gravel_RR6_mono"},
      sfxFootStepWalk{"FOOTSTEP_Walk_Trainers_Compact_Gravel_Slow_RR1_mono",
                      "FOOTSTEP_Walk_Trainers_Compact_Gravel_Slow_RR2_mono",
                      "FOOTSTEP_Walk_Trainers_Compact_Gravel_Slow_RR3_mono",
                      "FOOTSTEP_Walk_Trainers_Compact_Gravel_Slow_RR4_mono"} {}

// Cuts the first "(Clone)" out of the object's name, so "Archer(Clone)" gives "Archer"; without an
// object the name is empty.
std::string Troop::Name() const {
    std::string n = gameObject() ? gameObject()->name() : std::string();
    const std::string suffix = "(Clone)";
    if (auto p = n.find(suffix); p != std::string::npos) n.erase(p, suffix.size());
    return n;
}

// The clips of the troop and of its skills are all put into the override controller before the
// animator receives it in the last step.
void Troop::Awake() {
    if (auto* a = GetComponentInChildren<engine::Animator>(true)) {
        animator.Reset(a);
        try {
            auto shared = engine::AnimatorController::Load(ControllerPath);
            if (shared) {
                // The override belongs to this troop, so setting clips leaves the shared
                // controller untouched. If loading fails it stays null: slot lengths then read as
                // 0 and the animator keeps the controller it has.
                animatorOverride = std::make_shared<engine::AnimatorOverrideController>(shared);
                for (std::size_t i = 0; i < TroopAnimationSet::SlotCount; ++i)
                    if (!animatorOverride->SetClip(TroopAnimationSet::SlotNames[i], animationSet.At(i)))
                        Log::Error("Troop " + Name() + ": no animation slot " +
                                   std::string(TroopAnimationSet::SlotNames[i]));
            }
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    DynamicUnit::Awake();

    // The launch point is the authored one, else a child of that name, else the right hand bone.
    if (!launchOrigin.Get()) {
        if (engine::GameObject* o = gameObject()->Find("ProjectileLaunchOrigin")) launchOrigin.Reset(o);
        else if (auto* a = animator.Get()) launchOrigin.Reset(a->GetBoneTransform(engine::HumanBodyBones::RightHand));
    }
    if (!heart.Get())
        if (auto* a = animator.Get()) heart.Reset(a->GetBoneTransform(engine::HumanBodyBones::Chest));

    if (auto* a = animator.Get()) {
        // With the animator on the troop's own object there is no separate model: switching it off
        // to hide the troop would switch off the troop itself. Such a troop never counts as
        // entrenched.
        model.Reset(a->gameObject() == gameObject() ? nullptr : a->gameObject());
        AnimationEventListener* l = GetComponentInChildren<AnimationEventListener>(true);
        if (!l) l = a->gameObject()->AddComponent<AnimationEventListener>();
        listener.Reset(l);
        // The callbacks hold plain pointers to this troop and its animator, so the listener must
        // not fire after either is gone.
        l->CallbackOnActionTrigging = [this] { OnActionEventTrigging(); };
        l->CallbackOnAnimatorMove = [this](const engine::Vector3& d, const engine::Quaternion& r) {
            OnRootMotionUpdate(d, r);
        };
        l->CallbackOnFalldownLanding = [this] {
            if (IEffectPool* fx = IEffectPool::Current()) {
                engine::GameObject* h = heart.Get();
                fx->SpawnVisualFX("SmokeOnKnockdownLand", nullptr, h ? h->transform().position() : Position(),
                                  engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
            }
        };
        l->CallbackOnStepGrounded = [this, a](int foot) {
            OnStepGrounded(foot, a->GetBoneTransform(engine::HumanBodyBones::LeftFoot),
                           a->GetBoneTransform(engine::HumanBodyBones::RightFoot));
        };
    }

    GatherAbilities();
    for (std::size_t i = 0; i < skills.size() && i < 3; ++i) {
        ITroopSkill* ab = skills[i];
        // Skill i fills slot 12 + i, so the second skill writes slot 13; the order of SlotNames
        // must keep to this. A skill without a clip leaves its slot alone.
        if (ab->ClipPerform() && animatorOverride)
            animatorOverride->SetClip(TroopAnimationSet::SlotNames[12 + i], ab->ClipPerform());
    }
    if (animator.Get() && animatorOverride) animator.Get()->SetController(animatorOverride);
}

void Troop::OnEnable() {
    DynamicUnit::OnEnable();
    if (!preparedDeath) preparedDeath = DoBackToTheDust();
    approachStalledFor = 0.0f;
    // A reused troop must not carry the cooldowns of its previous life into this one
    // unsynchronised.
    for (ITroopSkill* a : skills) a->SyncCooldownCounter();
}

void Troop::Init() {
    const bool enemy = teamIndex == ConfigConstants::TeamIndexEnemy;
    if (VisualFXBehaviour* aura = selectionFxInstance.Get()) {
        // An aura from an earlier life is dropped in OnDisable; one still held here is live.
        aura->gameObject()->SetActive(IsLeader);
    } else if (IsLeader) {
        if (IEffectPool* fx = IEffectPool::Current())
            selectionFxInstance.Reset(fx->SpawnVisualFX(
                enemy ? EffectNameConstants::SelectionBuffAuraEnemy : EffectNameConstants::SelectionBuffAura,
                gameObject(), Position(), engine::Quaternion::identity));
    }
    // A new copy is prepared before it wakes: its skills must take their levels now all the same.
    GatherAbilities();
    // Back to the template first, so levels taken in an earlier life do not pile up. Troops of
    // other sides stay at these values, as does an allied troop without a record.
    for (ITroopSkill* a : skills) a->RestoreTemplateValues();
    if (teamIndex != ConfigConstants::TeamIndexAlly) return;
    PlayerRoammingData* data = DataUtility::LoadedRoammingData();
    UnitRoammingData* record = data ? data->GetUnitData(unitType) : nullptr;
    if (!record) return;
    for (std::size_t i = 0; i < skills.size(); ++i) skills[i]->Init(record->GetSkillLevel(static_cast<int>(i)));
}

// Once per instance (a pooled copy keeps its components), before the first Init or at wake.
void Troop::GatherAbilities() {
    // Init may come before Awake on a new copy, and both call this; the flag keeps the second call
    // from rebuilding the lists and the cooldowns.
    if (abilitiesGathered) return;
    abilitiesGathered = true;
    skills = GetComponents<ITroopSkill>();
    abilities.clear();
    for (ITroopSkill* s : skills) abilities.push_back(s->AsAbility());
    if (!skills.empty()) {
        // All the counters sit in one array, which StepAbilities walks by index. Each skill gets a
        // pointer to its own element that shares ownership of the whole array, so both sides see
        // the same counter and the array lives as long as either holds it.
        cooldowns = std::make_shared<SkillCooldown[]>(skills.size());
        for (std::size_t i = 0; i < skills.size(); ++i)
            skills[i]->MoveCooldownTo(std::shared_ptr<SkillCooldown>(cooldowns, &cooldowns[i]));
    }
    for (std::size_t i = 0; i < skills.size() && i < 3; ++i) skills[i]->SetOwner(this);
}

void Troop::OnDisable() {
    DynamicUnit::OnDisable();
    CurrentState = TroopState::Idle;
    const TroopBehaviours previous = behaviour;
    behaviour = TroopBehaviours::Passive;
    // Passive never triggers the leader's roll in OnApplyBehaviour, so the order of this call and
    // the clearing of IsLeader does not matter.
    OnApplyBehaviour(previous, TroopBehaviours::Passive);
    choosenSpellToCast = -1;
    choosenClipToAtk.clear();
    criticalAttack = false;
    hurtDurationTrigger = 0.0f;
    statusAffectRemain = 0.0f;
    BonusCleaveDamage = 0.0f;
    SpellCastChance = 0.0f;
    TakenStatus = TroopStatus::None;
    IsSelectedByController = false;
    IsLeader = false;
    MutationNotEvadeRate = 0.0f;
    canMoveToCastle = true;
    // Leaving the field from inside its castle, it leaves the garrison too, and its next
    // life starts in the open.
    if (IsThisEntrenced()) {
        if (Castle* castle = mainCastle.Get()) castle->ForgetGarrisoned(this);
        SetIsThisEntrenced(false);
    }
    // A death cut short (a cleared pool, an instant removal) leaves the collider off.
    if (engine::CharacterController* c = controller.Get()) c->SetEnabled(true);
    // Must follow the garrison step above, which still needs the castle. The next life finds its
    // own through MainCastle().
    mainCastle.Reset();
    // The aura goes back to its pool; a leader gets a fresh one at its next Init.
    if (VisualFXBehaviour* aura = selectionFxInstance.Get()) aura->Stop();
    selectionFxInstance.Reset();
    for (ITroopSkill* a : skills) a->ReleaseSide();
    if (clothSet.Get()) SetEquipmentClothSet(TroopClothSets::None, true);
    // The finished death's state goes back to the recycled blocks for the next one.
    deathRoutine = {};
}

void Troop::WarmForFight() {
    // Copies at once per troop, from the peaks of battles of 50 to 400 a side with a margin:
    // running feet raise dust, every hit shows blood and a number, a shooter has a shot in flight.
    constexpr float kDustShare = 2.0f, kBloodShare = 0.75f, kCleaveShare = 0.5f, kShotShare = 1.0f;
    // The shares are copies per troop: 0.75 means three blood effects for four troops. A troop
    // with no blood effect of its own warms the default one, as that is what it will show.
    if (IEffectPool* fx = IEffectPool::Current()) {
        fx->WarmFor(FootstepDustFX, kDustShare);
        fx->WarmFor(vfxTakeDamage.empty() ? DefaultTakeDamageFX : vfxTakeDamage, kBloodShare);
        if (!vfxCleaveAOE.empty()) fx->WarmFor(vfxCleaveAOE, kCleaveShare);
        if (IsRanged()) fx->WarmFor(projectileFX, kShotShare);
    }
    if (IHudPool* hud = IHudPool::Current()) hud->WarmForUnit();
    engine::World::Current().ReserveRoutines(*this, 1);
}

void Troop::SetBattleBaseStats(const UnitBattleStats& stats) {
    Unit::SetBattleBaseStats(stats);
    if (TroopClothSet* cs = clothSet.Get()) baseBattleStats = baseBattleStats + cs->BonusBattleStats();
    // Overwrites the running stats as a whole, so lost hit points and running changes are gone
    // after this call. It follows the costume's bonus, and the strength is estimated last, from
    // the finished stats.
    runtimeBattleStats = baseBattleStats;
    EstimateStrength();
}

// Without an injured walk clip a troop is never treated as injured, since it would have nothing to
// play.
bool Troop::CheckIsInjured() { return animationSet.clipWalkInjured && DynamicUnit::CheckIsInjured(); }

bool Troop::IsThisValidForAttack() const {
    // A troop hidden in its castle, or standing at height 1 or above, cannot be attacked.
    return Unit::IsThisValidForAttack() && !IsThisEntrenced() && transform().position().y < 1.0f;
}

bool Troop::IsThisEntrenced() const {
    engine::GameObject* m = model.Get();
    // The model's visibility is itself the flag; there is no second one to keep in step. Switching
    // the model off elsewhere would make the troop count as entrenched.
    return m && !m->activeSelf();
}

void Troop::SetIsThisEntrenced(bool value) {
    if (engine::GameObject* m = model.Get()) m->SetActive(!value);
    if (engine::CharacterController* c = controller.Get()) c->SetEnabled(!value);
    // The agent is switched only near the ground: at height 0.5 it follows the value, at height 3
    // it is left as it was.
    if (transform().position().y < 1.0f)
        if (engine::NavMeshAgent* a = NavAgent()) a->SetEnabled(!value);
}

Castle* Troop::MainCastle() {
    // The cached castle counts only while it is on the troop's side. Otherwise a search runs and
    // its result is cached; while no castle is found, each call searches again.
    if (Castle* c = mainCastle.Get(); c && c->TeamIndex() == teamIndex) return c;
    Castle* found = UnitSearches::FindAnyCastle(this, FindTeamFilt::Ally);
    mainCastle.Reset(found);
    return found;
}

void Troop::SetMainCastle(Castle* castle) {
    // Null and castles of another side are ignored, so this cannot be used to clear the castle.
    if (castle && castle->TeamIndex() == teamIndex) mainCastle.Reset(castle);
}

void Troop::SetCurrentBehaviour(TroopBehaviours value) {
    const TroopBehaviours previous = behaviour;
    behaviour = value;
    // Runs even when the value is unchanged, so repeating Evade or Defense makes a leader roll
    // again.
    OnApplyBehaviour(previous, value);
}

void Troop::OnApplyBehaviour(TroopBehaviours, TroopBehaviours next) {
    // A rate of 0.3 leaves the flag false about three times in ten: a draw of 0.2 fails, 0.5
    // passes. At the reset rate of 0 it comes out true.
    if ((next == TroopBehaviours::Evade || next == TroopBehaviours::Defense) && IsLeader)
        canMoveToCastle = engine::Random::value() >= MutationNotEvadeRate;
}

bool Troop::SwitchStateInto(TroopState state) {
    if (CurrentState == state) return false;
    CurrentState = state;
    return true;
}

void Troop::SetCooldownAbilitiesReady() {
    for (ITroopSkill* a : skills) a->SetCooldownCounterReady();
}

float Troop::ClipLength(const std::shared_ptr<engine::AnimationClip>& clip) const { return clip ? clip->length : 0.0f; }

float Troop::SlotLength(std::string_view slot) const {
    return animatorOverride ? animatorOverride->GetClipLength(slot) : 0.0f;
}

float Troop::RandomOffset(std::string_view slot) const {
    const float len = SlotLength(slot);
    // A random start keeps troops that set off together from moving in step; a missing clip starts
    // at 0.
    return len > 0.0f ? len * engine::Random::value() : 0.0f;
}

bool Troop::UnitsPaused() {
    const TroopPool* pool = TroopPool::Current();
    return pool && pool->IsPause();
}

// The first condition that holds wins: death, status, skill, attack, hurt, then movement or idle.
// DoMovement is called only in the last case, so a troop caught in an earlier one does not walk.
// Only movement and idle set offsetSlot, so the other clips start at their beginning.
void Troop::ChooseAnimation(float dt) {
    const UnitBattleStats& rt = runtimeBattleStats;
    offsetSlot = {};
    choice.offset = 0.0f;
    choice.speed = 1.0f;
    if (rt.hitPoint <= 0.0f) {
        choice.state = "Death";
        stateApplyRootMotion = false;
        return;
    }
    if (statusAffectRemain > 0.0f) {
        statusAffectRemain -= dt;
        switch (TakenStatus) {
        case TroopStatus::Stoned:
            choice.state = "Idle";
            choice.speed = 0.0f;
            break;
        case TroopStatus::Stun: choice.state = "Stunned"; break;
        // The end of the status time is kept for standing up: with 3 seconds left and a knockdown
        // clip of 1.2, it lies for 1.8 seconds and then plays Standup.
        case TroopStatus::Fall:
            // A missing knockdown clip counts as none long: the troop goes straight to standing up.
            choice.state = statusAffectRemain > ClipLength(animationSet.clipKnockdown) ? "Knockdown" : "Standup";
            break;
        case TroopStatus::None: choice.state = "Idle"; break;
        }
        // The status clip is still this frame's choice; the steps further down get their turn from
        // the next frame on. A stoned troop also gets its normal look back here.
        if (statusAffectRemain <= 0.0f) {
            if (TakenStatus == TroopStatus::Stoned)
                if (TroopClothSet* cs = clothSet.Get()) cs->RefreshOwnerLooking(TroopEnamelStyle::None, true);
            TakenStatus = TroopStatus::None;
        }
        return;
    }
    if (choosenSpellToCast >= 0 && static_cast<std::size_t>(choosenSpellToCast) < skills.size()) {
        static constexpr std::string_view names[] = {"Ability1", "Ability2", "Ability3"};
        // Skills beyond the third share the state of the third.
        choice.state = choosenSpellToCast < 3 ? names[choosenSpellToCast] : std::string_view("Ability3");
        choice.speed = skills[static_cast<std::size_t>(choosenSpellToCast)]->SpeedScale();
        return;
    }
    if (!choosenClipToAtk.empty()) {
        // A chosen name other than Attack1 or Attack2 plays the critical swing.
        const TroopAnimationSet::Clip* clip = &animationSet.clipCritical;
        std::string_view state = "Critical";
        if (choosenClipToAtk == "Attack1") clip = &animationSet.clipAttack1, state = "Attack1";
        else if (choosenClipToAtk == "Attack2") clip = &animationSet.clipAttack2, state = "Attack2";
        if (!*clip) {
            // A troop authored with one swing uses it for every attack.
            clip = &animationSet.clipAttack1;
            state = "Attack1";
        }
        float attackTime = rt.baseAttackTime;
        // Guards the division below; the flag keeps the error from filling the log every frame.
        if (attackTime <= 0.0f) {
            if (!fallbackLogged) Log::Error("Troop " + Name() + ": attack time of 0 or less, taken as 1");
            fallbackLogged = true;
            attackTime = 1.0f;
        }
        choice.state = state;
        // Fits one swing into the attack time: a clip of 1.2 seconds and an attack time of 0.8
        // play at 1.5 times speed, before the multiplier.
        choice.speed = *clip ? (*clip)->length / attackTime * speedMultiplier : 1.0f;
        return;
    }
    if (hurtDurationTrigger > 0.0f) {
        choice.state = "Hit";
        // Fits the clip to the hurt time: 0.6 seconds of clip in 0.3 plays at double speed. The
        // time is not counted down here; ApplyAnimation clears it when the clip ends.
        choice.speed = animationSet.clipHit ? animationSet.clipHit->length / hurtDurationTrigger : 1.0f;
        return;
    }
    const bool moving = DoMovement(dt);
    // Walking gets its displacement from DoMovement, so the clip's own root motion must not be
    // added to it.
    stateApplyRootMotion = false;
    const bool injured = CheckIsInjured();
    const float v = DeltaPosition.magnitude();
    if (moving) {
        if (injured) {
            choice.state = "WalkInjured";
            choice.speed = v * injuredSpeedRatio;
            offsetSlot = "WalkInjured";
        } else {
            if (auto* a = animator.Get()) a->SetFloat("MovingBlendWeight", v);
            choice.state = "WalkOrRun";
            choice.speed = v < 1.5f ? v * walkSpeedRatio : v * runSpeedRatio;
            // The WalkOrRun state covers two clips, so the random start is measured on the one
            // that fits the speed, split at 1.5 like the ratio above.
            offsetSlot = v < 1.5f ? "Walk" : "Run";
        }
        CurrentState = TroopState::Move;
    } else {
        // This and the Move above are what release a troop from Skill once its clip is over; until
        // then CastSpell turns down another skill.
        CurrentState = TroopState::Idle;
        choice.state = injured ? "IdleInjured" : "Idle";
        offsetSlot = choice.state;
    }
}

void Troop::ApplyAnimation(float dt) {
    engine::Animator* a = animator.Get();
    if (!a) return;
    const engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    // Progress and clip end count only when the animator is already in the chosen state, so the
    // end of the previous clip cannot finish the new action.
    if (info.IsName(choice.state)) {
        if (info.normalizedTime < 1.0f) {
            // Slides a knocked down troop towards its landing place: a frame of 0.02 seconds
            // covers 20 percent of what is left.
            if (CurrentState == TroopState::Disable && TakenStatus == TroopStatus::Fall && IsAlive())
                transform().SetPosition(engine::Vector3::Lerp(Position(), fallLocation, dt * 10.0f));
            else if (CurrentState == TroopState::Skill && choosenSpellToCast >= 0 &&
                     static_cast<std::size_t>(choosenSpellToCast) < skills.size())
                skills[static_cast<std::size_t>(choosenSpellToCast)]->OnUpdate(dt);
        } else {
            // Played through once: the attack, the skill and the hurt end together. The skill
            // hears OnEnd while its index is still set.
            choosenClipToAtk.clear();
            criticalAttack = false;
            if (choosenSpellToCast >= 0 && static_cast<std::size_t>(choosenSpellToCast) < skills.size()) {
                skills[static_cast<std::size_t>(choosenSpellToCast)]->OnEnd();
                choosenSpellToCast = -1;
            }
            // Standing up ends the status even if some of its time is left.
            if (choice.state == "Standup") statusAffectRemain = 0.0f;
            hurtDurationTrigger = 0.0f;
        }
    } else if (!IsThisEntrenced() && !(a->IsInTransition(0) && a->GetAnimatorTransitionInfo(0).anyState)) {
        // A hidden troop starts no new state, and a running any-state transition is left to finish
        // first.
        if (!offsetSlot.empty()) choice.offset = RandomOffset(offsetSlot);
        a->CrossFadeInFixedTime(choice.state, CrossFadeTime, 0, choice.offset);
        // Evaluates the animator without advancing time, so the crossfade is in place at once.
        a->Update(0.0f);
    }
    // A pause freezes the pose through the animator's speed; the value is written only when it
    // changes.
    const float target = UnitsPaused() ? 0.0f : choice.speed;
    if (std::fabs(a->speed - target) > engine::Mathf::Epsilon) a->speed = target;
}

void Troop::StepAbilities(float dt) {
    for (std::size_t i = 0; i < skills.size(); ++i) {
        float& counter = cooldowns[i].counter;
        // Stops at exactly 0, which CastSpell requires as well.
        counter = std::max(0.0f, counter - dt);
        if (counter > 0.0f) continue;
        ITroopSkill* ab = skills[i];
        // A ready passive skill needs no enemy and no luck. Other skills need the nearest enemy
        // within range and a roll on each update: a chance of 25 passes for draws below 0.25, so
        // over many frames even a small chance comes through.
        if (ab->IsPassive()) {
            // The reset chance of 0 still lets passive skills run; -1 or lower switches them off.
            if (SpellCastChance > -1.0f) CastSpell(static_cast<int>(i));
        } else if (DynamicUnit* e = NearestEnemyInSightRange(); e && !e->IsCastle()) {
            // Castles are moving units the scans see, but no skill is spent on walls.
            if (engine::Vector3::Distance(Position(), e->Position()) <= ab->CastRange() &&
                engine::Random::value() < SpellCastChance / 100.0f)
                CastSpell(static_cast<int>(i));
        }
    }
    // A loop of its own, because the one above skips skills that are cooling down and these need
    // their update too.
    for (std::size_t i = 0; i < skills.size(); ++i) skills[i]->OnOwnerUpdate(dt);
}

void Troop::DoUpdate(float dt) {
    DynamicUnit::DoUpdate(dt);
    // Allowed afresh each frame; ChooseAnimation takes it back for death, movement and idle,
    // leaving it on for attacks, skills, hurts and statuses.
    stateApplyRootMotion = true;
    ChooseAnimation(dt);
    ApplyAnimation(dt);
    StepAbilities(dt);
    ProcCurrentBehaviour(dt);
}

// Each refusal comes before the first change, so a false return leaves the troop as it was.
bool Troop::CastSpell(int index) {
    if (CurrentState == TroopState::Disable || CurrentState == TroopState::Death) return false;
    if (index < 0 || static_cast<std::size_t>(index) >= skills.size()) return false;
    ITroopSkill* ab = skills[static_cast<std::size_t>(index)];
    if (!ab->CheckIsReady() || ab->CooldownCounterdown() > 0.0f) return false;
    if (!ab->CanCastSkill(static_cast<float>(engine::Time::time()))) return false;
    if (CurrentState == TroopState::Skill) return false;
    choosenSpellToCast = index;
    CurrentState = TroopState::Skill;
    // The cooldown runs from the start of the cast, not from its end. An attack under way is not
    // cleared here: the skill outranks it in ChooseAnimation, and the end of the skill's clip
    // clears both.
    ab->StartCooldownCounter();
    hurtDurationTrigger = 0.0f;
    ab->OnStart();
    if (Unit* target = ab->DetermineTarget()) LookToDirection(target->Position() - Position(), lookStoppingAngle);
    return true;
}

void Troop::ProcCurrentBehaviour(float dt) {
    if (runtimeBattleStats.hitPoint <= 0.0f || IsSelectedByController) return;
    const bool entrenched = IsThisEntrenced();
    if (behaviour == TroopBehaviours::Evade) {
        // Already inside, an evading troop has nothing to do and stays there; this is why Evade is
        // handled before the way out below.
        Castle* castle = entrenched ? nullptr : MainCastle();
        if (castle) {
            // Measured between centres: radii of 2.0 and 0.4 give 2.55, the 0.15 being slack. If
            // the castle refuses the troop at that distance, it asks again on the next update.
            const float reach = castle->ColliderRadius() + ColliderRadius() + 0.15f;
            if (MoveToPosition(castle->Position(), reach) && castle->TryImportTroop(this)) OnEnteredSafeCastle();
        }
        return;
    }
    // Out through the gate first; the castle lets one troop pass at a time. A hidden troop
    // (in the garrison, on the way down from the sky, a guard not yet on the walls) does nothing.
    if (entrenched) {
        if (Castle* castle = MainCastle()) castle->TryExportTroops(this);
        return;
    }
    switch (behaviour) {
    // Already handled above; listed to keep the switch complete.
    case TroopBehaviours::Evade: break;
    case TroopBehaviours::Passive: DoPassiveBehaviour(dt); break;
    case TroopBehaviours::Defense: DoDefenceBehaviour(dt); break;
    case TroopBehaviours::Attack: DoAttackBehaviour(dt); break;
    case TroopBehaviours::Patrol: DoPatrolBehaviour(dt); break;
    }
}

void Troop::OnRootMotionUpdate(const engine::Vector3& d, const engine::Quaternion&) {
    if (!IsAlive() || !stateApplyRootMotion || baseBattleStats.movementSpeed <= 0.0f) return;
    // Only the ground part of the clip's motion is used; its height and rotation are dropped.
    transform().SetPosition(Position() + engine::Vector3(d.x, 0.0f, d.z));
    // Within 1 of its goal the troop takes its present place as the goal, so it does not walk back
    // after a lunge.
    if (engine::Vector3::Distance(Position(), MoveDestination) <= 1.0f) MoveDestination = Position();
}
