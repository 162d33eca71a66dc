/*
 * Tosses a coin with a random push when it is enabled, then searches at intervals for an allied
 * troop close by. The first one found triggers the pickup callback once, after which the coin is
 * driven upward until it leaves the height limits and is switched off. The collider's isTrigger
 * flag doubles as the picked-up state, and OnDisable resets it so the object can be used again.
 */
#include "game/abilities/CollectableCoinObject.h"

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/frame/ConfigConstants.h"
#include "game/units/Troop.h"
#include "game/units/UnitManager.h"

HELLAS_REGISTER_COMPONENT(CollectableCoinObject, VisualFXBehaviour)

void CollectableCoinObject::Reflect(engine::TypeBuilder<CollectableCoinObject>& t) {
    t.Field("flyUpSpeed", &CollectableCoinObject::flyUpSpeed);
}

// Stops units and coins from colliding physically. Pickup does not depend on contact, since
// DoUpdate finds troops by distance.
void CollectableCoinObject::IgnorePhysLayer() {
    engine::Physics::IgnoreLayerCollision(LayerConstants::Units, CoinLayer, true);
}

bool CollectableCoinObject::IsPickedUp() const {
    const engine::Collider* c = collider.Get();
    return c && c->isTrigger;
}

void CollectableCoinObject::Awake() {
    VisualFXBehaviour::Awake();
    gameObject()->layer = CoinLayer;
    collider.Reset(GetComponent<engine::Collider>());
    body.Reset(GetComponent<engine::Rigidbody>());
    found.reserve(1);
}

void CollectableCoinObject::OnEnable() {
    VisualFXBehaviour::OnEnable();
    engine::Rigidbody* rb = body.Get();
    if (!rb) return;
    // Six draws in a fixed order, so a seeded battle tosses its coins the same way each run.
    const float f1 = engine::Random::value(), f2 = engine::Random::value(), f3 = engine::Random::value();
    const float t1 = engine::Random::value(), t2 = engine::Random::value(), t3 = engine::Random::value();
    // With draws from 0 to 1, each component of the push lies between -2.5 and 2.5, and each
    // component of the spin below between -50 and 50.
    rb->AddForce(engine::Vector3(f1 - 0.5f, f2 - 0.5f, f3 - 0.5f) * 5.0f, engine::ForceMode::Impulse);
    rb->AddTorque(engine::Vector3(t1 - 0.5f, t2 - 0.5f, t3 - 0.5f) * 100.0f, engine::ForceMode::Impulse);
}

// Leaves nothing of this use behind: leftover speed would add to the next toss, and a set trigger
// flag would make the next coin count as already taken. The callback is dropped as well, so it
// must be assigned again for each use.
void CollectableCoinObject::OnDisable() {
    VisualFXBehaviour::OnDisable();
    CbOnTroopPickup = nullptr;
    if (engine::Collider* c = collider.Get()) c->isTrigger = false;
    if (engine::Rigidbody* rb = body.Get()) {
        rb->velocity = engine::Vector3::zero;
        rb->angularVelocity = engine::Vector3::zero;
    }
    // Zero lets the next use search on its first update instead of waiting out an old interval.
    nextTimePickup = 0.0;
}

void CollectableCoinObject::DoUpdate(float deltaTime) {
    VisualFXBehaviour::DoUpdate(deltaTime);
    engine::GameObject* go = gameObject();
    if (!go->activeSelf()) return;
    engine::Collider* c = collider.Get();
    const double now = engine::Time::time();
    if (c && !c->isTrigger && now > nextTimePickup) {
        nextTimePickup = now + PickupInterval;
        UnitManager::FindTroopsQuick(static_cast<std::uint8_t>(ConfigConstants::TeamIndexAlly), transform().position(), PickupRadius,
                                     FindTeamFilt::Ally, 1, found);
        if (!found.empty()) {
            Troop* troop = found.front();
            // Set before the callback runs, so IsPickedUp is already true inside it and the coin
            // cannot be collected twice.
            c->isTrigger = true;
            // Taken out first: a callback that pools coins must not find this one's.
            std::function<void(Troop*)> pickup = std::move(CbOnTroopPickup);
            CbOnTroopPickup = nullptr;
            if (pickup) pickup(troop);
            // Gives a lift between 600 and 1200, replacing the value from the field table, so each
            // pickup rises at its own rate.
            flyUpSpeed = engine::Random::value() * 600.0f + 600.0f;
            const float x = engine::Random::value(), y = engine::Random::value(), z = engine::Random::value();
            rndTorque = engine::Vector3(x - 0.5f, y - 0.5f, z - 0.5f) * (engine::Random::value() * 200.0f + 800.0f);
        }
    }
    // A second test rather than an else, so a coin picked up just above starts rising in the same
    // update.
    if (c && c->isTrigger)
        if (engine::Rigidbody* rb = body.Get()) {
            rb->AddForce(engine::Vector3::up * flyUpSpeed * deltaTime, engine::ForceMode::Acceleration);
            rb->AddRelativeTorque(rndTorque * deltaTime, engine::ForceMode::Acceleration);
        }
    const float y = transform().position().y;
    // Applies whether or not the coin was picked up: the upper limit ends the flight after a
    // pickup, and the lower one removes a coin that has fallen out of the field.
    if (y > HighestY || y < LowestY) go->SetActive(false);
}
