/*
 * Sets the gold of the easy or hard stages from the normal stage at the same index. SetEasy and
 * SetHard hand their list and factor to Set, which checks every pair before it changes any.
 * GoldFrom then works out each value.
 */
#include "game/devtools/Test.h"

#include <algorithm>
#include <cmath>
#include <limits>

// At factor 0.5, 5 gives 2.5 and so 2, while 7 gives 3.5 and so 4.
std::int32_t Test::GoldFrom(std::int32_t normalGold, double factor) {
    // nearbyint rounds in the default mode: to nearest, halves to even
    const double gold = std::nearbyint(static_cast<double>(normalGold) * factor);
    // Clamped before the cast, since converting a double outside the integer's range is undefined.
    return static_cast<std::int32_t>(std::clamp(gold, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                                static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

bool Test::Set(std::vector<std::shared_ptr<StageScenarioScriptableObject>>& stages, double factor, const char* list,
               std::string& error) {
    if (stageNormal.size() < stages.size()) {
        error = std::string("stageNormal has ") + std::to_string(stageNormal.size()) + " stages, fewer than the " +
                std::to_string(stages.size()) + " of " + list;
        return false;
    }
    // A pass of its own, so a gap late in the list leaves the earlier stages untouched.
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (!stages[i] || !stageNormal[i]) {
            error = std::string(stages[i] ? "stageNormal" : list) + "[" + std::to_string(i) + "] is missing";
            return false;
        }
    for (std::size_t i = 0; i < stages.size(); ++i) stages[i]->goldBonus = GoldFrom(stageNormal[i]->goldBonus, factor);
    return true;
}

bool Test::SetEasy(std::string& error) { return Set(stageEasy, 0.5, "stageEasy", error); }

bool Test::SetHard(std::string& error) { return Set(stageHard, 1.5, "stageHard", error); }
