#pragma once
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace engine {

class NavMeshAgent;

// The navigation state of one world: the mesh built from the loaded scenes' surfaces, its query
// object and the crowd of agents, stepped once a frame in PostUpdate (after Update and timed
// calls): agents' destinations and positions set during Update steer the crowd, and the new
// steering velocities are read in the next frame's Update.
// The mesh is built when a scene with surfaces or static obstacles has loaded, and again before
// the next frame or query once a surface was enabled or disabled; the crowd then has room for
// the most agents any surface asks for, and should more join it grows, keeping every path.
// Paths to new destinations are planned first come, first served, a fixed amount of search a
// frame, so that many destinations set at once spread over a few frames instead of stalling one.
class NavMeshWorld : public WorldModule {
public:
    static constexpr ModuleId kId = ModuleId::Navigation;
    NavMeshWorld();
    ~NavMeshWorld() override;

    void OnSceneLoaded(Scene& scene) override;
    void PreUpdate() override;
    void PostUpdate() override;

    // Builds the mesh from every surface and static obstacle of the loaded scenes and puts the
    // enabled agents on it. False (the mesh cleared, the reason logged) when there is nothing to
    // walk on or the build fails.
    bool Rebuild();
    bool hasMesh() const { return mesh_ != nullptr; }
    // Rebuilds now when a surface changed since the last build.
    void EnsureBuilt();
    void MarkDirty() { dirty_ = true; }

    bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask);

    // Steps the crowd by dt now (PostUpdate does this with the frame's game time).
    void StepCrowd(float dt);
    // Wall-clock seconds spent in StepCrowd since the world began, for the benchmarks.
    double CrowdSeconds() const { return crowdSeconds_; }

    // Node expansions of path search a frame: 0.1 to 0.2 us each, so that no frame pays more
    // than about 0.5 ms for planning. A count rather than a clock, so that the same battle
    // plans the same way on any machine.
    static constexpr int kPlanBudget = 4000;

    dtNavMesh* mesh() const { return mesh_; }
    dtNavMeshQuery* query() const { return query_; }
    dtCrowd* crowd() const { return crowd_; }
    std::size_t agentCount() const { return agents_.size(); }

private:
    double crowdSeconds_ = 0.0;
    friend class NavMeshAgent;
    void Register(NavMeshAgent* a);
    void Unregister(NavMeshAgent* a);
    bool Join(NavMeshAgent* a, const Vector3& position);
    // Puts a crowd member at the nearest walkable point, the path to be planned again; off the
    // mesh (nothing walkable near) it stays where it was told and plans nothing.
    bool Place(NavMeshAgent* a, const Vector3& position);
    void Leave(NavMeshAgent* a);
    void SendParams(NavMeshAgent* a, bool force);
    // A destination for the planner: the agent stands until its path is known.
    void RequestPath(NavMeshAgent* a);
    void CancelPath(NavMeshAgent* a);
    void Plan();
    void ResetCrowd(int capacity);
    // A crowd with room for `capacity`, every member moved over with its path as it is.
    bool GrowCrowd(int capacity);
    void FreeAll();
    const dtQueryFilter* Filter(int areaMask) const;

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    int capacity_ = 0;
    int inCrowd_ = 0;
    bool dirty_ = false;
    bool building_ = false;
    std::unique_ptr<dtQueryFilter> filter_;
    std::vector<NavMeshAgent*> agents_;
    struct Planner;
    std::unique_ptr<Planner> planner_;
};

}  // namespace engine
