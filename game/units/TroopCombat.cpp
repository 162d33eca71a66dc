// How a troop finds, approaches and strikes its enemies, and how it takes a hit.
#include <algorithm>
#include <array>

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/GameAudioManager.h"
#include "game/frame/Log.h"
#include "game/units/Castle.h"
#include "game/units/DeadDeer.h"
#include "game/units/IEffectPool.h"
#include "game/units/Troop.h"
#include "game/units/TroopClothSet.h"
#include "game/units/UnitSearches.h"

const std::string Troop::DefaultTakeDamageFX = "BloodExplosion";

namespace {
const std::vector<std::string> kClashSounds = {
    "Metal Weapon Hit Metal 4_1", "Metal Weapon Hit Metal 5_1", "Metal Weapon Hit Metal 6_1",
    "Metal Weapon Hit Stone 1_5", "Metal Weapon Hit Stone 2_3", "Metal Weapon Hit Stone 3_1"};

engine::Vector3 HeartOf(const Unit* u) {
    engine::GameObject* h = u->Heart();
    return h ? h->transform().position() : u->Position();
}

engine::Quaternion Facing(const engine::Vector3& direction) {
    return direction.sqrMagnitude() > 0.0f ? engine::Quaternion::LookRotation(direction) : engine::Quaternion::identity;
}
}  // namespace

void Troop::DoAttackBehaviour(float dt) {
    if (DoAttackNearestEnemy(dt)) return;
    // A deer kept from hunting is nothing to march on: a hunter sent to attack would stand by it
    // for good, and a stage won by clearing its waves would wait on it.
    if (dynamic_cast<DeadDeer*>(OnWorkingTarget())) SetOnWorkingTarget(nullptr);
    if (Unit* target = OnWorkingTarget()) {
        if (auto* moving = dynamic_cast<DynamicUnit*>(target)) MoveToPosition(moving->LastDestinationReached, 0.0f);
        return;
    }
    UnitSearches::FindTroopsAll(this, Position(), FindTeamFilt::Enemy,
                                priorityUnit != PriorityUnitType::Default ? FindSorting::PriorityUnit
                                                                          : FindSorting::LeastFollower,
                                1, targetSearch);
    Unit* target = targetSearch.empty() ? nullptr : targetSearch.front();
    if (!target) target = UnitSearches::FindAnyCastle(this, FindTeamFilt::Enemy);
    SetOnWorkingTarget(target);
}

void Troop::DoPassiveBehaviour(float dt) {
    Unit* attacker = LastAttackerEnemy();
    if (!attacker) return;
    if (engine::Vector3::Distance(LastDestinationReached, attacker->Position()) < runtimeBattleStats.sightRange)
        DoAttackNearestEnemy(dt);
}

bool Troop::DoAttackNearestEnemy(float dt) {
    DynamicUnit* enemy = NearestEnemyInSightRange();
    if (!enemy) {
        approachStalledFor = 0.0f;
        return false;
    }
    // A castle is struck at its walls: distances to it are measured from its edge, or no melee
    // reach would ever get past its footprint. So is a body too broad for the troop's reach (a
    // hydra before a swordsman): the two bodies keep their centres farther apart than the reach.
    const float R = runtimeBattleStats.attackRange;
    const bool walls = enemy->IsCastle() || ColliderRadius() + enemy->ColliderRadius() >= R;
    const float edge = walls ? enemy->ColliderRadius() : 0.0f;
    const engine::Vector3 pos = Position();
    const float d = engine::Vector3::Distance(pos, enemy->Position()) - edge;
    const float r = walls ? ColliderRadius() * 0.5f : (ColliderRadius() + enemy->ColliderRadius()) * 0.5f;
    if ((r < d && d < R) || (IsRanged() && d < R)) approachPosition = pos;
    const float d2 = engine::Vector3::Distance(approachPosition, enemy->Position()) - edge;
    // A point beside an enemy at the edge of the field may lie off the walkable ground: the agent
    // stops at the edge short of it and would wait there for good, and the enemy with it. Stalled
    // a while, the troop heads straight for the enemy.
    const engine::NavMeshAgent* agent = AgentReady() ? NavAgent() : nullptr;
    const bool headway = !agent || agent->pathPending() || agent->desiredVelocity().sqrMagnitude() > 0.0f ||
                         engine::Vector3::Distance(pos, approachPosition) <= moveStoppingDist;
    approachStalledFor = headway ? 0.0f : approachStalledFor + dt;
    const bool stalled = approachStalledFor > ApproachStallLimit;
    if (stalled) approachStalledFor = 0.0f;
    if (stalled && !IsRanged()) {
        const engine::Vector3 from = enemy->Position() - pos;
        approachPosition = from.sqrMagnitude() > 0.0f ? enemy->Position() - from.normalized() * (edge + r) : pos;
    } else if (d2 > R || d2 < r || stalled) {
        if (IsRanged()) {
            engine::Vector3 to = enemy->Position() - pos;
            to = to.sqrMagnitude() > 0.0f ? to.normalized() : engine::Vector3::zero;
            approachPosition = enemy->Position() - to * (edge + 0.9f * R + 0.1f * R * engine::Random::value());
        } else {
            approachPosition = enemy->RandomPosAroundMe(ColliderRadius() + enemy->ColliderRadius(), edge + R,
                                                        engine::Vector3::zero);
        }
    }
    if (MoveToPosition(approachPosition, 0.0f)) Attack();
    return true;
}

void Troop::Attack() {
    if (CurrentState != TroopState::Idle && CurrentState != TroopState::Move) return;
    CurrentState = TroopState::Attack;
    criticalAttack = engine::Random::value() < 0.3f;
    if (criticalAttack) choosenClipToAtk = "Critical";
    else choosenClipToAtk = engine::Random::value() < 0.5f ? "Attack1" : "Attack2";
    if (DynamicUnit* e = NearestEnemyInSightRange()) LookToDirection(e->Position() - Position(), lookStoppingAngle);
}

void Troop::OnActionEventTrigging() {
    const float now = static_cast<float>(engine::Time::time());
    if (now - actionLastTimeTrigger <= 0.1f) return;
    actionLastTimeTrigger = now;
    if (CurrentState == TroopState::Skill) {
        if (choosenSpellToCast < 0 || static_cast<std::size_t>(choosenSpellToCast) >= skills.size()) return;
        ITroopSkill* ab = skills[static_cast<std::size_t>(choosenSpellToCast)];
        DynamicUnit* inRange = NearestEnemyInAtkRange();
        // A skill is not spent on a castle in reach: the swing becomes a plain attack.
        if (ab->CanCastSkill(now) && (ab->IsPassive() || !inRange || !inRange->IsCastle())) {
            ab->OnEventEmit(std::string());
            ab->SetTimeCastSkill(now);
        } else {
            CurrentState = TroopState::Attack;
        }
        return;
    }
    if (CurrentState != TroopState::Attack) return;
    DynamicUnit* victim = NearestEnemyInAtkRange();
    if (!victim) {
        if (!IsRanged())
            if (GameAudioManager* audio = GameAudioManager::Current()) audio->PlayRandomSFX(sfxMeleeWhoosh, Position());
        return;
    }
    const float critical = criticalAttack ? (IsRanged() ? 50.0f : 70.0f) : 0.0f;
    engine::GameObject* origin = ProjectileLaunchOrigin();
    if (!IsRanged() || !origin) {
        DealDamage(victim, critical);
        return;
    }
    // Either side may go back to its pool while the shot flies; the shot checks both on arrival.
    if (IEffectPool* fx = IEffectPool::Current())
        fx->SpawnHitShot(projectileFX, origin->transform().position(), Facing(transform().forward()),
                         victim->Heart() ? victim->Heart() : victim->gameObject(), this, victim, critical);
}

void Troop::DealDamage(Unit* victim, float critical) {
    if (!victim || !victim->IsThisValidForAttack()) return;
    const float damage = runtimeBattleStats.attackDamage;
    if (TroopClothSet* cs = clothSet.Get(); cs && cs->ApplyAttackModifier(victim, damage)) return;
    for (ITroopSkill* a : skills)
        if (a && a->ApplyAttackModifier(victim, damage)) return;
    // A perk's extra hit may already have killed the victim: a dead unit takes no second hit.
    if (!victim->IsThisValidForAttack()) return;
    const float P = BonusCleaveDamage + static_cast<float>(cleaveDamage);
    if (P > 0.0f && victim == static_cast<Unit*>(NearestEnemyInAtkRange())) {
        if (!vfxCleaveAOE.empty())
            if (IEffectPool* fx = IEffectPool::Current())
                fx->SpawnVisualFX(vfxCleaveAOE, nullptr, HeartOf(victim), Facing(victim->Position() - Position()));
        const float R = runtimeBattleStats.attackRange;
        const engine::Vector3 centre = victim->Position();
        UnitSearches::FindUnitsQuick(this, centre, R, FindTeamFilt::Enemy, 0, 90.0f, cleaveTargets);
        for (Unit* u : cleaveTargets) {
            // Clamped at 0: a far unit never reads as taking the attacker's full damage.
            u->TakeDamage(this, UnitSearches::CalculateAOEVal(damage, engine::Vector3::Distance(centre, u->Position()), R, P),
                          critical);
        }
    } else if (engine::Random::value() < runtimeBattleStats.attackKillPercent && !victim->IsCastle()) {
        victim->TakeDamage(this, ConfigConstants::DamgeKill, 0.0f);
        // An absorbed blow leaves the victim standing.
        if (victim->RuntimeBattleStats().hitPoint <= 0.0f) {
            victim->TryDeactive();
            if (TroopClothSet* cs = clothSet.Get(); cs && cs->SetType() == TroopClothSets::Spain)
                if (IEffectPool* fx = IEffectPool::Current())
                    fx->SpawnVisualFX("BloodBoneExplosionHuge", nullptr, HeartOf(victim),
                                      Facing(victim->Position() - Position()));
        }
    } else {
        victim->TakeDamage(this, damage, critical);
    }
    PlayHitSound(victim);
}

void Troop::PlayHitSound(Unit* victim) {
    auto* moving = dynamic_cast<DynamicUnit*>(victim);
    if (!moving) return;
    GameAudioManager* audio = GameAudioManager::Current();
    auto* troop = dynamic_cast<Troop*>(victim);
    if (!IsRanged() && troop && troop->CurrentState == TroopState::Attack && engine::Random::value() < 0.5f) {
        if (audio) audio->PlayRandomSFX(kClashSounds, (Position() + victim->Position()) * 0.5f);
        return;
    }
    const std::vector<std::string>* list = &sfxHitOrganic;
    switch (moving->Material()) {
    case DynamicUnitMaterial::Organic: list = &sfxHitOrganic; break;
    case DynamicUnitMaterial::Wood: list = &sfxHitWood; break;
    case DynamicUnitMaterial::Stone: list = &sfxHitStone; break;
    case DynamicUnitMaterial::Metal: list = &sfxHitMetal; break;
    }
    if (audio && !list->empty()) audio->PlayRandomSFX(*list, victim->Position());
}

void Troop::TakeDamage(Unit* attacker, float damage, float critical) {
    for (ITroopSkill* a : skills)
        if (a && a->ApplyDamageTakenModifier(attacker, damage)) return;
    Unit::TakeDamage(attacker, damage, critical);
    if (animationSet.clipHit && CurrentState != TroopState::Attack && CurrentState != TroopState::Hurt &&
        CurrentState != TroopState::Skill && CurrentState != TroopState::Disable && CurrentState != TroopState::Death) {
        CurrentState = TroopState::Hurt;
        hurtDurationTrigger = animationSet.clipHit->length;
    }
    engine::GameObject* h = heart.Get();
    if (!h) {
        if (Log::isShowLog) Log::Warning("NO HEART AT " + gameObject()->name());  // no text built per hit when muted
        return;
    }
    if (IEffectPool* fx = IEffectPool::Current())
        fx->SpawnVisualFX(vfxTakeDamage.empty() ? DefaultTakeDamageFX : vfxTakeDamage, nullptr,
                          h->transform().position(), engine::Quaternion::identity);
}
