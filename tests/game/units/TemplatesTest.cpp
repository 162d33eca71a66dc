/*
 * Checks the templates of castles, gods, the hunter and the deer at three levels: as JSON read
 * from disk, as live objects taken from their pools, and as pictures. The JSON checks pin the
 * child names, fields and counts that the game code looks up. The pool checks spawn a template and
 * look at its components, parts, clips, talents or log output. The gallery tests line the same
 * templates up before a camera and save a picture, and several of them also count the pixels drawn
 * where a figure should stand. Castle names are collected from the stage records, so a castle
 * newly named by a stage is covered without a change here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "game/abilities/Talent.h"
#include "game/abilities/VisualFXManager.h"
#include "game/defs/TroopClothSets.h"
#include "game/units/Castle.h"
#include "game/units/CastlePool.h"
#include "game/units/DeadDeer.h"
#include "game/units/DeadDeerPool.h"
#include "game/units/TroopGod.h"
#include "game/units/TroopHunter.h"
#include "game/units/TroopPool.h"
#include "harness/SideGallery.h"
#include "harness/BattleFixture.h"

namespace hellas::test {
namespace {

using Json = nlohmann::json;

// The gods of the magic books and stage guardians, and the heroes that lead stages.
const std::vector<std::string> kGods{"Hermes", "Achiles", "Zeus",     "Godhades",         "Venus",
                                     "Helios", "Poseidon", "Circe", "CyclopsPolyphemus"};

// The castle's template fields.
const char* const kCastleFields[] = {"wheels",      "archerPositions",   "gatePosition",     "psHitImpact",
                                     "vfxBreaking", "headHUDOffset",     "guardianAtkDamage", "guardianAtkRange",
                                     "limitPopulation", "troopImportCd"};
// The hunter's carrying fields.
const char* const kHunterFields[] = {"clipTransportMeat", "clipIdleWithMeat", "meatPiece", "meatOffsetPos",
                                     "meatOffsetRot"};

// A missing file gives a null value, and text that does not parse gives a discarded one, because
// parse is told not to throw. Neither is an object, so a caller has to test with is_object,
// contains or one of the helpers below before it indexes the result.
Json ReadJson(const std::string& path, const std::vector<std::string>& extensions) {
    const auto file = engine::Resources::FindFile(path, extensions);
    if (file.empty()) return Json();
    std::ifstream in(file);
    return Json::parse(in, nullptr, false);
}

// Every castle the stage records name, and the player's fortress.
std::set<std::string> CastleNames() {
    // A set, so that a castle named by several stages is checked once. The horse is put in by hand
    // and is covered even if no stage names it.
    std::set<std::string> names{"OstrelHorse"};
    for (const std::string& p : engine::Resources::ListPaths("StageScenarios", {".asset"})) {
        // A stage file that cannot be parsed holds none of the keys and so adds no name.
        Json stage = ReadJson(p, {".asset"});
        for (const char* key : {"castleTemplate", "castlePrefab", "playerAlterCastle"})
            if (stage.contains(key) && stage[key].is_string() && !stage[key].get<std::string>().empty())
                names.insert(stage[key].get<std::string>());
    }
    return names;
}

// Looks at direct children only and returns the first match, or null. The pointer leads into the
// given node, so the document must outlive it and stay unchanged while it is used.
const Json* Child(const Json& node, const std::string& name) {
    if (!node.contains("children")) return nullptr;
    for (const Json& c : node["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

// Works like Child, with the same lifetime rule, but matches a component by its "$type".
const Json* ComponentOf(const Json& node, const std::string& type) {
    if (!node.contains("components")) return nullptr;
    for (const Json& c : node["components"])
        if (c.value("$type", "") == type) return &c;
    return nullptr;
}

// Goes through the node and everything below it. Materials are merged by name while each mesh is
// counted: two meshes that share one material add one entry to the set and 2 to the count.
void CollectMaterials(const Json& node, std::set<std::string>& out, int& pieces) {
    if (const Json* part = ComponentOf(node, "MeshPart")) {
        ++pieces;
        for (const Json& m : (*part)["sharedMaterials"]) out.insert(m.get<std::string>());
    }
    if (node.contains("children"))
        for (const Json& c : node["children"]) CollectMaterials(c, out, pieces);
}

// The castle templates as written: the layout the castle code relies on.
class CastleTemplateFiles : public EngineFixture {};

TEST_F(CastleTemplateFiles, EveryNamedCastleFollowsTheLayout) {
    const auto names = CastleNames();
    ASSERT_GE(names.size(), 5u) << "four chapter castles and the horse";
    // Holds one set of material names for each castle. Two castles built of the same materials
    // fall together into one entry, which leaves fewer looks than names at the end.
    std::set<std::set<std::string>> looks;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Json t = ReadJson("Castles/" + name, {".prefab"});
        ASSERT_TRUE(t.is_object()) << "Castles/" << name << ".prefab is missing or unreadable";
        const Json* controller = ComponentOf(t, "CharacterController");
        ASSERT_NE(controller, nullptr);
        const float radius = (*controller)["radius"].get<float>();
        EXPECT_GT(radius, 1.0f);
        EXPECT_GT((*controller)["height"].get<float>(), 2.0f);
        const Json* castle = ComponentOf(t, "Castle");
        ASSERT_NE(castle, nullptr);

        ASSERT_FALSE(t["children"].empty());
        // Taken by position and not by name, since the piece that breaks apart is expected to be
        // child 0. The pool test below asks the spawned castle for the same child.
        const Json& model = t["children"][0];
        EXPECT_EQ(model["name"], "Model") << "the first child holds what breaks into debris";
        std::set<std::string> pieceNames;
        for (const Json& piece : model["children"]) {
            EXPECT_NE(ComponentOf(piece, "MeshPart"), nullptr) << piece["name"] << ": each piece is one mesh";
            // A piece may leave out its children or give an empty list; what it may not have is a
            // mesh below the mesh.
            EXPECT_FALSE(piece.contains("children") && !piece["children"].empty()) << piece["name"];
            // The second member of what insert returns is false when the name was already there,
            // which is how a duplicate shows.
            EXPECT_TRUE(pieceNames.insert(piece["name"].get<std::string>()).second) << "two pieces named " << piece["name"];
        }
        EXPECT_GE(pieceNames.size(), 20u) << "enough pieces to break apart";
        std::set<std::string> materials;
        int pieces = 0;
        CollectMaterials(model, materials, pieces);
        looks.insert(materials);

        // The children the castle code finds by name or through its fields.
        const Json* gate = Child(t, "Gate");
        ASSERT_NE(gate, nullptr);
        // Positions and scales are x, y, z lists relative to the castle, whose front is +z, so
        // index 2 is the distance towards the front.
        EXPECT_GT((*gate)["position"][2].get<float>(), 0.0f) << "the gate is on the castle's front";
        EXPECT_GT((*gate)["scale"][0].get<float>(), 1.0f) << "gate width";
        EXPECT_GT((*gate)["scale"][2].get<float>(), 0.5f) << "gate depth";
        const Json* hit = Child(t, "HitImpact");
        ASSERT_NE(hit, nullptr);
        EXPECT_NE(ComponentOf(*hit, "ParticleSystem"), nullptr);
        const Json* grid = Child(t, "FormationGrid");
        ASSERT_NE(grid, nullptr);
        EXPECT_NE(ComponentOf(*grid, "RectangleFormationGrid"), nullptr);
        EXPECT_GT((*grid)["position"][2].get<float>(), radius) << "the formation stands in front of the gate";
        // Both counts run up from 0 and stop at the first number that is missing. With
        // ArcherPos_0, ArcherPos_1 and ArcherPos_3 the count would be 2, and the check for three
        // would fail.
        std::size_t archers = 0, wheels = 0;
        while (const Json* pos = Child(t, "ArcherPos_" + std::to_string(archers))) {
            EXPECT_GT((*pos)["position"][1].get<float>(), 1.0f) << "archers stand on the walls, out of reach";
            ++archers;
        }
        EXPECT_GE(archers, 3u);
        while (Child(t, "Wheel_" + std::to_string(wheels))) ++wheels;
        if (name == "OstrelHorse") {
            EXPECT_GE(wheels, 2u) << "the horse rolls";
        } else {
            EXPECT_EQ(wheels, 0u);
        }

        // A field the castle reads must be in the template (the generator leaves out only those
        // the build cannot read yet), and name those children.
        for (const char* field : kCastleFields) {
            // The type itself is asked whether it reads a field of this name. A field it does not
            // know is passed over, so the list may name more than the class reads, and the
            // requirement applies by itself once the field is added.
            if (Castle::StaticType().FindJsonKey(field)) {
                EXPECT_TRUE(castle->contains(field)) << field << ": run tools/make_castle_templates.py again";
            }
        }
        // In the template a reference to a child is written as the child's name, so the value must
        // match the name found above exactly.
        if (castle->contains("gatePosition")) {
            EXPECT_EQ((*castle)["gatePosition"], "Gate");
        }
        if (castle->contains("psHitImpact")) {
            EXPECT_EQ((*castle)["psHitImpact"], "HitImpact");
        }
        if (castle->contains("archerPositions")) {
            // The sizes must agree before the loop, which uses the number of children found to
            // index this array.
            ASSERT_EQ((*castle)["archerPositions"].size(), archers);
            for (std::size_t i = 0; i < archers; ++i)
                EXPECT_EQ((*castle)["archerPositions"][i], "ArcherPos_" + std::to_string(i));
        }
        if (castle->contains("wheels")) {
            ASSERT_EQ((*castle)["wheels"].size(), wheels);
            for (std::size_t i = 0; i < wheels; ++i) EXPECT_EQ((*castle)["wheels"][i], "Wheel_" + std::to_string(i));
        }
        if (castle->contains("vfxBreaking")) {
            // The field holds an effect's bare name, which must lead to a prefab in the Effects
            // folder.
            const std::string breaking = (*castle)["vfxBreaking"].get<std::string>();
            EXPECT_FALSE(engine::Resources::FindFile("Effects/" + breaking, {".prefab"}).empty()) << breaking;
        }
        if (castle->contains("headHUDOffset")) {
            EXPECT_EQ((*castle)["headHUDOffset"].size(), 3u);
        }
    }
    EXPECT_EQ(looks.size(), names.size()) << "each castle is built of its own colours";
}

// Reads one pool's templates as the battle scene does.
class TemplatesTest : public BattleFixture {
protected:
    // The object is kept switched off while the pool is added, so that resourcesPath is already
    // set when switching it on wakes the pool. Added to an active object, the pool could start
    // with no folder to read from.
    template <class P>
    P* MakePool(const std::string& folder) {
        auto* go = engine::GameObject::Create(folder + "Pool");
        go->SetActive(false);
        P* p = go->AddComponent<P>();
        p->resourcesPath = folder;
        go->SetActive(true);
        return p;
    }
    // The two pools that several tests share are made here. A test that needs castles makes its
    // own castle pool.
    void SetUp() override {
        BattleFixture::SetUp();
        units = MakePool<TroopPool>("UnitsPrefabs");
        deer = MakePool<DeadDeerPool>("DeadDeer");
    }
    // Takes the name of any template in UnitsPrefabs, so the gallery uses it for ordinary troops
    // too. The callback sets side, costume and stats before Init, so that Init finds them in
    // place. Side 1 faces +x and the other side -x.
    Troop* SpawnGod(const std::string& name, std::uint8_t team, const engine::Vector3& at = {},
                    TroopClothSets set = TroopClothSets::None) {
        const engine::Vector3 facing = team == 1 ? engine::Vector3::right : engine::Vector3::left;
        return units->Pool(name, at, engine::Quaternion::LookRotation(facing), {}, [&](Troop* t) {
            t->SetTeamIndex(team);
            t->SetEquipmentClothSet(set, true);
            t->SetBattleBaseStats(Stats(1000));
            t->Init();
        });
    }
    // The yaw is in degrees about the upright axis.
    DeadDeer* SpawnDeer(const engine::Vector3& at, float yaw) {
        return deer->Pool("DeadDeer", at, engine::Quaternion::Euler({0, yaw, 0}), {}, [](DeadDeer* d) {
            UnitBattleStats s;
            s.hitPoint = 1000;
            d->SetBattleBaseStats(s);
        });
    }
    TroopPool* units = nullptr;
    DeadDeerPool* deer = nullptr;
};

TEST_F(TemplatesTest, EveryGodAndHeroIsAWholeTroopOfItsOwnLook) {
    // One set of part names for each figure. Two figures built of equally named parts would share
    // an entry and make the final count too small.
    std::set<std::set<std::string>> looks;
    std::map<std::string, float> heights;
    for (const std::string& name : kGods) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(engine::Resources::FindFile("Units/" + name, {".json"}).empty()) << "its stats file";
        Troop* t = SpawnGod(name, 1);
        ASSERT_NE(t, nullptr);
        EXPECT_NE(dynamic_cast<TroopGod*>(t), nullptr);
        const auto* controller = t->GetComponent<engine::CharacterController>();
        ASSERT_NE(controller, nullptr);
        heights[name] = controller->height;
        EXPECT_NE(t->ProjectileLaunchOrigin(), nullptr);
        // A slot without a clip, or with an empty one, would have no length above 0, so this
        // proves that each slot of the animation set is filled.
        for (std::string_view slot : TroopAnimationSet::SlotNames)
            EXPECT_GT(t->AnimatorOverride()->GetClipLength(slot), 0.0f) << slot;
        bool action = false;
        // All events of the attack clip are searched, and one of the two calls is enough: a figure
        // may strike or shoot.
        for (const auto& e : t->AnimatorOverride()->GetClip("Attack1")->events)
            action |= e.functionName == "Hit" || e.functionName == "Shoot";
        EXPECT_TRUE(action);
        std::set<std::string> parts;
        // Hidden parts are asked for as well (the true). Without that, a part that is switched off
        // would be missing from the list and the check that it shows could never fail.
        for (engine::MeshPart* p : t->GetComponentInChildren<engine::ModelRenderer>(true)->Parts()) {
            parts.insert(p->gameObject()->name());
            EXPECT_TRUE(p->gameObject()->activeInHierarchy()) << p->gameObject()->name() << " shows";
        }
        EXPECT_GE(parts.size(), 10u);
        looks.insert(parts);
    }
    EXPECT_EQ(looks.size(), kGods.size()) << "no two are built of the same parts";
    // Together with the next check this gives the order Hermes, Zeus, Cyclops from shortest to
    // tallest, measured by the height of their controllers.
    EXPECT_GT(heights["Zeus"], heights["Hermes"]);
    EXPECT_GT(heights["CyclopsPolyphemus"], heights["Zeus"]) << "the giant towers over the gods";
}

TEST_F(TemplatesTest, ACostumeLeavesAGodsLookAlone) {
    // The costume is put on while the god is being spawned, so a part that a costume change hides
    // would already be off in the loop below.
    Troop* achiles = SpawnGod("Achiles", 1, {}, TroopClothSets::Hades);
    ASSERT_NE(achiles, nullptr);
    for (engine::MeshPart* p : achiles->GetComponentInChildren<engine::ModelRenderer>(true)->Parts())
        EXPECT_TRUE(p->gameObject()->activeInHierarchy()) << p->gameObject()->name();
}

TEST_F(TemplatesTest, EveryGodFallsAndLandsInItsOwnEffect) {
    std::set<std::string> emblems;
    for (const std::string& name : kGods) {
        for (const char* suffix : {"SummonMeteor", "SummonHit"}) {
            SCOPED_TRACE(name + suffix);
            engine::GameObject* fx = engine::Resources::LoadTemplate("Effects/" + name + suffix);
            ASSERT_NE(fx, nullptr);
            Json j = ReadJson("Effects/" + name + suffix, {".prefab"});
            ASSERT_NE(ComponentOf(j, "VisualFXBehaviour"), nullptr);
            const Json* emblem = Child(j, "Emblem");
            ASSERT_NE(emblem, nullptr);
            // The meteor and the hit effect of one god must show the same emblem: the 18 files of
            // the nine gods may put only nine names into the set. A god with two different emblems
            // would add a tenth.
            emblems.insert((*ComponentOf(*emblem, "SpriteRenderer"))["sprite"].get<std::string>());
        }
    }
    EXPECT_EQ(emblems.size(), kGods.size()) << "each god shows its own emblem";
}

TEST_F(TemplatesTest, TheHunterCarriesAHaunchOnlyWhenShown) {
    Troop* hunter = SpawnKind("Hunter", 1);
    ASSERT_NE(hunter, nullptr);
    Step(2);
    // The path runs from the troop's root down to the weapon arm. The haunch has to be found this
    // way while it is still hidden.
    engine::GameObject* meat = hunter->gameObject()->Find("Model/Body/ArmWeapon/MeatPiece");
    ASSERT_NE(meat, nullptr) << "the haunch is held in the weapon hand";
    EXPECT_FALSE(meat->activeInHierarchy()) << "hidden until the hunter carries";
    // The parts are gathered while the haunch is off, so inactive ones must be included or the
    // list would be empty.
    auto parts = meat->GetComponentsInChildren<engine::MeshPart>(true);
    EXPECT_GE(parts.size(), 2u);
    // Switching on this one object must show the whole haunch. A part with its own switch left off
    // would stay hidden and fail the loop below.
    meat->SetActive(true);
    for (engine::MeshPart* p : parts) EXPECT_TRUE(p->gameObject()->activeInHierarchy()) << p->gameObject()->name();
    for (const char* clip : {"Animations/Clips/Hunter/TransportMeat", "Animations/Clips/Hunter/IdleWithMeat"}) {
        auto c = engine::Resources::Load<engine::AnimationClip>(clip);
        ASSERT_NE(c, nullptr) << clip;
        EXPECT_TRUE(c->loop) << clip;
    }
    EXPECT_EQ(engine::Resources::Load<engine::AnimationClip>("Animations/Clips/Hunter/TransportMeat")->events.size(), 2u)
        << "the carrying walk has its footsteps";
    // Every carrying field the hunter reads is set by its template.
    Json t = ReadJson("UnitsPrefabs/Hunter", {".prefab"});
    const Json* component = ComponentOf(t, "TroopHunter");
    ASSERT_NE(component, nullptr);
    // As with the castle fields, only those that the TroopHunter type knows are required of the
    // template.
    for (const char* field : kHunterFields) {
        if (TroopHunter::StaticType().FindJsonKey(field)) {
            EXPECT_TRUE(component->contains(field)) << field << ": run tools/make_troop_templates.py again";
        }
    }
    if (component->contains("meatPiece")) {
        EXPECT_EQ((*component)["meatPiece"], "Model/Body/ArmWeapon/MeatPiece");
    }
}

TEST_F(TemplatesTest, TheDeadDeerLiesOnTheGround) {
    DeadDeer* d = SpawnDeer({0, 0, 0}, 0);
    ASSERT_NE(d, nullptr);
    const auto* controller = d->GetComponent<engine::CharacterController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_GT(controller->radius, 0.3f) << "hunters stop at its radius, and it sinks two radii";
    EXPECT_LE(controller->height, 1.5f) << "it lies low";
    auto* model = d->GetComponentInChildren<engine::ModelRenderer>(true);
    ASSERT_NE(model, nullptr);
    EXPECT_GE(model->Parts().size(), 15u);
    EXPECT_NE(model->FindPart("Antler"), nullptr);
    // Each part's centre is turned into a world position. The deer was spawned at height 0, so y
    // is the height above the ground, and the limit of 1.6 lies just above the 1.5 allowed for the
    // controller.
    for (engine::MeshPart* p : d->gameObject()->GetComponentsInChildren<engine::MeshPart>(true))
        EXPECT_LT(p->transform().TransformPoint(p->center).y, 1.6f) << p->gameObject()->name();
}

// The castle templates taken from their pool: the castle reads every field of its template.
TEST_F(TemplatesTest, EveryNamedCastleSpawnsFromItsPool) {
    auto* pool = MakePool<CastlePool>("Castles");
    for (const std::string& name : CastleNames()) {
        SCOPED_TRACE(name);
        // Capture starts before the castle is taken from the pool, so that errors logged while it
        // is spawned are seen too.
        LogCapture log;
        Castle* c = pool->Pool(name, {}, engine::Quaternion::LookRotation(engine::Vector3::left), {}, [](Castle* k) {
            k->SetTeamIndex(2);
            UnitBattleStats s;
            s.hitPoint = 1000;
            k->SetBattleBaseStats(s);
        });
        ASSERT_NE(c, nullptr);
        for (const auto& [level, line] : log.lines()) EXPECT_NE(level, engine::LogLevel::Error) << line;
        EXPECT_EQ(c->gameObject()->GetChild(0)->name(), "Model");
        EXPECT_NE(c->FormationGrid(), nullptr);
        EXPECT_GT(c->HeadHUDPosition().y, c->GetComponent<engine::CharacterController>()->height)
            << "the bar floats over the walls";
        // The gate area lies in front of the castle (its forward is -x here).
        for (int i = 0; i < 5; ++i) EXPECT_LT(c->PickARandomPosGate().x, c->Position().x);
        // The castle gets two steps of the simulation before its archers are counted.
        Step(2);
        std::size_t points = 0;
        while (c->gameObject()->Find("ArcherPos_" + std::to_string(points))) ++points;
        EXPECT_EQ(c->BuiltInArchers().size(), points) << "one archer per wall position";
    }
}

// The horse fights as its castle template: the talents the unit view sells must be on it, in the
// unit view's order, or the saved levels buy nothing in battle.
TEST_F(TemplatesTest, TheHorseFightsWithTheTalentsTheUnitViewSells) {
    auto* pool = MakePool<CastlePool>("Castles");
    const std::int32_t levels[] = {3, 2, 1};  // hit points +10 %, archers +15 %, block +2 a level
    Castle* c = pool->Pool("OstrelHorse", {}, engine::Quaternion::LookRotation(engine::Vector3::right), {},
                           [&](Castle* k) {
                               k->SetTeamIndex(1);
                               // The levels are given before the base stats, so that the talents
                               // can work on the 1000 hit points set below.
                               k->SetTalentsLevel(levels);
                               UnitBattleStats s;
                               s.hitPoint = 1000;
                               k->SetBattleBaseStats(s);
                           });
    ASSERT_NE(c, nullptr);
    // This is the horse as the unit view has it, a different file from the castle template of the
    // same name that was spawned above.
    const Json sold = ReadJson("UnitsPrefabs/OstrelHorse", {".prefab"});
    std::vector<std::string> soldCaptions;
    // Components are read in file order, and captions are compared as lists. A missing, extra or
    // swapped talent therefore fails, which matters because the levels are handed out by position.
    for (const Json& comp : sold["components"])
        if (comp.value("$type", "") == "Talent") soldCaptions.push_back(comp.value("caption", ""));
    std::vector<std::string> fought;
    for (Talent* t : c->Talents()) fought.push_back(t->Caption());
    EXPECT_EQ(fought, soldCaptions);
    // Levels 3, 2 and 1 are worked out here: 1000 hit points plus 3 times 10 % is 1300, the block
    // is 1 times 2 = 2, and the archers' bonus is 2 times 15 = 30.
    EXPECT_FLOAT_EQ(c->BaseBattleStats().hitPoint, 1300.0f);
    EXPECT_FLOAT_EQ(c->BaseBattleStats().damageBlock, 2.0f);
    EXPECT_FLOAT_EQ(c->BonusArcherDamageMult, 30.0f);
}

// Side views of the new templates for a person to look at; each figure must be drawn.
class TemplateGalleryTest : public SideGallery<TemplatesTest> {};

TEST_F(TemplateGalleryTest, GodsAndHeroesStandInARow) {
    float x = 0;
    std::vector<float> xs;
    for (const std::string& name : kGods) {
        ASSERT_NE(SpawnGod(name, 1, {x, 0, 0}), nullptr) << name;
        xs.push_back(x);
        x += name == "CyclopsPolyphemus" ? 3.5f : 2.6f;
    }
    // The view is given as a centre and half a width. The nine figures stand from x = 0 to 20.8,
    // so the centre is 10.4 and the half width 12.4, which leaves 2 units free at each end.
    Frame((xs.front() + xs.back()) / 2, (xs.back() - xs.front()) / 2 + 2.0f);
    Step(3);
    auto shot = Shoot("gallery_gods.png");
    ASSERT_TRUE(shot);
    // Repeats the framing from above to find the left edge, here 10.4 - 12.4 = -2. The two must
    // change together, or the columns checked below miss the figures.
    const float half = (xs.back() - xs.front()) / 2 + 2.0f, left = (xs.front() + xs.back()) / 2 - half;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        // Turns a world x into a pixel column. The first figure at x = 0 lies 2 units into a view
        // 24.8 wide, so at about 8 % of the picture's width.
        const int px = static_cast<int>((xs[i] - left) / (2 * half) * kW);
        EXPECT_GT(Drawn(*shot, px - 15, px + 15), 600) << kGods[i];
    }
}

TEST_F(TemplateGalleryTest, DeerAtEveryAngleStaysVisible) {
    const float yaws[] = {0, 45, 90, 135, 180, 270};
    for (int i = 0; i < 6; ++i) ASSERT_NE(SpawnDeer({i * 3.0f, 0, 0}, yaws[i]), nullptr);
    // Six deer 3 apart reach from x = 0 to 15, and this view shows -2.5 to 17.5.
    Frame(7.5f, 10.0f);
    Step(3);
    auto shot = Shoot("gallery_deer.png");
    ASSERT_TRUE(shot);
    for (int i = 0; i < 6; ++i) {
        // The 2.5 is the free space left of the first deer and the 20 is the width of the view.
        // The first deer is thus an eighth of the way across and the last one seven eighths.
        const int px = static_cast<int>((i * 3.0f + 2.5f) / 20.0f * kW);
        EXPECT_GT(Drawn(*shot, px - 40, px + 40), 800) << "yaw " << yaws[i];
    }
}

TEST_F(TemplateGalleryTest, GodArrivalEffectsSideBySide) {
    for (std::size_t i = 0; i < kGods.size(); ++i) {
        const float x = static_cast<float>(i) * 3.0f;
        ASSERT_NE(fxManager->SpawnVisualFX(kGods[i] + "SummonMeteor", nullptr, {x, 5.5f, 0}, engine::Quaternion::identity),
                  nullptr);
        ASSERT_NE(fxManager->SpawnVisualFX(kGods[i] + "SummonHit", nullptr, {x, 0, 0}, engine::Quaternion::identity), nullptr);
    }
    // Nine pairs 3 apart reach from x = 0 to 24, with the meteor 5.5 above its hit effect. The
    // view shows -2 to 26.
    Frame(12.0f, 14.0f);
    Step(8);
    ASSERT_TRUE(Shoot("gallery_god_effects.png"));
}

TEST_F(TemplateGalleryTest, CastlesFromTheSide) {
    auto* pool = MakePool<CastlePool>("Castles");
    float x = 0;
    for (const std::string& name : CastleNames()) {
        // The horse stands for side 1 and faces right; the other castles belong to side 2 and face
        // left.
        const std::uint8_t team = name == "OstrelHorse" ? 1 : 2;
        const engine::Vector3 facing = team == 1 ? engine::Vector3::right : engine::Vector3::left;
        Castle* c = pool->Pool(name, {x, 0, 0}, engine::Quaternion::LookRotation(facing), {}, [team](Castle* k) {
            k->SetTeamIndex(team);
            UnitBattleStats s;
            s.hitPoint = 1000;
            k->SetBattleBaseStats(s);
        });
        ASSERT_NE(c, nullptr) << name;
        // A troop before the gate shows the scale, bowmen on the archer points where they stand.
        ASSERT_NE(SpawnGod("SwordMan", team, {x + facing.x * 6.0f, 0, 0}), nullptr);
        // The loop ends at the first number for which Find gives null, so it visits the same run
        // of archer points that the file check counts.
        for (int i = 0; engine::GameObject* at = c->gameObject()->Find("ArcherPos_" + std::to_string(i)); ++i)
            ASSERT_NE(SpawnGod("Bowman", team, at->transform().position()), nullptr);
        Frame(x, 14.0f);
        Step(2);
        auto shot = Shoot("gallery_castle_" + name + ".png");
        ASSERT_TRUE(shot);
        // Only the middle half of the picture is counted, which is 7 units to either side of the
        // castle's centre.
        EXPECT_GT(Drawn(*shot, kW / 4, 3 * kW / 4), 20000) << name;
        // At 40 apart, and with 14 units shown to either side, a castle photographed earlier stays
        // out of the next picture.
        x += 40.0f;
    }
}

// The battle as the player sees it: the horse on the left, a chapter castle on the right, deer
// between them, troops and a god of each side.
TEST_F(TemplateGalleryTest, TheBattleLineFromTheSide) {
    auto* pool = MakePool<CastlePool>("Castles");
    // Facing follows from the side, so a castle on side 1 and one on side 2 look at each other
    // across the field.
    auto castle = [&](const std::string& name, std::uint8_t team, float x) {
        const engine::Vector3 facing = team == 1 ? engine::Vector3::right : engine::Vector3::left;
        return pool->Pool(name, {x, 0, 0}, engine::Quaternion::LookRotation(facing), {}, [team](Castle* k) {
            k->SetTeamIndex(team);
            UnitBattleStats s;
            s.hitPoint = 1000;
            k->SetBattleBaseStats(s);
        });
    };
    for (const char* enemy : {"EnemyCastle_Ch1", "EnemyCastle_Ch2", "EnemyCastle_Ch3", "EnemyCastle_Ch4"}) {
        // The pools serve all four pictures. Everything from the last round goes back first, and
        // the step afterwards lets that settle before the next round is spawned.
        units->ReleaseAll();
        pool->ReleaseAll();
        deer->ReleaseAll();
        Step(1);
        ASSERT_NE(castle("OstrelHorse", 1, -22), nullptr);
        ASSERT_NE(castle(enemy, 2, 22), nullptr);
        // The yaw is derived from the position just to vary the view: -180, 60 and 200 degrees.
        for (float x : {-9.0f, 3.0f, 10.0f}) ASSERT_NE(SpawnDeer({x, 0, 0}, x * 20.0f), nullptr);
        const char* left[] = {"Hunter", "SwordMan", "Hoplite", "Bowman", "Zeus"};
        const char* right[] = {"Cyclops", "SwordMan", "Priest", "Bowman", "Godhades"};
        // The sides line up from the back to the middle: side 1 from x = -14 to -7.6 and side 2
        // from 14 to 7.6, so the two gods at the end of the lists stand foremost.
        for (int i = 0; i < 5; ++i) {
            ASSERT_NE(SpawnGod(left[i], 1, {-14.0f + i * 1.6f, 0, 0}), nullptr);
            ASSERT_NE(SpawnGod(right[i], 2, {14.0f - i * 1.6f, 0, 0}), nullptr);
        }
        // Shows x from -28 to 28, which leaves 6 units behind the centre of each castle at -22 and
        // 22.
        Frame(0, 28.0f);
        Step(3);
        ASSERT_TRUE(Shoot(std::string("gallery_battle_") + enemy + ".png"));
    }
}

}  // namespace
}  // namespace hellas::test
