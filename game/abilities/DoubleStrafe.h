#pragma once
#include <string>
#include <vector>

#include "game/abilities/Ability.h"

// The archer looses one arrow at its nearest enemy and one at each of a few of that enemy's
// neighbours; fewer targets make each arrow hit harder.
class DoubleStrafe : public Ability {
    HELLAS_COMPONENT(DoubleStrafe)
public:
    static void Reflect(engine::TypeBuilder<DoubleStrafe>& t);

    void OnEventEmit(const std::string& eventName) override;
    void Init(std::int32_t level) override;
    std::vector<std::any> GetDescriptionParams(std::int32_t level) override;
    std::vector<std::any> GetDetailsParams(std::int32_t level) override;

    const std::vector<float>& NumberArrows() const { return numberArrows; }
    int MaxTarget() const { return maxTarget; }
    float AoeRange() const { return aoeRange; }
    // Settings for code and tests (templates set them through the field table).
    void SetMaxTarget(int v) { maxTarget = templateMaxTarget = v; }
    void SetAoeRange(float v) { aoeRange = v; }
    void SetProjectileFx(std::string name) { projectileFx = std::move(name); }
    void SetNumberArrows(std::vector<float> v) { numberArrows = std::move(v); }

protected:
    void CopyTemplateValues(const TemplateCopy& copy) override;

private:
    int maxTarget = 2;
    float aoeRange = 1.0f;
    std::string projectileFx;
    std::vector<float> numberArrows;
    int templateMaxTarget = 2;
    std::vector<Troop*> neighbours;  // kept so a cast searches without allocating once warm
};
