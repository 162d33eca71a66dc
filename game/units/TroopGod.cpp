/*
 * Steers a leader troop by figures gathered at intervals and not worked out anew in each decision.
 * DoUpdate triggers a scan that stores strength sums, damage ratios, the mean position of other
 * allied troops and two picked troops; the Defense and Patrol behaviours read these on later
 * frames. Defense hands over to Patrol when its conditions fail, and on sides other than the
 * player's, Patrol hands back once they hold again. The formation grid is taken at enable and
 * dropped at disable.
 */
#include "game/units/TroopGod.h"

#include <algorithm>
#include <limits>

#include "engine/math/Random.h"
#include "game/units/IBattleContext.h"
#include "game/units/IFormationGrid.h"
#include "game/units/TeamManager.h"

HELLAS_REGISTER_COMPONENT(TroopGod, Troop)

void TroopGod::Reflect(engine::TypeBuilder<TroopGod>& t) { t.Field("combativeRate", &TroopGod::combativeRate); }

void TroopGod::OnEnable() {
    Troop::OnEnable();
    // The grid is chosen by teamIndex, so the team must be settled before this line runs.
    SetFormationGrid(TroopWarrior::SideFormationGrid(teamIndex));
}

void TroopGod::OnDisable() {
    Troop::OnDisable();
    // All three handles are dropped so that a god enabled again does not begin with the grid or
    // troops of its earlier stay on the field.
    formationGrid.Reset();
    weaknessAlly.Reset();
    strongestEnemy.Reset();
}

void TroopGod::DoUpdate(float dt) {
    Troop::DoUpdate(dt);
    // The order of the two tests matters: while the player controls the god, the scan timer is not
    // asked here and the stored figures stay as they were.
    if (!IsSelectedByController && ScanNeighborsInSightFrequency(dt)) StatisticsNeighbors();
}

// The measure is toughness for its strength, not plain strength: 800 hit points at strength 200
// give 4. The scan takes the ally with the lowest value as weakest and the enemy with the highest
// as strongest.
float TroopGod::HitPointsPerStrength(const Unit* unit) {
    // A strength of 0 (no attack time, no block) would divide by zero.
    return unit->RuntimeBattleStats().hitPoint / std::max(1.0f, static_cast<float>(unit->EstimatedStrength()));
}

namespace {
// Summed apart so that a crowd of strong units cannot overflow the 32-bit figure.
std::int32_t ClampedStrength(std::int64_t sum) {
    // The lower bound of 1 lets AlliesAreStronger divide by the enemy figure when no enemy is in
    // sight. A sum of 0 becomes 1, and 3000000000 becomes 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 1, std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

void TroopGod::StatisticsNeighbors() {
    // A pick that is still valid is carried over from the scan before, so a newcomer replaces it
    // only with a lower ratio.
    if (Troop* w = weaknessAlly.Get(); w && !w->IsThisValidForAttack()) weaknessAlly.Reset();
    std::int64_t strength = 0;
    // Both sums start at 1, so an empty neighbourhood gives a ratio of 1 and no division by zero.
    // With 299 dealt and 99 taken the ratio is 300 / 100 = 3.
    float taken = 1.0f, dealt = 1.0f;
    engine::Vector3 positionSum;
    int troops = 0;
    for (const auto& h : AllAlliesInSight()) {
        DynamicUnit* u = h.Get();
        if (!u) continue;
        // Strength and damage are added before the cast and the self check, so units that are not
        // troops count here too. The weakest pick and the mean position take other troops only.
        strength += u->EstimatedStrength();
        taken += u->AllDamageTaken;
        dealt += u->AllDamageDealed;
        auto* troop = dynamic_cast<Troop*>(u);
        if (!troop || troop == this) continue;
        Troop* weakest = weaknessAlly.Get();
        if (!weakest || HitPointsPerStrength(weakest) > HitPointsPerStrength(troop)) weaknessAlly.Reset(troop);
        positionSum = positionSum + troop->Position();
        ++troops;
    }
    // With no other troop in sight the last mean position stays in place and the division by zero
    // is avoided.
    if (troops > 0) {
        alliesTroopAvgPos = positionSum / static_cast<float>(troops);
        alliesTroopAvgPos.y = 0.0f;
    }
    alliesStrength = ClampedStrength(strength);
    alliesDmgAdvantage = dealt / taken;

    if (Troop* s = strongestEnemy.Get(); s && !s->IsThisValidForAttack()) strongestEnemy.Reset();
    strength = 0;
    taken = dealt = 1.0f;
    for (const auto& h : AllEnemiesInSight()) {
        DynamicUnit* u = h.Get();
        if (!u) continue;
        strength += u->EstimatedStrength();
        taken += u->AllDamageTaken;
        dealt += u->AllDamageDealed;
        auto* troop = dynamic_cast<Troop*>(u);
        if (!troop) continue;
        Troop* strongest = strongestEnemy.Get();
        if (!strongest || HitPointsPerStrength(strongest) < HitPointsPerStrength(troop)) strongestEnemy.Reset(troop);
    }
    enemiesStrength = ClampedStrength(strength);
    enemiesDmgAdvantage = dealt / taken;
}

bool TroopGod::AlliesAreStronger() const {
    // Past this test the whole-number ratio is at least 1.
    if (alliesStrength < enemiesStrength) return false;
    // The ratio is a whole number on purpose: 2.9 times stronger counts as 2.
    const std::int32_t ratio = alliesStrength / enemiesStrength;
    // With strengths 2900 and 1000 the ratio is 2. Damage figures of 3.0 for the enemy and 1.5 for
    // the allies give 2.0 and pass; 3.3 and 1.5 give 2.2 and fail.
    return enemiesDmgAdvantage / alliesDmgAdvantage <= static_cast<float>(ratio);
}

void TroopGod::OnApplyBehaviour(TroopBehaviours previous, TroopBehaviours next) {
    Troop::OnApplyBehaviour(previous, next);
    cdMoveWandering = 0.0f;
}

engine::Vector3 TroopGod::GridPosition(IFormationGrid* grid) {
    engine::Transform* t = grid->InstanceTransform();
    return t ? t->position() : engine::Vector3::zero;
}

void TroopGod::LookTowardWhenStill(const engine::Vector3& point) {
    // A god that moved is left alone, so this turn does not compete with the facing of its
    // movement.
    if (DeltaPosition.magnitude() <= 0.0f) LookToDirection(point - Position(), 0.0f);
}

void TroopGod::DoDefenceBehaviour(float dt) {
    Troop* weak = weaknessAlly.Get();
    // The strength limit is exclusive: five allies with 1600 send the god to Patrol, with 1601 it
    // can stay. A missing weakest ally does not count against staying.
    if (AllAlliesInSight().size() < DefenseMinAllies || alliesStrength <= DefenseMinStrength ||
        (weak && weak->CurrentBehaviour() != TroopBehaviours::Defense)) {
        SetCurrentBehaviour(TroopBehaviours::Patrol);
        return;
    }
    if (!AlliesAreStronger()) {
        DoAttackNearestEnemy(dt);
        return;
    }
    if (DynamicUnit* enemy = NearestEnemyInSightRange()) {
        MoveWandering(dt, Position(), -1.0f);
        LookTowardWhenStill(enemy->Position());
        return;
    }
    if (IFormationGrid* grid = FormationGrid(); grid && grid->ArrangeForLeader(this)) return;
    MoveWandering(dt, Position(), -1.0f);
}

void TroopGod::DoPatrolBehaviour(float dt) {
    IFormationGrid* grid = FormationGrid();
    if (!grid) return;
    if (teamIndex == IBattleContext::PLAYER_TEAM) DoPatrolPlayerSide(dt, grid);
    else DoPatrolEnemySide(dt, grid);
}

bool TroopGod::StaysInFight(float dt, bool withinReach) {
    const engine::Vector3 held = MoveDestination;
    // A god on the move tries no attack.
    const bool moving = CurrentState == TroopState::Move;
    // MoveDestination is saved above because the attack may overwrite it. Out of reach the attack
    // is still tried, but the result is false, so the caller goes on to regroup.
    const bool attacking = !moving && DoAttackNearestEnemy(dt);
    if ((moving || attacking) && withinReach) return true;
    // Going to regroup: a chase begun this frame would outlast every wandering point.
    if (attacking) MoveDestination = held;
    return false;
}

void TroopGod::DoPatrolPlayerSide(float dt, IFormationGrid* grid) {
    IBattleContext* battle = IBattleContext::Current();
    TeamManager* player = battle ? battle->GetTeamManager(IBattleContext::PLAYER_TEAM) : nullptr;
    if (!player) return;
    const ArmyState state = player->CurrentArmyState;
    // A new army order restarts the wandering timer at a random value, so gods given the same
    // order need not choose new points on the same frame.
    if (state != lastSyncedArmyState) {
        lastSyncedArmyState = state;
        cdMoveWandering = engine::Random::value();
    }
    const engine::Vector3 gridPos = GridPosition(grid);
    switch (state) {
    case ArmyState::Attack:
        if (DoAttackNearestEnemy(dt)) return;
        if (TeamManager* enemySide = battle->GetTeamEnemyManager(teamIndex))
            MoveWandering(dt, enemySide->transform().position(), -1.0f);
        return;
    case ArmyState::Defense:
        if (StaysInFight(dt, engine::Vector3::Distance(Position(), gridPos) <= DefenseRegroupDistance)) return;
        break;
    case ArmyState::Entrench:
        if (StaysInFight(dt, engine::Vector3::Distance(Position(), alliesTroopAvgPos) <= EntrenchRegroupDistance))
            return;
        break;
    default: return;
    }
    if (grid->ArrangeForLeader(this)) return;
    // The centre lies off the grid along world x by the depth of the bounds: a grid at x 10 with a
    // z size of 8 gives x 18.
    const engine::Vector3 centre = gridPos + engine::Vector3(1, 0, 0) * grid->FormationBounds().size.z;
    MoveWandering(dt, centre, -1.0f);
    if (engine::Vector3::Distance(Position(), MoveDestination) <= moveStoppingDist)
        LookToDirection(player->transform().forward(), 0.0f);
}

void TroopGod::DoPatrolEnemySide(float dt, IFormationGrid* grid) {
    const std::size_t allies = AllAlliesInSight().size();
    Troop* weak = weaknessAlly.Get();
    if (DynamicUnit* enemy = NearestEnemyInSightRange()) {
        if (allies >= PatrolMinAllies) {
            // It joins the fight when its side is losing.
            if (!AlliesAreStronger()) {
                DoAttackNearestEnemy(dt);
            } else {
                MoveWandering(dt, alliesTroopAvgPos, -1.0f);
                LookTowardWhenStill(enemy->Position());
            }
            return;
        }
        if (weak && weak->IsAlive()) {
            MoveWandering(dt, alliesTroopAvgPos, -1.0f);
            return;
        }
    } else if (allies >= PatrolMinAllies && weak) {
        // Aims halfway along the ally's path: an ally at x 4 bound for x 10 gives x 7.
        MoveWandering(dt, (weak->Position() + weak->MoveDestination) * 0.5f, -1.0f);
        if (allies < DefenseMinAllies) {
            LookTowardWhenStill(weak->Position());
        } else if (weak->CurrentBehaviour() == TroopBehaviours::Defense && alliesStrength > DefenseMinStrength) {
            SetCurrentBehaviour(TroopBehaviours::Defense);
        } else if (DeltaPosition.magnitude() <= 0.0f) {
            if (engine::Transform* t = grid->InstanceTransform()) LookToDirection(t->forward(), 0.0f);
        }
        return;
    }
    // Taken when no case above applies, for instance with no allies near. Each new point halves
    // the way to the grid: from x 20 to a grid at x 0 it aims at x 10.
    MoveWandering(dt, (Position() + GridPosition(grid)) * 0.5f, -1.0f);
}
