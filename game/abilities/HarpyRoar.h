#pragma once
#include <string>
#include <vector>

#include "game/abilities/Ability.h"

// The harpy's shriek: troops ahead of the harpy may be knocked off their feet; it hurts no one.
class HarpyRoar : public Ability {
    HELLAS_COMPONENT(HarpyRoar)
public:
    static void Reflect(engine::TypeBuilder<HarpyRoar>& t);

    void OnStart() override;
    void OnEventEmit(const std::string& eventName) override;

    bool EmitFX() const { return emitFX; }

    float forwardOffset = 2.5f;
    float radius = 5.0f;
    float chanceToKnock = 50.0f;  // percent
    std::string vfxBigRay;        // effect template name
    engine::Handle<engine::GameObject> headTransform;

private:
    bool emitFX = false;
    std::vector<Troop*> found;  // scratch
};
