/*
 * Keeps one navigation mesh, its path queries and a Detour crowd in step with the surfaces, static
 * colliders and agents of the world. Rebuild replaces the mesh and then the crowd, which the
 * registered agents join again. Each frame PreUpdate rebuilds a stale mesh, and PostUpdate hands
 * agent settings and measured speeds to the crowd, plans queued paths within a budget, steps the
 * crowd and moves the objects. An agent's index_ is its slot in the current crowd, so it has to be
 * renewed whenever the crowd is replaced.
 */
#include "engine/nav/NavMeshWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerMask.h"

namespace engine {
namespace {
// Crowd size when no surface asks for a positive number of agents.
constexpr int kMinCrowd = 256;
// The crowd sizes its neighbour grid and the box in which it looks for ground under an agent from
// this radius.
constexpr float kMaxAgentRadius = 2.0f;
// Node pool of each query; a search that uses it up ends with a partial path.
constexpr int kQueryNodes = 4096;
// A corridor holds fewer polygons than the crowd's path buffer of 256.
constexpr int kMaxPath = 255;
// What starting a search and handing its path over costs, in node expansions.
constexpr int kPlanStartCost = 12;

// Adds a collider as a blocking solid: spheres and upright capsules as octagonal prisms, boxes
// with their rotation kept, and the rest as their axis-aligned bounds.
void AddObstacle(NavMeshInput& in, const WorldShape& s) {
    const Bounds& b = s.bounds;
    auto octagon = [&](float cx, float cz, float r, float bottom, float top) {
        // Widens the corner radius so that the flat sides touch the circle instead of cutting into
        // it: a radius of 1 puts the corners at about 1.082.
        const float R = r / std::cos(Mathf::PI / 8.0f);
        std::vector<Vector3> base;
        for (int i = 0; i < 8; ++i) {
            const float a = Mathf::PI / 4.0f * static_cast<float>(i);
            base.emplace_back(cx + R * std::cos(a), 0.0f, cz + R * std::sin(a));
        }
        in.AddPrism(base, bottom, top);
    };
    switch (s.kind) {
        case WorldShape::Kind::Sphere: octagon(s.a.x, s.a.z, s.radius, b.min.y, b.max.y); return;
        case WorldShape::Kind::Capsule:
            // Upright means that both ends of the axis share x and z to within 0.001. A tilted
            // capsule leaves the switch and becomes its bounding box.
            if (std::fabs(s.a.x - s.b.x) < 1e-3f && std::fabs(s.a.z - s.b.z) < 1e-3f) {
                octagon(s.a.x, s.a.z, s.radius, b.min.y, b.max.y);
                return;
            }
            break;
        case WorldShape::Kind::Box: {
            Vector3 c[8];
            const Vector3 ax = s.axis[0] * s.half.x, ay = s.axis[1] * s.half.y, az = s.axis[2] * s.half.z;
            // Goes once around the box, so that c[i] and c[i + 4] differ only along the box's own
            // y axis, as AddBox expects.
            const Vector3 corners[4] = {-ax - az, ax - az, ax + az, -ax + az};
            for (int i = 0; i < 4; ++i) {
                c[i] = s.a + corners[i] - ay;
                c[i + 4] = s.a + corners[i] + ay;
            }
            in.AddBox(c);
            return;
        }
    }
    const Vector3 c[8] = {{b.min.x, b.min.y, b.min.z}, {b.max.x, b.min.y, b.min.z}, {b.max.x, b.min.y, b.max.z},
                          {b.min.x, b.min.y, b.max.z}, {b.min.x, b.max.y, b.min.z}, {b.max.x, b.max.y, b.min.z},
                          {b.max.x, b.max.y, b.max.z}, {b.min.x, b.max.y, b.max.z}};
    in.AddBox(c);
}

// Fills the four avoidance slots that FillParams picks from. Settings belong to a crowd, so each
// new crowd needs this call before agents join it.
void SetAvoidanceLevels(dtCrowd& crowd) {
    struct Level {
        unsigned char divs, rings, depth;
    };
    constexpr Level kLevels[4] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams p;
        // Starts from the slot's existing values so that the fields not set below keep them. Slot
        // 0 is changed in the first round, but everything changed there is overwritten for the
        // later slots.
        std::memcpy(&p, crowd.getObstacleAvoidanceParams(0), sizeof(p));
        p.velBias = 0.5f;
        p.adaptiveDivs = kLevels[i].divs;
        p.adaptiveRings = kLevels[i].rings;
        p.adaptiveDepth = kLevels[i].depth;
        crowd.setObstacleAvoidanceParams(i, &p);
    }
}
}  // namespace

// Path searches for new destinations, first come first served, on a query of their own so that
// a search can run across frames untouched by the other queries.
struct NavMeshWorld::Planner {
    dtNavMeshQuery* query = nullptr;
    std::vector<NavMeshAgent*> queue;  // null where an agent left before its turn
    // The next entry to serve. Served entries stay in front of it until the whole queue is done.
    std::size_t head = 0;
    NavMeshAgent* searching = nullptr;  // whose search the query holds
    std::vector<dtPolyRef> path = std::vector<dtPolyRef>(kMaxPath);
    // The last searches' paths by the polygons they join: units of one file, sent to one
    // place, mostly stand on the same polygons and go to the same ones, and take the same
    // path through the mesh. Valid until the mesh is rebuilt.
    struct Known {
        // A count of 0 marks an unused entry.
        dtPolyRef start = 0, end = 0;
        dtStatus status = 0;
        int count = 0;
    };
    static constexpr int kKnown = 64;
    std::vector<Known> known = std::vector<Known>(kKnown);
    // One flat array with kMaxPath places per entry: the path of entry 2 starts at 510.
    std::vector<dtPolyRef> knownPaths = std::vector<dtPolyRef>(static_cast<std::size_t>(kKnown) * kMaxPath);
    int nextKnown = 0;

    ~Planner() { dtFreeNavMeshQuery(query); }
    // Resetting planPending_ matters because RequestPath queues only agents without it; one left
    // set would never be planned again. The remembered paths go too, since their polygon
    // references belong to the old mesh.
    void Clear() {
        for (std::size_t i = head; i < queue.size(); ++i)
            if (queue[i]) queue[i]->planPending_ = false;
        queue.clear();
        head = 0;
        searching = nullptr;
        std::fill(known.begin(), known.end(), Known{});
    }
    // The count test keeps unused entries, whose references are all 0, from matching. `slot` is
    // written only on a match and locates the path in knownPaths.
    const Known* Find(dtPolyRef start, dtPolyRef end, int& slot) const {
        for (int i = 0; i < kKnown; ++i)
            if (known[i].start == start && known[i].end == end && known[i].count > 0) {
                slot = i;
                return &known[i];
            }
        return nullptr;
    }
    // Overwrites the entries in turn, so the oldest goes first; n must not exceed kMaxPath.
    void Remember(dtPolyRef start, dtPolyRef end, dtStatus status, const dtPolyRef* polys, int n) {
        known[nextKnown] = {start, end, status, n};
        std::copy_n(polys, n, knownPaths.begin() + static_cast<std::ptrdiff_t>(nextKnown) * kMaxPath);
        nextKnown = (nextKnown + 1) % kKnown;
    }
};

NavMeshWorld::NavMeshWorld() : filter_(std::make_unique<dtQueryFilter>()), planner_(std::make_unique<Planner>()) {}

// Agents can outlive the module, so their pointers back to it are cut first.
NavMeshWorld::~NavMeshWorld() {
    for (NavMeshAgent* a : agents_) {
        a->index_ = -1;
        a->world_ = nullptr;
    }
    FreeAll();
}

// Returns to the state without a mesh. The queries and the crowd refer to the mesh, so it goes
// last. Agents stay registered with index -1, which lets a later ResetCrowd take them in again.
void NavMeshWorld::FreeAll() {
    planner_->Clear();
    dtFreeNavMeshQuery(planner_->query);
    planner_->query = nullptr;
    for (NavMeshAgent* a : agents_) a->index_ = -1;
    inCrowd_ = 0;
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    capacity_ = 0;
    dtFreeNavMeshQuery(query_);
    query_ = nullptr;
    dtFreeNavMesh(mesh_);
    mesh_ = nullptr;
}

namespace {
// Whether the scene holds anything the mesh is made of.
bool ShapesTheMesh(const Scene& scene) {
    // Walks the active objects until it meets a surface or a static object with a solid collider.
    // Below an inactive object everything is inactive, so its children are skipped.
    bool found = false;
    std::vector<const GameObject*> stack;
    for (const auto& r : scene.roots()) stack.push_back(r.get());
    while (!stack.empty() && !found) {
        const GameObject* g = stack.back();
        stack.pop_back();
        if (!g->activeInHierarchy()) continue;
        if (g->GetComponent<NavMeshSurface>()) found = true;
        else if (g->isStatic)
            for (Collider* c : g->GetComponents<Collider>())
                if (!c->isTrigger) found = true;
        for (const auto& ch : g->children()) stack.push_back(ch.get());
    }
    return found;
}
}  // namespace

// A scene that adds neither surfaces nor static solids leaves the mesh and the running crowd
// alone.
void NavMeshWorld::OnSceneLoaded(Scene& scene) {
    if (dirty_ || ShapesTheMesh(scene)) Rebuild();
}

void NavMeshWorld::PreUpdate() { EnsureBuilt(); }

// Any number of surface changes in a frame lead to one rebuild. The building_ test stops a query
// made during a rebuild from starting another.
void NavMeshWorld::EnsureBuilt() {
    if (dirty_ && !building_) Rebuild();
}

void NavMeshWorld::PostUpdate() { StepCrowd(Time::deltaTime()); }

// Clears dirty_ before the work: a failed build is not tried again every frame, and a change
// marked during the build still causes another one.
bool NavMeshWorld::Rebuild() {
    dirty_ = false;
    building_ = true;
    // Lowers the flag on every return path.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{building_};
    World& world = World::Current();
    std::vector<NavMeshSurface*> surfaces;
    for (NavMeshSurface* s : world.FindObjectsOfType<NavMeshSurface>())
        if (s->isActiveAndEnabled()) surfaces.push_back(s);
    // The old mesh goes before the new one is tried, so after a failure, or with no surface left,
    // the world has no mesh.
    FreeAll();
    if (surfaces.empty()) return false;

    const NavMeshSurface& first = *surfaces.front();
    NavMeshInput in;
    in.agentRadius = std::max(0.0f, first.agentRadius);
    in.agentHeight = std::max(0.1f, first.agentHeight);
    in.agentMaxClimb = std::max(0.0f, first.agentMaxClimb);
    in.cellSize = first.cellSize;
    bool any = false;
    float groundTop = -Mathf::Infinity;
    for (NavMeshSurface* s : surfaces) {
        // The offset is added along the world axes; the object's rotation and scale don't affect
        // it.
        Vector3 c = s->transform().position() + s->center;
        float hx = std::fabs(s->size.x) * 0.5f, hz = std::fabs(s->size.z) * 0.5f;
        // One zero side is enough to switch to the collider: a size of (0, 0, 20) does. The
        // collider's top then replaces the centre as well, offset included.
        if (hx <= 0.0f || hz <= 0.0f) {
            // No size of its own: the top of the ground collider on the same object.
            if (Collider* ground = s->GetComponent<Collider>(); ground && ground->isActiveAndEnabled()) {
                const Bounds b = ground->bounds();
                c = {b.center().x, b.max.y, b.center().z};
                hx = b.extents().x;
                hz = b.extents().z;
            }
            if (hx <= 0.0f || hz <= 0.0f) continue;
        }
        groundTop = std::max(groundTop, c.y);
        in.AddQuad({c.x - hx, c.y, c.z - hz}, {c.x - hx, c.y, c.z + hz}, {c.x + hx, c.y, c.z + hz},
                   {c.x + hx, c.y, c.z - hz}, true);
        // The extent leaves room above and below the ground: with ground at 0 and an agent 2 high
        // it runs from -1 to 3. The union over all surfaces bounds the build.
        const Vector3 lo(c.x - hx, c.y - 1.0f, c.z - hz), hi(c.x + hx, c.y + in.agentHeight + 1.0f, c.z + hz);
        if (!any) {
            in.min = lo;
            in.max = hi;
            any = true;
        } else {
            in.min = {std::min(in.min.x, lo.x), std::min(in.min.y, lo.y), std::min(in.min.z, lo.z)};
            in.max = {std::max(in.max.x, hi.x), std::max(in.max.y, hi.y), std::max(in.max.z, hi.z)};
        }
    }
    if (!any) {
        Debug::LogError("Navigation mesh: every surface has an empty size");
        return false;
    }
    for (Collider* c : world.FindObjectsOfType<Collider>()) {
        if (!c->isActiveAndEnabled() || c->isTrigger || !c->gameObject()->isStatic) continue;
        // Character controllers never cut the mesh, even on static objects.
        if (dynamic_cast<CharacterController*>(c) || !LayerMask::Contains(first.layerMask, c->layer())) continue;
        // A collider beside a surface counts as ground, not as an obstacle.
        if (c->GetComponent<NavMeshSurface>()) continue;
        const WorldShape shape = c->ComputeWorldShape();
        const Bounds& b = shape.bounds;
        // The ground itself and anything an agent steps over.
        if (b.max.y <= groundTop + in.agentMaxClimb) continue;
        if (b.max.x < in.min.x || b.min.x > in.max.x || b.max.z < in.min.z || b.min.z > in.max.z ||
            b.max.y < in.min.y || b.min.y > in.max.y)
            continue;
        AddObstacle(in, shape);
    }
    std::string error;
    dtNavMesh* mesh = BuildNavMesh(in, error);
    if (!mesh) {
        Debug::LogError("Navigation mesh of \"" + first.gameObject()->name() + "\": " + error);
        return false;
    }
    mesh_ = mesh;
    query_ = dtAllocNavMeshQuery();
    planner_->query = dtAllocNavMeshQuery();
    // If either query fails, everything built so far is released, so that a mesh is never kept
    // without its queries.
    if (!query_ || dtStatusFailed(query_->init(mesh_, kQueryNodes)) || !planner_->query ||
        dtStatusFailed(planner_->query->init(mesh_, kQueryNodes))) {
        Debug::LogError("Navigation mesh: cannot set up path queries");
        FreeAll();
        return false;
    }
    int reserve = 0;
    // The largest request wins: 100 and 300 give 300. The crowd is also made at least as large as
    // the number of registered agents, so that they can all rejoin without growing it.
    for (const NavMeshSurface* s : surfaces) reserve = std::max(reserve, s->maxAgents);
    if (reserve <= 0) reserve = kMinCrowd;
    ResetCrowd(std::max(reserve, static_cast<int>(agents_.size())));
    return true;
}

// Replaces the crowd with an empty one and lets the agents join again. Pending plans are dropped
// first; Join asks anew for every agent that has a destination.
void NavMeshWorld::ResetCrowd(int capacity) {
    planner_->Clear();
    std::vector<std::pair<NavMeshAgent*, Vector3>> rejoin;
    for (NavMeshAgent* a : agents_) {
        // Read before the crowd is freed, because the simulated position lives in it. After
        // FreeAll the index is -1 and the object's position is used.
        Vector3 p = a->index_ >= 0 ? a->nextPosition() : a->transform().position();
        rejoin.emplace_back(a, p);
        a->index_ = -1;
    }
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    inCrowd_ = 0;
    capacity_ = 0;
    if (!mesh_) return;
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(capacity, kMaxAgentRadius, mesh_)) {
        Debug::LogError("Navigation mesh: cannot set up the crowd");
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return;
    }
    capacity_ = capacity;
    SetAvoidanceLevels(*crowd_);
    for (auto& [a, p] : rejoin)
        if (a->isActiveAndEnabled()) Join(a, p);
}

// With no crowd yet the agent just waits in the list until ResetCrowd takes it in.
void NavMeshWorld::Register(NavMeshAgent* a) {
    a->world_ = this;
    agents_.push_back(a);
    if (crowd_) Join(a, a->transform().position());
}

// Leave blanks the agent's place in the planner queue and frees its crowd slot, so no pointer to
// it stays behind once it is off the list.
void NavMeshWorld::Unregister(NavMeshAgent* a) {
    Leave(a);
    std::erase(agents_, a);
    a->world_ = nullptr;
}

namespace {
// Sets only the fields below. The others, such as the filter type, keep what the caller passed:
// zeros for a joining agent, the current values for an update.
void FillParams(const NavMeshAgent& a, float r, float h, float speed, float accel, dtCrowdAgentParams& params) {
    params.radius = r;
    params.height = h;
    params.maxSpeed = speed;
    params.maxAcceleration = accel;
    // Both ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and 15
    // ahead to shorten its path.
    params.collisionQueryRange = r * 12.0f;
    params.pathOptimizationRange = r * 30.0f;
    params.separationWeight = 2.0f;
    const int avoid = static_cast<int>(a.obstacleAvoidanceType);
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // With avoidance off the agent doesn't keep apart from others either.
    if (avoid > 0) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Types 1 to 4 select slots 0 to 3. Type 0 also gives slot 0, which is not used without the
    // flag above.
    params.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(avoid - 1, 0, 3));
}
}  // namespace

// True means that the agent has a slot, not that it stands on the mesh: with no ground near, the
// crowd still takes it but in the invalid state.
bool NavMeshWorld::Join(NavMeshAgent* a, const Vector3& position) {
    if (!crowd_) return false;
    SendParams(a, true);
    dtCrowdAgentParams params{};
    FillParams(*a, a->sentRadius_, a->sentHeight_, a->sentSpeed_, a->sentAccel_, params);
    const float pos[3] = {position.x, position.y, position.z};
    int idx = crowd_->addAgent(pos, &params);
    if (idx < 0) {
        // Growing helps only when the crowd is really full. It doubles the capacity, say 256 to
        // 512, and replaces crowd_, so the agent is then added to the new one.
        if (inCrowd_ < capacity_ || !GrowCrowd(capacity_ * 2)) return false;
        idx = crowd_->addAgent(pos, &params);
        if (idx < 0) return false;
    }
    a->index_ = idx;
    ++inCrowd_;
    // Measured speed starts from where the crowd put the agent, so the snap onto the mesh doesn't
    // count as movement.
    a->previousSet_ = a->nextPosition();
    a->moved_ = false;
    if (a->hasDestination_) a->SetDestination(a->destination_);
    return true;
}

// Teleports the agent within its slot, so its index stays valid. When no walkable polygon is near
// it takes the raw position and is left off the mesh.
bool NavMeshWorld::Place(NavMeshAgent* a, const Vector3& position) {
    if (!crowd_ || a->index_ < 0) return false;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->index_);
    const float p[3] = {position.x, position.y, position.z};
    dtPolyRef ref = 0;
    float nearest[3];
    const dtQueryFilter* filter = crowd_->getFilter(ag->params.queryFilterType);
    // The search succeeds even when it finds nothing, so the reference has to be tested too.
    if (dtStatusFailed(query_->findNearestPoly(p, crowd_->getQueryHalfExtents(), filter, &ref, nearest)) || !ref) {
        dtVcopy(ag->npos, p);
        ag->state = DT_CROWDAGENT_STATE_INVALID;
        return false;
    }
    // The corridor shrinks to the polygon stood on. The boundary, neighbours and corners cached
    // around the old place are dropped with it, and so is the speed.
    ag->corridor.reset(ref, nearest);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0.0f;
    ag->targetReplanTime = 0.0f;
    ag->nneis = 0;
    ag->ncorners = 0;
    dtVcopy(ag->npos, nearest);
    dtVset(ag->dvel, 0.0f, 0.0f, 0.0f);
    dtVset(ag->nvel, 0.0f, 0.0f, 0.0f);
    dtVset(ag->vel, 0.0f, 0.0f, 0.0f);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    a->previousSet_ = Vector3(nearest[0], nearest[1], nearest[2]);
    // The old path is gone, so the destination is asked for again from the new place.
    if (a->hasDestination_) a->SetDestination(a->destination_);
    return true;
}

// A Detour crowd has a fixed size, so a larger one is made and its members are copied over. If it
// can't be set up, the old crowd stays in use unchanged.
bool NavMeshWorld::GrowCrowd(int capacity) {
    dtCrowd* next = dtAllocCrowd();
    if (!next || !next->init(capacity, kMaxAgentRadius, mesh_)) {
        Debug::LogError("Navigation mesh: cannot grow the crowd to " + std::to_string(capacity) + " agents");
        dtFreeCrowd(next);
        return false;
    }
    SetAvoidanceLevels(*next);
    int moved = 0;
    for (NavMeshAgent* a : agents_) {
        if (a->index_ < 0) continue;
        const dtCrowdAgent* old = crowd_->getAgent(a->index_);
        const int idx = next->addAgent(old->npos, &old->params);
        // The agent stays registered outside the crowd, and its queued plan is withdrawn because
        // Plan needs a slot.
        if (idx < 0) {
            a->index_ = -1;
            CancelPath(a);
            continue;
        }
        dtCrowdAgent* ag = next->getEditableAgent(idx);
        // The member goes on as it was: same place, same path, same speed.
        if (old->corridor.getPathCount() > 0) {
            // Reset sets the position and setCorridor only the target and polygons, so both are
            // needed, in this order.
            ag->corridor.reset(old->corridor.getFirstPoly(), old->corridor.getPos());
            ag->corridor.setCorridor(old->corridor.getTarget(), old->corridor.getPath(), old->corridor.getPathCount());
        }
        ag->state = old->state;
        ag->partial = old->partial;
        ag->topologyOptTime = old->topologyOptTime;
        ag->desiredSpeed = old->desiredSpeed;
        dtVcopy(ag->npos, old->npos);
        dtVcopy(ag->dvel, old->dvel);
        dtVcopy(ag->nvel, old->nvel);
        dtVcopy(ag->vel, old->vel);
        std::memcpy(ag->cornerVerts, old->cornerVerts, sizeof ag->cornerVerts);
        std::memcpy(ag->cornerFlags, old->cornerFlags, sizeof ag->cornerFlags);
        std::memcpy(ag->cornerPolys, old->cornerPolys, sizeof ag->cornerPolys);
        ag->ncorners = old->ncorners;
        ag->targetState = old->targetState;
        ag->targetRef = old->targetRef;
        dtVcopy(ag->targetPos, old->targetPos);
        ag->targetReplan = old->targetReplan;
        ag->targetReplanTime = old->targetReplanTime;
        ag->targetPathqRef = DT_PATHQ_INVALID;
        // A ticket in the old crowd's path queue is void in the new one: ask again.
        if (ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
            ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
            ag->targetState = DT_CROWDAGENT_TARGET_REQUESTING;
        // Slots can shift: members at 0 and 2 of the old crowd may land at 0 and 1. The old index
        // is needed up to here to read the old state.
        a->index_ = idx;
        ++moved;
    }
    dtFreeCrowd(crowd_);
    crowd_ = next;
    capacity_ = capacity;
    inCrowd_ = moved;
    return true;
}

// Queues a search for planRef_ and planTarget_, which must be set beforehand. Vector3 has to hold
// x, y and z side by side, as the target is passed on as three floats.
void NavMeshWorld::RequestPath(NavMeshAgent* a) {
    if (!crowd_ || a->index_ < 0) return;
    if (!planner_->query) {
        crowd_->requestMoveTarget(a->index_, static_cast<dtPolyRef>(a->planRef_), &a->planTarget_.x);
        return;
    }
    // Drops the old target at once, so the agent asks for no velocity until Plan reaches it.
    crowd_->resetMoveTarget(a->index_);
    // A new target for the agent being searched for: its search starts afresh on its turn.
    if (planner_->searching == a) planner_->searching = nullptr;
    // An agent already waiting keeps its place. Plan reads the target only on its turn, so the
    // latest one counts and frequent requests don't push the agent back.
    if (!a->planPending_) {
        a->planPending_ = true;
        planner_->queue.push_back(a);
    }
}

// The entry is blanked rather than erased, so head and the order of the others hold; Plan steps
// over it.
void NavMeshWorld::CancelPath(NavMeshAgent* a) {
    if (!a->planPending_) return;
    a->planPending_ = false;
    Planner& p = *planner_;
    if (p.searching == a) p.searching = nullptr;
    std::replace(p.queue.begin() + static_cast<std::ptrdiff_t>(p.head), p.queue.end(), a,
                 static_cast<NavMeshAgent*>(nullptr));
}

// Serves the queue from the front until the budget of node expansions is spent, writing each
// finished path straight into the agent's corridor. Whenever that isn't possible, the request goes
// to the crowd's own planner instead.
void NavMeshWorld::Plan() {
    Planner& p = *planner_;
    if (!crowd_ || !p.query) return;
    int budget = kPlanBudget;
    while (budget > 0 && p.head < p.queue.size()) {
        NavMeshAgent* a = p.queue[p.head];
        if (!a || !a->planPending_ || a->index_ < 0) {
            ++p.head;
            continue;
        }
        dtCrowdAgent* ag = crowd_->getEditableAgent(a->index_);
        const dtPolyRef target = static_cast<dtPolyRef>(a->planRef_);
        const float* targetPos = &a->planTarget_.x;
        // Ends the agent's turn; every way out except an unfinished search calls it.
        auto done = [&] {
            a->planPending_ = false;
            ++p.head;
            p.searching = nullptr;
        };
        if (ag->state != DT_CROWDAGENT_STATE_WALKING || ag->corridor.getPathCount() == 0) {
            // Off the mesh for now: the crowd keeps the request until the agent is back on it.
            done();
            crowd_->requestMoveTarget(a->index_, target, targetPos);
            continue;
        }
        const dtQueryFilter* filter = crowd_->getFilter(ag->params.queryFilterType);
        dtStatus status;
        int n = 0;
        int slot = 0;
        const dtPolyRef startPoly = ag->corridor.getFirstPoly();
        // Remembered paths are keyed by their end polygons without the filter, so only agents on
        // filter 0 may share them.
        const bool defaultFilter = ag->params.queryFilterType == 0;
        // A search already running for this agent is finished rather than swapped for a remembered
        // path.
        if (const Planner::Known* k = defaultFilter && p.searching != a ? p.Find(startPoly, target, slot) : nullptr) {
            // A remembered path is charged too, which spreads a long queue over several frames:
            // 120 left pays for ten.
            budget -= kPlanStartCost;
            n = k->count;
            status = k->status;
            std::copy_n(p.knownPaths.begin() + static_cast<std::ptrdiff_t>(slot) * kMaxPath, n, p.path.begin());
        } else {
        if (p.searching != a) {
            status = p.query->initSlicedFindPath(ag->corridor.getFirstPoly(), target, ag->npos, targetPos, filter);
            budget -= kPlanStartCost;
            if (dtStatusFailed(status)) {
                done();
                crowd_->requestMoveTarget(a->index_, target, targetPos);
                continue;
            }
            p.searching = a;
        }
        int iterations = 0;
        // The start cost can take the budget below zero: 5 left minus 12 is -7. One iteration is
        // still run, so the search always moves on.
        status = p.query->updateSlicedFindPath(std::max(budget, 1), &iterations);
        budget -= std::max(iterations, 1);
        // Head and `searching` stay as they are, so the next step resumes this search before
        // serving anyone else.
        if (dtStatusInProgress(status)) break;  // goes on next frame
        if (dtStatusSucceed(status)) status = p.query->finalizeSlicedFindPath(p.path.data(), &n, kMaxPath);
        // Remembered by the polygon the search set out from, which a long search may have left.
        if (dtStatusSucceed(status) && n > 0 && defaultFilter) p.Remember(p.path[0], target, status, p.path.data(), n);
        }
        done();
        // The agent may have walked on while its search ran over several frames: its path
        // starts from the polygon it stands on now.
        const dtPolyRef now = ag->corridor.getFirstPoly();
        // On a path A, B, C, D with the agent now on B, from is 1 and three polygons are kept. If
        // it has left the path, from reaches n and the crowd plans instead.
        int from = 0;
        while (from < n && p.path[from] != now) ++from;
        float corridorTarget[3];
        dtVcopy(corridorTarget, targetPos);
        bool ok = dtStatusSucceed(status) && from < n;
        // Short of the target: the corridor ends at the nearest point of its last polygon.
        if (ok && p.path[n - 1] != target)
            ok = dtStatusSucceed(p.query->closestPointOnPoly(p.path[n - 1], targetPos, corridorTarget, nullptr));
        if (!ok) {
            crowd_->requestMoveTarget(a->index_, target, targetPos);
            continue;
        }
        // Leaves the agent as if the crowd had planned the path itself. targetPos keeps the point
        // asked for even when the corridor ends short of it, which `partial` records.
        ag->targetRef = target;
        dtVcopy(ag->targetPos, targetPos);
        ag->targetPathqRef = DT_PATHQ_INVALID;
        ag->targetReplan = false;
        ag->corridor.setCorridor(corridorTarget, p.path.data() + from, n - from);
        // Makes the crowd collect the walls around the agent afresh.
        ag->boundary.reset();
        ag->partial = dtStatusDetail(status, DT_PARTIAL_RESULT);
        ag->targetState = DT_CROWDAGENT_TARGET_VALID;
        ag->targetReplanTime = 0.0f;
    }
    // Emptied only when every entry is served, since head counts from the start.
    if (p.head == p.queue.size()) {
        p.queue.clear();
        p.head = 0;
    }
}

void NavMeshWorld::Leave(NavMeshAgent* a) {
    CancelPath(a);
    if (a->index_ < 0 || !crowd_) {
        a->index_ = -1;
        return;
    }
    crowd_->removeAgent(a->index_);
    a->index_ = -1;
    // Join compares this count with the capacity to tell whether the crowd is full.
    --inCrowd_;
}

// Hands changed agent settings to the crowd; `force` only records them (for a joining agent).
void NavMeshWorld::SendParams(NavMeshAgent* a, bool force) {
    const float r = a->effectiveRadius(), h = a->effectiveHeight();
    const float s = std::max(0.0f, a->speed), acc = std::max(0.0f, a->acceleration);
    if (!force && r == a->sentRadius_ && h == a->sentHeight_ && s == a->sentSpeed_ && acc == a->sentAccel_ &&
        a->obstacleAvoidanceType == a->sentAvoidance_)
        return;
    a->sentRadius_ = r;
    a->sentHeight_ = h;
    a->sentSpeed_ = s;
    a->sentAccel_ = acc;
    a->sentAvoidance_ = a->obstacleAvoidanceType;
    if (force || a->index_ < 0 || !crowd_) return;
    // Starts from the current settings so that the fields FillParams doesn't touch survive the
    // update.
    dtCrowdAgentParams params = crowd_->getAgent(a->index_)->params;
    FillParams(*a, r, h, s, acc, params);
    crowd_->updateAgentParameters(a->index_, &params);
}

// One simulation step, run in this order: settings and measured speeds in, planning, crowd update,
// positions out. A dt of zero does nothing and keeps the moved_ marks for the next real step.
void NavMeshWorld::StepCrowd(float dt) {
    if (!crowd_ || dt <= 0.0f) return;
    const auto started = std::chrono::steady_clock::now();
    // Adds the time spent to crowdSeconds_ when the function returns.
    struct Clock {
        double& total;
        std::chrono::steady_clock::time_point started;
        ~Clock() { total += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); }
    } clock{crowdSeconds_, started};
    const float inv = 1.0f / dt;
    for (NavMeshAgent* a : agents_) {
        if (a->index_ < 0) continue;
        SendParams(a, false);
        dtCrowdAgent* ag = crowd_->getEditableAgent(a->index_);
        const Vector3 now(ag->npos[0], ag->npos[1], ag->npos[2]);
        if (!a->updatePosition && a->moved_) {
            // The object moved itself: the crowd plans with the speed it really had.
            const Vector3 v = (now - a->previousSet_) * inv;
            ag->vel[0] = v.x;
            ag->vel[1] = v.y;
            ag->vel[2] = v.z;
        }
        // Noted before the crowd moves the agent, so the next measurement covers the whole way to
        // where the object's code finally puts it.
        a->previousSet_ = now;
        a->moved_ = false;
    }
    // Runs before the update so that a path found now already steers the agent in this step.
    Plan();
    crowd_->update(dt, nullptr);
    for (NavMeshAgent* a : agents_) {
        if (a->index_ < 0 || !a->updatePosition) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(a->index_);
        Transform& t = a->transform();
        t.SetPosition({ag->npos[0], ag->npos[1], ag->npos[2]});
        // Without y the object turns only about the vertical axis and stays upright on slopes.
        const Vector3 flat(ag->vel[0], 0.0f, ag->vel[2]);
        // Below a crawl the direction is mostly noise from braking.
        if (a->updateRotation && flat.sqrMagnitude() > 0.01f) {
            const Quaternion target = Quaternion::LookRotation(flat);
            const float angle = Quaternion::Angle(t.rotation(), target);
            // At 120 degrees a second and a dt of 0.02 the limit is 2.4 degrees, so a turn of 90
            // goes 2.4 / 90 of the way. When the angle is 0 the comparison below avoids the
            // division.
            const float step = std::max(0.0f, a->angularSpeed) * dt;
            t.SetRotation(angle <= step ? target : Quaternion::Slerp(t.rotation(), target, step / angle));
        }
        a->previousSet_ = t.position();
    }
}

// Returns the one shared filter, so the result holds only until the next call. The low 16 bits of
// the mask are used: -1 accepts every flag, and 1 only area 0.
const dtQueryFilter* NavMeshWorld::Filter(int areaMask) const {
    filter_->setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter_->setExcludeFlags(0);
    return filter_.get();
}

bool NavMeshWorld::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    // Lets a caller sample in the same frame in which a surface was enabled, before PreUpdate has
    // run.
    EnsureBuilt();
    // Cleared first, so a failed call never leaves an earlier result in place.
    hit = NavMeshHit{};
    // Written as a negation so that a NaN distance is refused as well.
    if (!query_ || !(maxDistance >= 0.0f) || !std::isfinite(source.x) || !std::isfinite(source.y) ||
        !std::isfinite(source.z))
        return false;
    const float center[3] = {source.x, source.y, source.z};
    // A distance of 0 still needs a box with some volume to find a polygon; the check below uses
    // the caller's own limit.
    const float d = std::max(maxDistance, 1e-3f);
    const float extents[3] = {d, d, d};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(center, extents, Filter(areaMask), &ref, nearest)) || !ref) return false;
    const Vector3 p(nearest[0], nearest[1], nearest[2]);
    const float dist = Vector3::Distance(p, source);
    // The search covers a box, not a sphere: with a limit of 1, a point 0.9 away in both x and z
    // lies inside it but is about 1.27 off and is refused.
    if (dist > maxDistance) return false;
    unsigned char area = 0;
    mesh_->getPolyArea(ref, &area);
    hit.position = p;
    // Always straight up, whatever the slope of the polygon.
    hit.normal = Vector3::up;
    hit.distance = dist;
    // The same bit that BuildNavMesh gave the polygon as its flag, so it can be passed back as an
    // area mask.
    hit.mask = 1 << area;
    hit.hit = true;
    return true;
}

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    return World::Current().Module<NavMeshWorld>().SamplePosition(sourcePosition, hit, maxDistance, areaMask);
}

}  // namespace engine
