#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/data/CharacterDataSet.h"

namespace engine {
class GameObject;
}
class Troop;

// Rules over the troop pool's templates, each read as the game loads it, beside its stats file.
// A rule is one function in the table of TroopRules.cpp; it reports against the template's file
// the member at fault and what the game would do with it.
namespace trooprules {

struct TroopTemplate {
    std::string name;  // as the pool spawns it
    const engine::GameObject& object;
    const Troop& troop;
    const CharacterDataSet* stats;  // none when the template has no stats file (reported on its own)
};

using Report = std::function<void(const std::string& member, const std::string& message)>;
using Rule = void (*)(const TroopTemplate&, const Report&);

const std::vector<Rule>& Rules();

}  // namespace trooprules
