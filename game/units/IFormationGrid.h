#pragma once
#include <vector>

#include "engine/core/GameObject.h"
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

// A side's formation grid held past the frame; reads none once the grid's component is destroyed.
// Every grid is a scene component; one that is not cannot be watched, so it is not kept.
class FormationGridRef {
public:
    void Reset(IFormationGrid* g = nullptr) {
        auto* c = dynamic_cast<engine::Component*>(g);
        grid = c ? g : nullptr;
        component.Reset(c);
    }
    IFormationGrid* Get() const { return component.Get() ? grid : nullptr; }

private:
    IFormationGrid* grid = nullptr;
    engine::Handle<engine::Component> component;
};
