#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/reflect/MathCodec.h"
#include "engine/reflect/TypeBuilder.h"

struct dtCrowdAgent;

namespace engine {

class NavMeshWorld;

enum class ObstacleAvoidanceType {
    NoObstacleAvoidance = 0,
    LowQualityObstacleAvoidance = 1,
    MedQualityObstacleAvoidance = 2,
    GoodQualityObstacleAvoidance = 3,
    HighQualityObstacleAvoidance = 4,
};

// A steering agent in the world's crowd. The crowd plans a path to the destination and steers
// around other agents once a frame (after Update). With updatePosition off the agent only plans:
// its object's code moves the object, typically along desiredVelocity, and hands the new
// position back through SetNextPosition; the crowd then reads how fast it really went.
// A radius or height of 0 or less is taken from the object's character controller or capsule
// collider (0.5 and 2 without one). An agent enabled before the mesh exists joins the crowd
// when the mesh is built.
class NavMeshAgent : public Component {
    HELLAS_COMPONENT(NavMeshAgent)
public:
    float radius = 0.0f;
    float height = 0.0f;
    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second, when it turns its object
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool updatePosition = true;
    bool updateRotation = true;
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::MedQualityObstacleAvoidance;

    static void Reflect(TypeBuilder<NavMeshAgent>& t) {
        t.Field("radius", &NavMeshAgent::radius)
            .Field("height", &NavMeshAgent::height)
            .Field("speed", &NavMeshAgent::speed)
            .Field("angularSpeed", &NavMeshAgent::angularSpeed)
            .Field("acceleration", &NavMeshAgent::acceleration)
            .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
            .Field("updatePosition", &NavMeshAgent::updatePosition)
            .Field("updateRotation", &NavMeshAgent::updateRotation)
            .Field("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType);
    }

    // Asks for a path to the walkable point nearest `target` (within 10 across); false when the
    // agent is off the mesh or nothing walkable is that near.
    bool SetDestination(const Vector3& target);
    // The point last asked for (not snapped to the mesh).
    Vector3 destination() const { return destination_; }
    void ResetPath();
    // Path length left, or infinity while the path is unknown.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    // The steering velocity along the path after avoiding the other agents, as of the last crowd
    // step; zero without a path and once within stoppingDistance of the end.
    Vector3 desiredVelocity() const;
    // The crowd's integrated velocity (how fast the agent went, or was moved, last step).
    Vector3 velocity() const;

    // The agent's simulated position, kept on the mesh.
    Vector3 nextPosition() const;
    // Moves the simulated position: a short move slides along the mesh and keeps the path, a
    // long one is a teleport to the nearest walkable point (the path is planned again).
    void SetNextPosition(const Vector3& position);
    // Puts the agent (and its object, when it moves it) at the nearest walkable point.
    bool Warp(const Vector3& position);

    bool isOnNavMesh() const;
    float effectiveRadius() const;
    float effectiveHeight() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshWorld;
    const dtCrowdAgent* Agent() const;
    NavMeshWorld* world_ = nullptr;
    int index_ = -1;  // in the crowd, -1 when not in it
    Vector3 destination_;
    bool hasDestination_ = false;
    Vector3 previousSet_;  // simulated position at the last step, after the object's own move
    bool moved_ = false;   // SetNextPosition since the last step
    // A destination waiting for the planner: the walkable point it was snapped to.
    bool planPending_ = false;
    std::uint64_t planRef_ = 0;
    Vector3 planTarget_;
    // The parameters last handed to the crowd, to update it only on change.
    float sentRadius_ = -1.0f, sentHeight_ = -1.0f, sentSpeed_ = -1.0f, sentAccel_ = -1.0f;
    ObstacleAvoidanceType sentAvoidance_ = ObstacleAvoidanceType::NoObstacleAvoidance;
};

}  // namespace engine
