#include "game/units/TroopWarrior.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Random.h"
#include "game/units/Castle.h"
#include "game/units/IBattleContext.h"
#include "game/units/IFormationGrid.h"
#include "game/units/TeamManager.h"
#include "game/units/UnitSearches.h"

HELLAS_REGISTER_COMPONENT(TroopWarrior, Troop)

void TroopWarrior::Reflect(engine::TypeBuilder<TroopWarrior>& t) { t.Field("sortingOrder", &TroopWarrior::sortingOrder); }

IFormationGrid* TroopWarrior::SideFormationGrid(std::uint8_t team) {
    IBattleContext* battle = IBattleContext::Current();
    return battle ? battle->GetFormationGrid(team) : nullptr;
}

Castle* TroopWarrior::HomeCastle() { return MainCastle(); }

void TroopWarrior::OnEnable() {
    Troop::OnEnable();
    DefensePosition = transform().position();
    DefenseDirection = transform().forward();
    SetFormationGrid(SideFormationGrid(teamIndex));
}

void TroopWarrior::OnDisable() {
    Troop::OnDisable();
    needSteadyPosition = false;
    maxRoammingDur = 0.0f;
    maxDistAllow = 0.0f;
}

void TroopWarrior::DrawRoammingBudget() {
    maxRoammingDur = 2.0f + 8.0f * engine::Random::value();
    maxDistAllow = engine::Random::value() * runtimeBattleStats.sightRange;
}

void TroopWarrior::OnApplyBehaviour(TroopBehaviours previous, TroopBehaviours next) {
    Troop::OnApplyBehaviour(previous, next);
    if (IsLeader) {
        cdMoveWandering = 0.0f;
        // A leader that may not go home keeps fighting what it sees.
        if (previous == TroopBehaviours::Attack && !CanMoveToCastle() &&
            (next == TroopBehaviours::Evade || next == TroopBehaviours::Defense) && NearestEnemyInSightRange()) {
            SetCurrentBehaviour(TroopBehaviours::Attack);
            return;
        }
    }
    switch (CurrentBehaviour()) {
    case TroopBehaviours::Patrol: DefensePosition = transform().position(); break;
    case TroopBehaviours::Defense: {
        Castle* castle = HomeCastle();
        if (!castle) break;
        const float reach = 2.0f * (castle->ColliderRadius() + ColliderRadius());
        if (LivingTimeElapsed >= 1.0f && engine::Vector3::Distance(Position(), castle->Position()) >= reach) {
            needSteadyPosition = true;
            break;
        }
        DrawRoammingBudget();
        needSteadyPosition = false;
        break;
    }
    default: break;
    }
}

void TroopWarrior::DoDefenceBehaviour(float dt) {
    if (needSteadyPosition) {
        // On the way back it does not fight.
        if (MoveToPosition(DefensePosition, 0.0f) && LookToDirection(DefenseDirection, 0.0f))
            needSteadyPosition = false;
        return;
    }
    if (IsLeader && !NearestEnemyInAtkRange()) {
        SetCurrentBehaviour(TroopBehaviours::Patrol);
        return;
    }
    if (maxRoammingDur > 0.0f) {
        const float d = engine::Vector3::Distance(Position(), DefensePosition);
        if (d > maxDistAllow) maxRoammingDur -= d / std::max(1.0f, maxDistAllow) * dt;
    } else {
        needSteadyPosition = true;
        DrawRoammingBudget();
    }
    if (!DoAttackNearestEnemy(dt))
        if (MoveToPosition(DefensePosition, 0.0f)) LookToDirection(DefenseDirection, 0.0f);
}

engine::Vector3 TroopWarrior::AttackMarchTarget() const {
    return DefensePosition + DefenseDirection * (std::fabs(DefensePosition.x) + AttackMarchPastCentre);
}

void TroopWarrior::DoAttackBehaviour(float dt) {
    if (DoAttackNearestEnemy(dt)) return;
    const engine::Vector3 target = AttackMarchTarget();
    const float sight = runtimeBattleStats.sightRange;
    if (engine::Vector3::Distance(Position(), target) > sight) MoveToPosition(target, 0.0f);
    else MoveWandering(dt, target, sight * 0.5f);
}

void TroopWarrior::DoPatrolBehaviour(float dt) {
    if (IsLeader) {
        DoPatrolLeaderBehaviour(dt);
        return;
    }
    Castle* castle = HomeCastle();
    DynamicUnit* enemy = NearestEnemyInSightRange();
    if (castle && enemy) {
        const engine::Vector3 home = castle->Position();
        const bool beyondPoint = engine::Vector3::Distance(enemy->Position(), home) >
                                 engine::Vector3::Distance(DefensePosition, home);
        const bool outOfReach =
            engine::Vector3::Distance(enemy->Position(), Position()) > runtimeBattleStats.attackRange;
        if (beyondPoint && outOfReach) {
            // Hold the line and face what comes.
            LookToDirection(enemy->Position() - Position(), 0.0f);
            return;
        }
    }
    DoDefenceBehaviour(dt);
}

void TroopWarrior::DoPatrolLeaderBehaviour(float dt) {
    IFormationGrid* grid = FormationGrid();
    if (!grid) return;
    IBattleContext* battle = IBattleContext::Current();
    TeamManager* side = battle ? battle->GetTeamManager(teamIndex) : nullptr;
    if (!side) return;
    const ArmyState state = side->CurrentArmyState;
    if (state != lastSyncedArmyState) {
        lastSyncedArmyState = state;
        cdMoveWandering = engine::Random::value();
    }
    engine::Transform* gridTransform = grid->InstanceTransform();
    const engine::Vector3 gridPos = gridTransform ? gridTransform->position() : Position();
    switch (state) {
    case ArmyState::Entrench:
        if (DoAttackNearestEnemy(dt)) return;
        break;
    case ArmyState::Defense: {
        const engine::Vector3 held = MoveDestination;
        if (DoAttackNearestEnemy(dt)) {
            if (engine::Vector3::Distance(Position(), gridPos) <= LeaderChaseLimit) return;
            // Breaking off: the chase set a new destination each frame, which would outlast every
            // wandering point and keep the leader from ever turning back.
            MoveDestination = held;
        }
        break;
    }
    case ArmyState::Attack:
        if (DoAttackNearestEnemy(dt)) return;
        if (TeamManager* enemySide = battle->GetTeamEnemyManager(teamIndex))
            MoveWandering(dt, enemySide->transform().position(), -1.0f);
        return;
    default: return;
    }
    // Patrol in front of the formation.
    const engine::Vector3 centre =
        gridPos + IBattleContext::TeamDirection(teamIndex) * grid->FormationBounds().size.z;
    MoveWandering(dt, centre, -1.0f);
    if (engine::Vector3::Distance(Position(), MoveDestination) <= moveStoppingDist)
        LookToDirection(side->transform().forward(), 0.0f);
}
