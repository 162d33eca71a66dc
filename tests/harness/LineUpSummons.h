#pragma once
#include <cstddef>
#include <functional>

#include "game/abilities/SummonClubman.h"
#include "game/units/Troop.h"

namespace hellas::test {

// Casts a line-up priest's clubman call until its escort stands, stepping the world between
// tries; the priest stands still there, so nothing else would make it cast. False when no
// escort came within `frames`.
inline bool SummonEscort(Troop& priest, SummonClubman& summon, const std::function<void()>& step, int frames = 600) {
    priest.SetCooldownAbilitiesReady();
    for (int i = 0; i < frames && summon.Summoneds().empty(); ++i) {
        for (std::size_t s = 0; s < priest.Abilities().size(); ++s)
            if (priest.Abilities()[s] == &summon) priest.CastSpell(static_cast<int>(s));
        step();
    }
    return !summon.Summoneds().empty();
}

}  // namespace hellas::test
