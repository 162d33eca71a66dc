#pragma once
#include <string>

#include "engine/core/GameObject.h"

namespace hellas::test {

// Castle templates made in code, laid out as the game's are. A fixture takes these in as a base.
class CastleTemplates {
public:
    // A castle template written in the same form as the game's: "Model" first (boxes and a
    // sphere, each a piece that breaks off), then "Wheel_i", "ArcherPos_i" on the walls, "Gate"
    // (its scale the gate's width and depth), "HitImpact" and "FormationGrid". An inactive child
    // of the pool.
    static engine::GameObject* MakeCastleTemplate(engine::GameObject* pool, const std::string& name, int wheels,
                                                  int archerPlaces);
};

}  // namespace hellas::test
