/*
 * Connects a component to its agent in the Detour crowd owned by NavMeshWorld. Enabling registers
 * it, and the methods that touch the crowd need both world_ and a non-negative index_.
 * SetDestination snaps the goal onto the mesh, stores it as the plan and asks the world for a
 * path; while planPending_ is set, the path queries report waiting. Position flows both ways:
 * nextPosition and the velocities read the simulation, while SetNextPosition and Warp write to it.
 */
#include "engine/nav/NavMeshAgent.h"

#include <cmath>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/CharacterController.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(NavMeshAgent, engine::Component)

namespace {
// How far from its simulated position an agent may be put before it counts as a teleport.
constexpr float kSlideReach = 1.0f;
// Smallest horizontal half-width of the box searched for ground near a goal.
constexpr float kGoalReach = 10.0f;

// The target states in which a route has been asked for but is not ready to follow.
bool Pending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Ignores y, so slopes and steps do not add to the distance.
float FlatDistance(const float* a, const float* b) {
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

void NavMeshAgent::OnEnable() { World::Current().Module<NavMeshWorld>().Register(this); }

void NavMeshAgent::OnDisable() {
    if (world_) world_->Unregister(this);
}

const dtCrowdAgent* NavMeshAgent::Agent() const {
    // The one gate for the read-only queries: null means the agent is not in a crowd, and each
    // caller then returns its own neutral value.
    if (!world_ || index_ < 0 || !world_->crowd()) return nullptr;
    return world_->crowd()->getAgent(index_);
}

float NavMeshAgent::effectiveRadius() const {
    // Zero or less means unset: the size then comes from the CharacterController, next the
    // capsule, and last a fixed default.
    if (radius > 0.0f) return radius;
    if (auto* cc = GetComponent<CharacterController>()) return std::fabs(cc->radius);
    if (auto* cap = GetComponent<CapsuleCollider>()) return std::fabs(cap->radius);
    return 0.5f;
}

float NavMeshAgent::effectiveHeight() const {
    if (height > 0.0f) return height;
    if (auto* cc = GetComponent<CharacterController>()) return std::fabs(cc->height);
    if (auto* cap = GetComponent<CapsuleCollider>()) return std::fabs(cap->height);
    return 2.0f;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    // Recorded before the registration check, so the wish is kept even when false is returned
    // because there is no crowd slot yet.
    destination_ = target;
    hasDestination_ = true;
    if (!world_ || index_ < 0) return false;
    dtCrowd* crowd = world_->crowd();
    // Far enough around the target to find the walkable ground next to a goal that lies off it,
    // such as the middle of a castle standing on the field.
    const float reach = std::max(kGoalReach, effectiveRadius() * 4.0f);
    // Half extents, so the search covers 4 units above and below. An agent of radius 3 searches 12
    // units sideways, a small one 10.
    const float ext[3] = {reach, 4.0f, reach};
    const float pos[3] = {target.x, target.y, target.z};
    dtPolyRef ref = 0;
    float nearest[3];
    const dtQueryFilter* filter = crowd->getFilter(crowd->getAgent(index_)->params.queryFilterType);
    // Detour can report success yet find no polygon, leaving ref at 0, so both are checked. The
    // old route is dropped too, or the agent would keep walking to its previous goal.
    if (dtStatusFailed(world_->query()->findNearestPoly(pos, ext, filter, &ref, nearest)) || !ref) {
        world_->CancelPath(this);
        crowd->resetMoveTarget(index_);
        return false;
    }
    planRef_ = ref;
    planTarget_ = Vector3(nearest[0], nearest[1], nearest[2]);
    world_->RequestPath(this);
    // True means the goal was found on the mesh and a path requested, not that a path exists.
    return true;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    if (!world_) return;
    world_->CancelPath(this);
    if (index_ >= 0) world_->crowd()->resetMoveTarget(index_);
}

bool NavMeshAgent::hasPath() const {
    const dtCrowdAgent* ag = Agent();
    // The crowd may still hold a valid target from before, so a pending plan has to rule it out.
    return ag && !planPending_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::pathPending() const {
    const dtCrowdAgent* ag = Agent();
    return ag && (planPending_ || Pending(ag->targetState));
}

float NavMeshAgent::remainingDistance() const {
    const dtCrowdAgent* ag = Agent();
    // Infinity rather than 0, so that an arrival test cannot succeed while the route is still
    // being worked out.
    if (ag && planPending_) return Mathf::Infinity;
    if (!ag || ag->targetState == DT_CROWDAGENT_TARGET_NONE) return 0.0f;
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return Mathf::Infinity;
    float left = 0.0f;
    const float* from = ag->npos;
    for (int i = 0; i < ag->ncorners; ++i) {
        // Adds up the legs from corner to corner: 3 to the first and 4 on to the second make 7.
        left += dtVdist(from, &ag->cornerVerts[i * 3]);
        from = &ag->cornerVerts[i * 3];
    }
    // Past the corners known so far the rest is at least the straight line to the end.
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        left += dtVdist(from, ag->targetPos);
    return left;
}

Vector3 NavMeshAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = Agent();
    if (!ag || ag->state != DT_CROWDAGENT_STATE_WALKING || ag->targetState != DT_CROWDAGENT_TARGET_VALID)
        return Vector3::zero;
    // Within stopping distance the agent wants no movement, although the crowd may still be
    // steering it.
    if (FlatDistance(ag->npos, ag->targetPos) <= stoppingDistance) return Vector3::zero;
    // nvel is the wanted velocity after obstacle avoidance; velocity() reports the actual one.
    return {ag->nvel[0], ag->nvel[1], ag->nvel[2]};
}

Vector3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = Agent();
    return ag ? Vector3(ag->vel[0], ag->vel[1], ag->vel[2]) : Vector3::zero;
}

Vector3 NavMeshAgent::nextPosition() const {
    const dtCrowdAgent* ag = Agent();
    return ag ? Vector3(ag->npos[0], ag->npos[1], ag->npos[2]) : transform().position();
}

void NavMeshAgent::SetNextPosition(const Vector3& position) {
    if (!world_ || index_ < 0) return;
    dtCrowd* crowd = world_->crowd();
    dtCrowdAgent* ag = crowd->getEditableAgent(index_);
    const float p[3] = {position.x, position.y, position.z};
    const dtQueryFilter* filter = crowd->getFilter(ag->params.queryFilterType);
    // Set before either route below, so a slide and a teleport both count as moved.
    moved_ = true;
    // A short move slides the corridor along the mesh and keeps the path; a long one is a
    // teleport that starts the corridor afresh.
    if (ag->state == DT_CROWDAGENT_STATE_WALKING && ag->corridor.getPathCount() > 0 &&
        FlatDistance(ag->npos, p) <= kSlideReach + ag->params.radius) {
        if (ag->corridor.movePosition(p, world_->query(), filter)) {
            // The corridor may stop short of p at a mesh edge, so the agent takes the point
            // actually reached. If the move fails, Place handles it below.
            dtVcopy(ag->npos, ag->corridor.getPos());
            return;
        }
    }
    world_->Place(this, position);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!world_ || index_ < 0) return false;
    const bool placed = world_->Place(this, position);
    // Read after placing, so it holds where the agent really is, not the requested point.
    previousSet_ = nextPosition();
    moved_ = false;
    if (placed && updatePosition) transform().SetPosition(nextPosition());
    return placed;
}

bool NavMeshAgent::isOnNavMesh() const {
    const dtCrowdAgent* ag = Agent();
    // Also false while the agent crosses an off-mesh connection, which is a separate crowd state.
    return ag && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

}  // namespace engine
