/*
 * Drives sight, turning and movement for units that can change place. DoUpdate turns the unit
 * towards LookDirection and ticks the target scan; DoMovement steps along MoveDirection when that
 * is set, otherwise towards MoveDestination, and leaves its heading in LookDirection for later
 * turns. MoveToPosition and LookToDirection only set those goals. The scans share one buffer, so
 * none may start while another is still reading it. A change of working target has to go through
 * SetOnWorkingTarget, which keeps the follower counts on the targets balanced.
 */
#include "game/units/DynamicUnit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/data/ConvertData.h"
#include "game/units/Troop.h"

HELLAS_REGISTER_COMPONENT(DynamicUnit, Unit)

void DynamicUnit::Reflect(engine::TypeBuilder<DynamicUnit>& t) {
    t.Field("animationSet", &DynamicUnit::animationSet)
        .Field("movementSpeed", &DynamicUnit::movementSpeed)
        .Field("angularSpeed", &DynamicUnit::angularSpeed)
        .Field("acceleration", &DynamicUnit::acceleration)
        .Field("material", &DynamicUnit::material)
        .Field("unitType", &DynamicUnit::unitType)
        .Field("priorityUnit", &DynamicUnit::priorityUnit)
        .Field("nMeshAgent", &DynamicUnit::nMeshAgent)
        .Field("moveStoppingDist", &DynamicUnit::moveStoppingDist)
        .Field("lookStoppingAngle", &DynamicUnit::lookStoppingAngle);
}

namespace {
// One scan at a time on the main thread: a shared buffer keeps the scans allocation-free.
std::array<engine::Physics::Hit, DynamicUnit::kScanCapacity> gScan;

// A unit's controller carries the unit itself and its side's tag, so that the sight scans read
// the unit straight from the hit and leave the scanner's own side out of the query. 0 stays
// free for colliders nobody tagged.
std::uint32_t SideTag(std::uint8_t team) { return 1u + team; }

// The cast is valid only because ScanningFrequency stores a DynamicUnit pointer in the tag;
// storing another base or derived pointer there could give a wrong address here. An untagged hit
// falls back to a component lookup, which may find no unit.
DynamicUnit* UnitOf(const engine::Physics::Hit& hit) {
    if (hit.userValue) return static_cast<DynamicUnit*>(hit.userValue);
    engine::GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
    return go ? go->GetComponent<DynamicUnit>() : nullptr;
}

engine::Vector3 Flat(const engine::Vector3& v) { return {v.x, 0.0f, v.z}; }
}  // namespace

void DynamicUnit::Awake() {
    Unit::Awake();
    allAlliesInSight.clear();
    allEnemiesInSight.clear();
    allAlliesInSight.reserve(kMaxNeighbours);
    allEnemiesInSight.reserve(kMaxNeighbours);
    // An agent already assigned or present on the object wins; one is added only for a unit
    // standing below height 1, which is also set down on height 0.
    if (!nMeshAgent.Get()) nMeshAgent.Reset(GetComponent<engine::NavMeshAgent>());
    engine::Vector3 p = transform().position();
    if (!nMeshAgent.Get() && p.y < 1.0f) {
        auto* agent = gameObject()->AddComponent<engine::NavMeshAgent>();
        if (auto* c = controller.Get()) {
            agent->height = c->height;
            agent->radius = c->radius;
        }
        agent->obstacleAvoidanceType = engine::ObstacleAvoidanceType::MedQualityObstacleAvoidance;
        // The agent plans; DoMovement moves.
        agent->updatePosition = false;
        agent->updateRotation = false;
        nMeshAgent.Reset(agent);
        p.y = 0.0f;
        transform().SetPosition(p);
    }
}

void DynamicUnit::OnEnable() {
    Unit::OnEnable();
    engine::Vector3 p = transform().position();
    if (p.y < 1.0f) {
        p.y = 0.0f;
        transform().SetPosition(p);
    }
    // Both ends of the leg start at the current place, so a reused unit does not set off towards
    // the destination of its previous life.
    MoveDestination = p;
    LastDestinationReached = p;
    LivingTimeElapsed = 0.0f;
}

void DynamicUnit::OnDisable() {
    Unit::OnDisable();
    // A pooled unit may come back on another side: its controller is tagged again at its first step.
    if (engine::CharacterController* c = controller.Get()) c->SetUser(nullptr, 0);
    IsSelectedByController = false;
    nearestEnemyInSightRange.Reset();
    MoveDirection = engine::Vector3::zero;
    // Gives back the follower slot held on the target, which would otherwise stay counted after
    // this unit has left.
    SetOnWorkingTarget(nullptr);
}

// DoMovement steers by the agent and sends it destinations only when all of these hold; otherwise
// it heads straight for the goal.
bool DynamicUnit::AgentReady() const {
    engine::NavMeshAgent* a = nMeshAgent.Get();
    return a && a->enabled() && a->gameObject()->activeInHierarchy() && a->isOnNavMesh();
}

bool DynamicUnit::ColliderEnabled() const {
    engine::CharacterController* c = controller.Get();
    return c && c->enabled();
}

void DynamicUnit::DoUpdate(float dt) {
    Unit::DoUpdate(dt);
    const engine::Vector3 look = Flat(LookDirection);
    if (look.sqrMagnitude() > 0.0f && engine::Vector3::Angle(transform().forward(), look) > lookStoppingAngle) {
        // The factor is the share of the remaining turn made this frame, so the turn eases out,
        // and faster units turn faster. With angularSpeed 5, movement speed 3 and dt 0.02 it is
        // 0.16; the cap at 1 stops a long frame from overshooting.
        const float factor = std::min(1.0f, (angularSpeed + runtimeBattleStats.movementSpeed) * dt);
        transform().SetRotation(
            engine::Quaternion::Slerp(transform().rotation(), engine::Quaternion::LookRotation(look), factor));
    }
    ScanningFrequency(dt);
    LivingTimeElapsed += dt;
}

// Takes one step of t seconds and tells whether the unit has a velocity. Direct steering beats a
// set destination, and with neither the unit settles where it stands. Units above height 1 are
// left alone.
bool DynamicUnit::DoMovement(float t) {
    engine::Vector3 pos = transform().position();
    if (pos.y > 1.0f) return false;
    DeltaPosition = engine::Vector3::zero;
    const float S = CalculateCurrentMoveSpeed();

    if (MoveDirection.sqrMagnitude() > 0.0f) {
        // The length of MoveDirection is itself the speed, capped at S: with S 4, a length of 10
        // gives 4 and a length of 2 stays 2.
        const engine::Vector3 v = engine::Vector3::ClampMagnitude(MoveDirection, S);
        float vy = 0.0f;
        if (engine::CharacterController* c = controller.Get()) {
            const float cur = c->velocity().y;
            // On the ground an upward speed is dropped; in the air gravity builds up to a fall of
            // 20 at most. At -19.5 with gravity -10 and t 0.1 the sum is -20.5, held at -20.
            vy = c->isGrounded() ? std::min(0.0f, cur) : std::max(-20.0f, cur + engine::Physics::gravity().y * t);
            const engine::Vector3 step{v.x, vy, v.z};
            c->Move(step * t);
        } else {
            transform().SetPosition(pos + engine::Vector3(v.x, 0.0f, v.z) * t);
        }
        LookDirection = MoveDirection;
        const engine::Vector3 velocity{v.x, vy, v.z};
        // The destination is kept one step ahead, replacing any older goal, so the unit does not
        // turn back to that goal once steering stops.
        const engine::Vector3 ahead = transform().position() + velocity * t;
        MoveDestination = ahead;
        LastDestinationReached = ahead;
        DeltaPosition = velocity;
    } else if (engine::Vector3::Distance(pos, MoveDestination) > moveStoppingDist) {
        // Only the direction comes from the agent; the speed is S, scaled by the ramp below.
        engine::Vector3 d = AgentReady() ? nMeshAgent.Get()->desiredVelocity().normalized()
                                         : (MoveDestination - pos).normalized();
        DeltaPosition = d * S;
        const float leg = engine::Vector3::Distance(LastDestinationReached, MoveDestination);
        const float rest = engine::Vector3::Distance(pos, MoveDestination);
        // A zero leg (a destination set where the leg started) means full speed, not 0/0.
        const float target = leg > 0.0f && rest / leg < 0.5f && rest < movementSpeed / 5.0f ? 0.5f : 1.0f;
        // currentAcceleration is a speed multiplier that moves by acceleration * t per step: at 2
        // and 0.1 it goes from 0 to 1 in five steps. The target halves only in the second half of
        // a leg and within a fifth of a second of the goal: for a leg of 10 at speed 5, 4 left
        // still means full speed, 0.9 left means half.
        currentAcceleration = engine::Mathf::MoveTowards(currentAcceleration, target, acceleration * t);
        DeltaPosition = DeltaPosition * currentAcceleration;
        engine::Vector3 next = pos + DeltaPosition * t;
        next.y = 0.0f;
        transform().SetPosition(next);
        LookDirection = DeltaPosition;
    } else {
        // Arrived or idle: the ramp runs down, and the small distance left is written off so that
        // the next leg is measured from here.
        currentAcceleration = engine::Mathf::MoveTowards(currentAcceleration, 0.0f, acceleration * t);
        LastDestinationReached = pos;
        MoveDestination = pos;
    }

    if (AgentReady()) {
        engine::NavMeshAgent* a = nMeshAgent.Get();
        a->speed = S;
        a->angularSpeed = 10.0f;
        a->acceleration = currentAcceleration;
        const engine::Vector3 here = transform().position();
        // The agent does not move the transform, so its own simulated position would drift from
        // the unit's unless it is put back.
        if (engine::Vector3::Distance(a->nextPosition(), here) > engine::Mathf::Epsilon) a->SetNextPosition(here);
        const engine::Vector3 ad = a->destination();
        // Height is left out of the comparison because the agent's destination may sit at the
        // mesh's height. A new destination is sent only when it differs, which avoids asking for a
        // fresh path on each step.
        if (engine::Vector3::Distance({ad.x, MoveDestination.y, ad.z}, MoveDestination) > engine::Mathf::Epsilon) {
            a->stoppingDistance = moveStoppingDist;
            a->SetDestination(MoveDestination);
        }
    }
    return DeltaPosition.magnitude() > 0.0f;
}

// Sets the goal for DoMovement and tells whether the unit is already there. The goal takes the
// unit's own height, so distances are level ones, and a stopping distance of 0 becomes 0.1.
bool DynamicUnit::MoveToPosition(const engine::Vector3& destination, float stoppingDistance) {
    const engine::Vector3 pos = transform().position();
    MoveDestination = {destination.x, pos.y, destination.z};
    moveStoppingDist = std::max(stoppingDistance, 0.1f);
    return engine::Vector3::Distance(pos, MoveDestination) <= moveStoppingDist;
}

// Sets the heading that DoUpdate turns to and tells whether the unit already faces it within the
// angle, which is at least 1 degree. A direction with no level part gives false and leaves nothing
// to turn to.
bool DynamicUnit::LookToDirection(const engine::Vector3& direction, float stoppingAngle) {
    LookDirection = Flat(direction);
    lookStoppingAngle = std::max(stoppingAngle, 1.0f);
    if (LookDirection.sqrMagnitude() <= 0.0f) return false;
    return engine::Vector3::Angle(transform().forward(), LookDirection) <= lookStoppingAngle;
}

void DynamicUnit::ScanningFrequency(float dt) {
    if (Unit* w = onWorkingTarget.Get(); w && !w->IsThisValidForAttack()) SetOnWorkingTarget(nullptr);
    if (cdScanNearestTarget > 0.0f) {
        cdScanNearestTarget -= dt;
    } else if (ColliderEnabled()) {
        // Tagged when it first scans, within a second of joining: untagged, others still see it
        // through the slower path.
        controller.Get()->SetUser(static_cast<DynamicUnit*>(this), SideTag(teamIndex));
        // The next scan comes 0.2 to 1 second later; the random part keeps units that joined
        // together from scanning in the same frame.
        cdScanNearestTarget = engine::Random::value() * 0.8f + 0.2f;
        ScanNearestEnemyInSight();
    }
}

void DynamicUnit::ScanNearestEnemyInSight() {
    float R = runtimeBattleStats.sightRange;
    const engine::Vector3 pos = transform().position();
    DynamicUnit* current = nearestEnemyInSightRange.Get();
    if (current) {
        const float d = engine::Vector3::Distance(pos, current->Position()) - current->ColliderRadius();
        if (d > R || !current->IsThisValidForAttack()) {
            nearestEnemyInSightRange.Reset();
            current = nullptr;
        } else if (!IsLeader) {
            // An ordinary unit looks only as far as its current target's edge, so only something
            // nearer can replace it: a centre 6 away with radius 1 cuts the search to 5. A leader
            // goes on searching its full sight range.
            R = d;
        }
    }
    // A negative radius here means the unit stands inside its target's collider radius, and that
    // target is kept.
    if (R < 0.0f) return;
    // Allies are left out of the query itself: in a packed army they are most of the sphere.
    // The nearest few decide almost every scan, and a query for a few costs the same in any
    // crowd.
    DynamicUnit* result = current;
    // Looks at up to room hits and returns true once the choice is settled. With a Default
    // priority the first valid enemy wins; otherwise the first of the preferred type does, and the
    // first valid enemy of another type is used only when the search is exhausted.
    auto pick = [&](std::size_t room) {
        const int n = engine::Physics::OverlapSphereNonAlloc(pos, R, std::span(gScan.data(), room),
                                                             engine::Physics::DefaultRaycastLayers, SideTag(teamIndex));
        DynamicUnit* fallback = nullptr;
        for (int i = 0; i < n; ++i) {
            DynamicUnit* u = UnitOf(gScan[static_cast<std::size_t>(i)]);
            if (!u || u == this || u->teamIndex == teamIndex || u == current || !u->IsThisValidForAttack()) continue;
            if (priorityUnit == PriorityUnitType::Default) {
                result = u;
                return true;
            }
            if (!fallback) fallback = u;
            if (u->GetPriorityType() == priorityUnit) {
                result = u;
                return true;
            }
        }
        if (static_cast<std::size_t>(n) == room && room < gScan.size()) return false;  // more may lie beyond
        if (fallback) result = fallback;
        return true;
    };
    // Each look is the head of the next, so the answer is the whole sphere's; growing by steps,
    // the search stops near the nearest that will do instead of reading every enemy in sight.
    for (std::size_t room = kFirstLook; !pick(room); room = std::min(room * 4, gScan.size())) {
    }
    nearestEnemyInSightRange.Reset(result);
}

DynamicUnit* DynamicUnit::NearestEnemyInAtkRange() {
    // Scans afresh unless the periodic scan is due within the longest allowed frame. The cooldown
    // itself is left running.
    if (cdScanNearestTarget > engine::Time::maximumDeltaTime()) ScanNearestEnemyInSight();
    DynamicUnit* e = nearestEnemyInSightRange.Get();
    if (!e) return nullptr;
    const engine::Vector3 to = e->Position() - transform().position();
    // Reach is measured to the target's edge: with range 2 and radius 0.5, a centre 2.4 away is in
    // reach and 2.6 is not. Enemies behind the unit are refused too, yet stay its nearest enemy.
    if (to.magnitude() > runtimeBattleStats.attackRange + e->ColliderRadius()) return nullptr;
    if (to.sqrMagnitude() > 0.0f && engine::Vector3::Angle(transform().forward(), to) > 90.0f) return nullptr;
    return e;
}

// Returns true only on the call that refilled the neighbour lists, every 0.5 to 1.5 seconds. A
// disabled controller delays the scan without restarting the wait.
bool DynamicUnit::ScanNeighborsInSightFrequency(float dt) {
    if (cdScanInSightNeighbors > 0.0f) {
        cdScanInSightNeighbors -= dt;
        return false;
    }
    if (!ColliderEnabled()) return false;
    cdScanInSightNeighbors = engine::Random::value() + 0.5f;
    ScanAllNeighborsInSight();
    return true;
}

void DynamicUnit::ScanAllNeighborsInSight() {
    // No side is left out of this query, since allies are wanted as well. Both lists together hold
    // at most kMaxNeighbours, the room Awake reserved for each.
    const int n = engine::Physics::OverlapSphereNonAlloc(transform().position(), runtimeBattleStats.sightRange,
                                                         std::span(gScan.data(), kMaxNeighbours));
    // Refilled in place: the lists keep their room, so the scan allocates nothing once warm.
    allAlliesInSight.clear();
    allEnemiesInSight.clear();
    for (int i = 0; i < n; ++i) {
        DynamicUnit* u = UnitOf(gScan[static_cast<std::size_t>(i)]);
        if (!u || !u->IsThisValidForAttack()) continue;
        (u->teamIndex == teamIndex ? allAlliesInSight : allEnemiesInSight).emplace_back(u);
    }
}

PriorityUnitType DynamicUnit::GetPriorityType() {
    // Default doubles as "not looked up yet". Once another value is cached, a later change of
    // unitType no longer shows here.
    if (convertFromUnitTypeCache == PriorityUnitType::Default)
        convertFromUnitTypeCache = ConvertData::GetPriorityType(unitType);
    return convertFromUnitTypeCache;
}

void DynamicUnit::RemoveTarget() {
    nearestEnemyInSightRange.Reset();
    SetOnWorkingTarget(nullptr);
}

void DynamicUnit::SetOnWorkingTarget(Unit* u) {
    Unit* old = onWorkingTarget.Get();
    // The second test matters when the old target is gone and its handle reads as none: setting
    // none again must still clear the count kept here.
    if (old == u && (countedAsFollower != 0) == (u != nullptr && IsCountedFollower())) return;
    // A target recycled since it was counted starts its new life at 0 on its own.
    if (old && countedAsFollower != 0) old->AddFollower(countedAsFollower == 2, -1);
    countedAsFollower = 0;
    onWorkingTarget.Reset(u);
    if (u && IsCountedFollower()) {
        const bool ranged = static_cast<const Troop*>(this)->IsRanged();
        // 0 is not counted, 1 is a melee follower and 2 a ranged one. Remembering the kind lets
        // the release take back the same counter it raised, even if IsRanged has changed since.
        countedAsFollower = ranged ? 2 : 1;
        u->AddFollower(ranged, 1);
    }
}

bool DynamicUnit::IsCountedFollower() const {
    // The searches count troops only: a castle's aim takes no follower slot.
    return dynamic_cast<const Troop*>(this) != nullptr;
}

void DynamicUnit::MoveWandering(float dt, const engine::Vector3& centre, float range) {
    if (cdMoveWandering > 0.0f) {
        cdMoveWandering -= dt;
        return;
    }
    // A new stroll starts every 1 to 10 seconds. When no point is found the wait is spent all the
    // same and the unit keeps its present goal.
    cdMoveWandering = engine::Random::value() * 9.0f + 1.0f;
    if (range <= 0.0f) range = engine::Random::value() * runtimeBattleStats.sightRange;
    engine::Vector3 point;
    if (RandomPoint(centre, 0.0f, range, point)) MoveToPosition(point, 0.0f);
}

// Tries up to 30 random points, each accepted if the navmesh lies within 1 of it. The points fill
// a sphere, so some fall too far above or below the mesh and are drawn again. On failure result is
// zero, so callers must check the return value.
bool DynamicUnit::RandomPoint(const engine::Vector3& centre, float min, float max, engine::Vector3& result) {
    for (int i = 0; i < 30; ++i) {
        const engine::Vector3 p = centre + engine::Random::insideUnitSphere() * max;
        engine::NavMeshHit hit;
        if (engine::NavMesh::SamplePosition(p, hit, 1.0f, engine::NavMesh::AllAreas)) {
            engine::Vector3 q = hit.position;
            const engine::Vector3 off = q - centre;
            // A point too close is pushed straight out to min: with min 3, one found 1 away ends
            // up 3 away. A point exactly on the centre has no direction to push and stays.
            if (off.magnitude() < min) q = off.sqrMagnitude() > 0.0f ? centre + off.normalized() * min : q;
            result = q;
            return true;
        }
    }
    result = engine::Vector3::zero;
    return false;
}

engine::Vector3 DynamicUnit::RandomPosAroundMe(float minRadius, float maxRadius, const engine::Vector3& offset) {
    const engine::Vector3 centre = transform().position() + offset;
    engine::Vector3 p;
    if (RandomPoint(centre, minRadius, maxRadius, p)) return {p.x, transform().position().y, p.z};
    // With no mesh point found, a random angle and radius are used without asking the navmesh:
    // radii 2 and 6 with a draw of 0.5 give 4.
    const float a = engine::Random::value() * 360.0f * engine::Mathf::Deg2Rad;
    const float r = minRadius + (maxRadius - minRadius) * engine::Random::value();
    return centre + engine::Vector3(r * std::cos(a), 0.0f, r * std::sin(a));
}

engine::Vector3 DynamicUnit::RandomPosAroundMe(float radius, const engine::Vector3& offset) {
    engine::Vector3 p = RandomPosAroundMe(0.0f, radius, offset);
    // The fallback above carries the offset's height, so the unit's own height is put back.
    p.y = transform().position().y;
    return p;
}

bool DynamicUnit::CheckIsInjured() {
    // Injured means under 30% of base hit points: of 100, 29 is injured and 30 is not. The first
    // test avoids dividing by a base of 0.
    return baseBattleStats.hitPoint > 0.0f && runtimeBattleStats.hitPoint / baseBattleStats.hitPoint < 0.3f;
}

float DynamicUnit::CalculateCurrentMoveSpeed() {
    // Overwrites movementSpeed on each call, so a value set there from outside does not last;
    // change the battle stats or speedMultiplier instead. A speed of 5 with multiplier 1 drops to
    // 1.5 when injured. DoMovement calls this before its braking test reads the field.
    movementSpeed = runtimeBattleStats.movementSpeed * speedMultiplier * (CheckIsInjured() ? 0.3f : 1.0f);
    return movementSpeed;
}

// Sorts units[lo..hi], both ends included, nearest to this unit first. Entries must not be null,
// and an empty range such as 0 to -1 does nothing.
void DynamicUnit::QuickSort(std::vector<DynamicUnit*>& units, int lo, int hi) {
    const engine::Vector3 me = transform().position();
    auto dist = [&](DynamicUnit* u) { return engine::Vector3::Distance(me, u->Position()); };
    while (lo < hi) {
        const float pivot = dist(units[static_cast<std::size_t>(hi)]);
        int i = lo;
        for (int j = lo; j < hi; ++j)
            if (dist(units[static_cast<std::size_t>(j)]) <= pivot) std::swap(units[static_cast<std::size_t>(i++)], units[static_cast<std::size_t>(j)]);
        // Puts the pivot between the nearer and farther parts: distances 5, 2, 4 have pivot 4 and
        // become 2, 4, 5. The left part is then sorted by recursion and the right one by the loop.
        std::swap(units[static_cast<std::size_t>(i)], units[static_cast<std::size_t>(hi)]);
        QuickSort(units, lo, i - 1);
        lo = i + 1;
    }
}
