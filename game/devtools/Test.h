#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/StageScenarioScriptableObject.h"

// Derives the easy and hard stages' gold rewards from the normal ones; index i of each list is
// the same stage.
class Test {
public:
    std::vector<std::shared_ptr<StageScenarioScriptableObject>> stageEasy;
    std::vector<std::shared_ptr<StageScenarioScriptableObject>> stageNormal;
    std::vector<std::shared_ptr<StageScenarioScriptableObject>> stageHard;

    // Gold = normal gold x 0.5 (easy) or x 1.5 (hard), a half going to the even neighbour. When
    // the normal list is shorter, or a stage is missing, nothing changes: false, with `error`.
    bool SetEasy(std::string& error);
    bool SetHard(std::string& error);

    static std::int32_t GoldFrom(std::int32_t normalGold, double factor);

private:
    bool Set(std::vector<std::shared_ptr<StageScenarioScriptableObject>>& stages, double factor, const char* list,
             std::string& error);
};
