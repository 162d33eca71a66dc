#pragma once
#include <functional>

#include "game/abilities/VisualFXBehaviour.h"

class Troop;

// The coin dropped in Olympus battles: an effect of the effect pool that the battle flow gives
// a pickup callback.
class CollectableCoinObject : public VisualFXBehaviour {
    HELLAS_COMPONENT(CollectableCoinObject)
public:
    std::function<void(Troop*)> CbOnTroopPickup;

protected:
    void OnDisable() override {
        VisualFXBehaviour::OnDisable();
        CbOnTroopPickup = nullptr;
    }
};
