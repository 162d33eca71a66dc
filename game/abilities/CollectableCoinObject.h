#pragma once
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "game/frame/LayerConstants.h"
#include "game/units/VisualFXBehaviour.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

class Troop;

// The coin dropped in Olympus battles: an effect of the effect pool, tossed when it is taken,
// picked up by the first of the player's troops that comes within half a unit, then flung up
// and out of the scene's height band, which sends it back to the pool.
class CollectableCoinObject : public VisualFXBehaviour {
    HELLAS_COMPONENT(CollectableCoinObject)
public:
    static void Reflect(engine::TypeBuilder<CollectableCoinObject>& t);

    // The physics layer coins lie on.
    static constexpr int CoinLayer = LayerConstants::Coins;
    static constexpr float PickupRadius = 0.5f;
    static constexpr float PickupInterval = 0.25f;  // game seconds between two searches
    static constexpr float LowestY = -1.0f;
    static constexpr float HighestY = 10.0f;

    // Coins and units pass through each other.
    static void IgnorePhysLayer();

    // Called once, with the troop that took the coin; cleared when the coin goes back to the pool.
    std::function<void(Troop*)> CbOnTroopPickup;

    void DoUpdate(float deltaTime) override;
    // True once a troop took it: the collider is a trigger from then on.
    bool IsPickedUp() const;

    double nextTimePickup = 0.0;
    float flyUpSpeed = 1000.0f;
    engine::Vector3 rndTorque;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Handle<engine::Collider> collider;
    engine::Handle<engine::Rigidbody> body;
    // Kept so that the search allocates nothing once warm.
    std::vector<Troop*> found;
};
