#pragma once
#include <string>

#include "game/abilities/Ability.h"

// Heals every ally in the owner's sight by the owner's attack damage; cast only when someone
// there, or the owner, is hurt.
class HealingSalve : public Ability {
    HELLAS_COMPONENT(HealingSalve)
public:
    static void Reflect(engine::TypeBuilder<HealingSalve>& t);

    bool CheckIsReady() override;
    void OnEventEmit(const std::string& eventName) override;

    std::string vfxHealingSelf;
    std::string vfxHealingAlly;
};
