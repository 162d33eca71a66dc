/*
 * Describes a castle as one JSON document, has the scene loader turn it into a template object and
 * returns an inactive copy placed under the pool. The children are written first, and the names of
 * the wheels and archer places are gathered on the way, because the Castle component refers to its
 * parts by child name.
 */
#include "harness/CastleTemplates.h"

#include <algorithm>
#include <memory>

#include "engine/core/SceneLoader.h"

namespace hellas::test {

engine::GameObject* CastleTemplates::MakeCastleTemplate(engine::GameObject* pool, const std::string& name, int wheels,
                                                       int archerPlaces) {
    using engine::Json;
    auto piece = [](const char* n, Json position, int shape, Json size) {
        return Json{{"name", n},
                    {"position", position},
                    {"components", Json::array({Json{{"$type", "MeshPart"}, {"shape", shape}, {"size", size}}})}};
    };
    // The model's parts sit inside a child of their own, which is put first among the castle's
    // children.
    Json model = {{"name", "Model"},
                  {"children", Json::array({piece("WallLeft", {-1.5, 1.5, 0}, 0, {1, 3, 1}),
                                            piece("WallRight", {1.5, 1.5, 0}, 0, {1, 3, 1}),
                                            piece("Keep", {0, 2, -0.5}, 0, {2, 4, 1}),
                                            piece("Dome", {0, 4.5, -0.5}, 1, {1.5, 1.5, 1.5})})}};
    Json children = Json::array({model});
    Json wheelRefs = Json::array(), placeRefs = Json::array();
    for (int i = 0; i < wheels; ++i) {
        const std::string n = "Wheel_" + std::to_string(i);
        // Even wheels stand on the left and odd ones on the right, all at z 0, so wheels 0 and 2
        // share one spot.
        children.push_back({{"name", n}, {"position", {i % 2 ? 1.8 : -1.8, 0.5, 0}}});
        wheelRefs.push_back(n);
    }
    for (int i = 0; i < archerPlaces; ++i) {
        const std::string n = "ArcherPos_" + std::to_string(i);
        // Spreads the places evenly from x -1.5 to 1.5: four places have a step of 3.0 / 3 = 1 and
        // stand at -1.5, -0.5, 0.5 and 1.5. The max keeps a single place from dividing by zero; it
        // stands at -1.5.
        children.push_back({{"name", n}, {"position", {-1.5 + i * (3.0 / std::max(1, archerPlaces - 1)), 3.2, 0}}});
        placeRefs.push_back(n);
    }
    children.push_back({{"name", "Gate"}, {"position", {0, 0, 2.6}}, {"scale", {3, 1, 2}}});
    children.push_back({{"name", "HitImpact"}, {"components", Json::array({Json{{"$type", "ParticleSystem"}, {"main", {{"playOnAwake", false}}}}})}});
    children.push_back({{"name", "FormationGrid"},
                        {"position", {0, 0, 6}},
                        {"components", Json::array({Json{{"$type", "RectangleFormationGrid"}}})}});
    // The names given to the Castle component must match the children built above, so renaming a
    // child means changing its reference here too.
    Json doc = {{"name", name},
                {"active", false},
                {"components", Json::array({Json{{"$type", "CharacterController"},
                                                 {"radius", 2.5},
                                                 {"height", 5.0},
                                                 {"center", {0, 2.5, 0}}},
                                            Json{{"$type", "Castle"},
                                                 {"material", 1},
                                                 {"wheels", wheelRefs},
                                                 {"archerPositions", placeRefs},
                                                 {"gatePosition", "Gate"},
                                                 {"psHitImpact", "HitImpact"},
                                                 {"headHUDOffset", {0, 0.5, 0}},
                                                 {"limitPopulation", 50},
                                                 {"troopImportCd", 0.1}}})},
                {"children", children}};
    // Held until the function returns, so the source object outlives the copying.
    const std::shared_ptr<engine::GameObject> loaded =
        engine::SceneLoader::LoadTemplate(doc, "fixture castle " + name, "Castles/" + name);
    engine::GameObject* copy = engine::GameObject::Instantiate(loaded.get(), pool);
    // Name and inactive state are set on the copy itself, so neither depends on what Instantiate
    // carries over.
    copy->SetName(name);
    copy->SetActive(false);
    return copy;
}

}  // namespace hellas::test
