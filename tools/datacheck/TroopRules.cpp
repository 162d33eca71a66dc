#include "TroopRules.h"

#include "engine/core/GameObject.h"
#include "game/abilities/Ability.h"
#include "game/abilities/Hunting.h"
#include "game/data/GameDataUtility.h"
#include "game/units/Troop.h"
#include "game/units/TroopHunter.h"

namespace trooprules {
namespace {

std::string Field(const engine::Component& c, const char* field) { return c.GetTypeInfo()->name + "." + field; }

// The castle counts a troop by its template's population; the spawn bar and the opponent's
// orders wait for room by the stats file's slots. Both must say the same where an order can
// train the unit (slots above 0), and every troop takes room.
void Population(const TroopTemplate& t, const Report& report) {
    const std::int32_t population = t.troop.population;
    if (population < 1) {
        report(Field(t.troop, "population"),
               std::to_string(population) + " must be at least 1, or the troop takes no room under the troop limit");
        return;
    }
    if (t.stats && t.stats->hudStats.populationSlots > 0 && t.stats->hudStats.populationSlots != population)
        report(Field(t.troop, "population"),
               std::to_string(population) + " differs from the " + std::to_string(t.stats->hudStats.populationSlots) +
                   " slots of hudStats.populationSlots in " + GameDataUtility::StatsPath(t.name) +
                   ", which the orders wait for room by");
}

// A hunter gathers by casting its first ability.
void HunterGathers(const TroopTemplate& t, const Report& report) {
    if (!dynamic_cast<const TroopHunter*>(&t.troop)) return;
    const std::vector<Ability*> abilities = t.object.GetComponents<Ability>();
    if (abilities.empty() || !dynamic_cast<const Hunting*>(abilities.front())) {
        report("components", abilities.empty() || !t.object.GetComponent<Hunting>()
                                  ? "holds no Hunting, so the hunter gathers no food"
                                  : "holds " + abilities.front()->Name() +
                                        " as the first ability, which the hunter casts to gather: it must be Hunting");
    }
}

}  // namespace

const std::vector<Rule>& Rules() {
    static const std::vector<Rule> rules = {Population, HunterGathers};
    return rules;
}

}  // namespace trooprules
