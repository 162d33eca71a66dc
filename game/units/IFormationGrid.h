#pragma once
#include <vector>

#include "engine/core/PooledHandle.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}
class Troop;
class TroopWarrior;

// An axis-aligned box on the world axes.
struct FormationBox {
    engine::Vector3 center;
    engine::Vector3 size;
    bool Contains(const engine::Vector3& p) const {
        return p.x >= center.x - size.x * 0.5f && p.x <= center.x + size.x * 0.5f &&
               p.y >= center.y - size.y * 0.5f && p.y <= center.y + size.y * 0.5f &&
               p.z >= center.z - size.z * 0.5f && p.z <= center.z + size.z * 0.5f;
    }
};

// A side's defence formation: it hands out the warriors' defence points and the leaders' points.
class IFormationGrid {
public:
    virtual ~IFormationGrid() = default;
    // Only warriors defending or attacking get points; the others keep theirs.
    virtual void CalculateWarriorsDefPos(const std::vector<engine::PooledHandle<TroopWarrior>>& troopWarriors) = 0;
    // True when the leader holds one of the leader points and has been sent there.
    virtual bool ArrangeForLeader(Troop* leader) = 0;
    virtual engine::Transform* InstanceTransform() = 0;
    virtual FormationBox FormationBounds() const = 0;
    virtual engine::Vector2 Spacing() const = 0;
    virtual void SetSpacing(const engine::Vector2& spacing) = 0;
};
