#pragma once
#include <memory>

#include "engine/core/PooledHandle.h"
#include "game/units/Troop.h"

class Castle;

// A troop that harvests dead deer and carries the meat to its castle. In the Defense behaviour
// it picks a deer, walks to it, casts its hunting skill (ability 0), carries the load home at
// half speed with the meat between its hands, and hands it in within reach of the castle.
class TroopHunter : public Troop {
    HELLAS_COMPONENT(TroopHunter)
public:
    static void Reflect(engine::TypeBuilder<TroopHunter>& t);
    // The name of the meat piece looked up below the hunter when the template names none.
    static constexpr const char* MeatPieceName = "Meat";
    // Delivery reaches this far past the two colliders' edges.
    static constexpr float DeliveryReach = 0.25f;
    // A deer within this distance is preferred to any farther one.
    static constexpr float NearDeerRange = 15.0f;
    // How fast the meat trails the hands (per second).
    static constexpr float MeatFollowRate = 10.0f;

    void DoUpdate(float deltaTime) override;
    float CalculateCurrentMoveSpeed() override;
    void DoDefenceBehaviour(float deltaTime) override;
    void OnEnteredSafeCastle() override;
    void SetTransportState(bool carrying);

    // The castle of the hunter's own side: the one found last while it is still on the field,
    // else the first active castle of its side.
    Castle* HomeCastle();
    engine::GameObject* MeatPiece() const { return meatPiece.Get(); }
    engine::GameObject* LeftHand() const { return lHand.Get(); }
    engine::GameObject* RightHand() const { return rHand.Get(); }
    bool IsTransporting() const { return transporting; }

    float HoldingFoods = 0.0f;

    std::shared_ptr<engine::AnimationClip> clipTransportMeat;
    std::shared_ptr<engine::AnimationClip> clipIdleWithMeat;
    engine::Vector3 meatOffsetPos;
    engine::Vector3 meatOffsetRot;  // Euler angles, degrees

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void DeliverIfInReach();
    void FollowHands(float deltaTime);

    engine::Handle<engine::GameObject> meatPiece;
    engine::Handle<engine::GameObject> lHand;
    engine::Handle<engine::GameObject> rHand;
    bool transporting = false;
};
