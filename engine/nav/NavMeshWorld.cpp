#include "engine/nav/NavMeshWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
constexpr int kMinCrowd = 256;
constexpr float kMaxAgentRadius = 2.0f;
constexpr int kQueryNodes = 4096;

void AddObstacle(NavMeshInput& in, const WorldShape& s) {
    const Bounds& b = s.bounds;
    auto octagon = [&](float cx, float cz, float r, float bottom, float top) {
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
            if (std::fabs(s.a.x - s.b.x) < 1e-3f && std::fabs(s.a.z - s.b.z) < 1e-3f) {
                octagon(s.a.x, s.a.z, s.radius, b.min.y, b.max.y);
                return;
            }
            break;
        case WorldShape::Kind::Box: {
            Vector3 c[8];
            const Vector3 ax = s.axis[0] * s.half.x, ay = s.axis[1] * s.half.y, az = s.axis[2] * s.half.z;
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

void SetAvoidanceLevels(dtCrowd& crowd) {
    struct Level {
        unsigned char divs, rings, depth;
    };
    constexpr Level kLevels[4] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams p;
        std::memcpy(&p, crowd.getObstacleAvoidanceParams(0), sizeof(p));
        p.velBias = 0.5f;
        p.adaptiveDivs = kLevels[i].divs;
        p.adaptiveRings = kLevels[i].rings;
        p.adaptiveDepth = kLevels[i].depth;
        crowd.setObstacleAvoidanceParams(i, &p);
    }
}
}  // namespace

NavMeshWorld::NavMeshWorld() : filter_(std::make_unique<dtQueryFilter>()) {}

NavMeshWorld::~NavMeshWorld() {
    for (NavMeshAgent* a : agents_) {
        a->index_ = -1;
        a->world_ = nullptr;
    }
    FreeAll();
}

void NavMeshWorld::FreeAll() {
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

void NavMeshWorld::OnSceneLoaded(Scene& scene) {
    if (dirty_ || ShapesTheMesh(scene)) Rebuild();
}

void NavMeshWorld::PreUpdate() { EnsureBuilt(); }

void NavMeshWorld::EnsureBuilt() {
    if (dirty_ && !building_) Rebuild();
}

void NavMeshWorld::PostUpdate() { StepCrowd(Time::deltaTime()); }

bool NavMeshWorld::Rebuild() {
    dirty_ = false;
    building_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{building_};
    World& world = World::Current();
    std::vector<NavMeshSurface*> surfaces;
    for (NavMeshSurface* s : world.FindObjectsOfType<NavMeshSurface>())
        if (s->isActiveAndEnabled()) surfaces.push_back(s);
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
        Vector3 c = s->transform().position() + s->center;
        float hx = std::fabs(s->size.x) * 0.5f, hz = std::fabs(s->size.z) * 0.5f;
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
        if (dynamic_cast<CharacterController*>(c) || !LayerMask::Contains(first.layerMask, c->layer())) continue;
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
    if (!query_ || dtStatusFailed(query_->init(mesh_, kQueryNodes))) {
        Debug::LogError("Navigation mesh: cannot set up path queries");
        FreeAll();
        return false;
    }
    ResetCrowd(std::max(kMinCrowd, static_cast<int>(agents_.size()) * 2));
    return true;
}

void NavMeshWorld::ResetCrowd(int capacity) {
    std::vector<std::pair<NavMeshAgent*, Vector3>> rejoin;
    for (NavMeshAgent* a : agents_) {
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

void NavMeshWorld::Register(NavMeshAgent* a) {
    a->world_ = this;
    agents_.push_back(a);
    if (crowd_) Join(a, a->transform().position());
}

void NavMeshWorld::Unregister(NavMeshAgent* a) {
    Leave(a);
    std::erase(agents_, a);
    a->world_ = nullptr;
}

namespace {
void FillParams(const NavMeshAgent& a, float r, float h, float speed, float accel, dtCrowdAgentParams& params) {
    params.radius = r;
    params.height = h;
    params.maxSpeed = speed;
    params.maxAcceleration = accel;
    params.collisionQueryRange = r * 12.0f;
    params.pathOptimizationRange = r * 30.0f;
    params.separationWeight = 2.0f;
    const int avoid = static_cast<int>(a.obstacleAvoidanceType);
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (avoid > 0) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(avoid - 1, 0, 3));
}
}  // namespace

bool NavMeshWorld::Join(NavMeshAgent* a, const Vector3& position) {
    if (!crowd_) return false;
    SendParams(a, true);
    dtCrowdAgentParams params{};
    FillParams(*a, a->sentRadius_, a->sentHeight_, a->sentSpeed_, a->sentAccel_, params);
    const float pos[3] = {position.x, position.y, position.z};
    const int idx = crowd_->addAgent(pos, &params);
    if (idx < 0) {
        if (inCrowd_ < capacity_) return false;
        ResetCrowd(capacity_ * 2);  // rejoins every registered agent, this one too
        return a->index_ >= 0;
    }
    a->index_ = idx;
    ++inCrowd_;
    a->previousSet_ = a->nextPosition();
    a->moved_ = false;
    if (a->hasDestination_) a->SetDestination(a->destination_);
    return true;
}

bool NavMeshWorld::Place(NavMeshAgent* a, const Vector3& position) {
    if (!crowd_ || a->index_ < 0) return false;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->index_);
    const float p[3] = {position.x, position.y, position.z};
    dtPolyRef ref = 0;
    float nearest[3];
    const dtQueryFilter* filter = crowd_->getFilter(ag->params.queryFilterType);
    if (dtStatusFailed(query_->findNearestPoly(p, crowd_->getQueryHalfExtents(), filter, &ref, nearest)) || !ref) {
        dtVcopy(ag->npos, p);
        ag->state = DT_CROWDAGENT_STATE_INVALID;
        return false;
    }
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
    if (a->hasDestination_) a->SetDestination(a->destination_);
    return true;
}

void NavMeshWorld::Leave(NavMeshAgent* a) {
    if (a->index_ < 0 || !crowd_) {
        a->index_ = -1;
        return;
    }
    crowd_->removeAgent(a->index_);
    a->index_ = -1;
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
    dtCrowdAgentParams params = crowd_->getAgent(a->index_)->params;
    FillParams(*a, r, h, s, acc, params);
    crowd_->updateAgentParameters(a->index_, &params);
}

void NavMeshWorld::StepCrowd(float dt) {
    if (!crowd_ || dt <= 0.0f) return;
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
        a->previousSet_ = now;
        a->moved_ = false;
    }
    crowd_->update(dt, nullptr);
    for (NavMeshAgent* a : agents_) {
        if (a->index_ < 0 || !a->updatePosition) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(a->index_);
        Transform& t = a->transform();
        t.SetPosition({ag->npos[0], ag->npos[1], ag->npos[2]});
        const Vector3 flat(ag->vel[0], 0.0f, ag->vel[2]);
        // Below a crawl the direction is mostly noise from braking.
        if (a->updateRotation && flat.sqrMagnitude() > 0.01f) {
            const Quaternion target = Quaternion::LookRotation(flat);
            const float angle = Quaternion::Angle(t.rotation(), target);
            const float step = std::max(0.0f, a->angularSpeed) * dt;
            t.SetRotation(angle <= step ? target : Quaternion::Slerp(t.rotation(), target, step / angle));
        }
        a->previousSet_ = t.position();
    }
}

const dtQueryFilter* NavMeshWorld::Filter(int areaMask) const {
    filter_->setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter_->setExcludeFlags(0);
    return filter_.get();
}

bool NavMeshWorld::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    EnsureBuilt();
    hit = NavMeshHit{};
    if (!query_ || !(maxDistance >= 0.0f) || !std::isfinite(source.x) || !std::isfinite(source.y) ||
        !std::isfinite(source.z))
        return false;
    const float center[3] = {source.x, source.y, source.z};
    const float d = std::max(maxDistance, 1e-3f);
    const float extents[3] = {d, d, d};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(center, extents, Filter(areaMask), &ref, nearest)) || !ref) return false;
    const Vector3 p(nearest[0], nearest[1], nearest[2]);
    const float dist = Vector3::Distance(p, source);
    if (dist > maxDistance) return false;
    unsigned char area = 0;
    mesh_->getPolyArea(ref, &area);
    hit.position = p;
    hit.normal = Vector3::up;
    hit.distance = dist;
    hit.mask = 1 << area;
    hit.hit = true;
    return true;
}

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    return World::Current().Module<NavMeshWorld>().SamplePosition(sourcePosition, hit, maxDistance, areaMask);
}

}  // namespace engine
